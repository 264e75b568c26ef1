"""Names every test in the test files given, as unittest names them
("test_window.MainWindowTest.test_..."), one a line, for CTest to register
each on its own. It reads the files without running them, so that a
machine without python3-xlib still lists what it will skip."""

import ast
import os
import sys


def tests_of_classes(tree):
    """Each class of the module with its test methods, its own and those
    it inherits from classes of the same module, in order."""
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}

    def tests_of(name):
        node = classes[name]
        inherited = [test for base in node.bases if isinstance(base, ast.Name) and base.id in classes
                     for test in tests_of(base.id)]
        own = [item.name for item in node.body
               if isinstance(item, ast.FunctionDef) and item.name.startswith("test_")]
        return inherited + [test for test in own if test not in inherited]

    return {name: tests_of(name) for name in classes}


def main(paths):
    for path in paths:
        module = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as file:
            tree = ast.parse(file.read(), path)
        for class_name, tests in tests_of_classes(tree).items():
            for test in tests:
                print("%s.%s.%s" % (module, class_name, test))


if __name__ == "__main__":
    main(sys.argv[1:])
