"""Runs one desktop test, named as unittest names it
("test_window.MainWindowTest.test_..."). A machine that lacks what a
desktop needs skips it: the exit status 77 tells CTest so."""

import importlib.util
import os
import sys
import unittest

SKIPPED = 77

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def missing_requirements():
    if importlib.util.find_spec("Xlib") is None:
        return ["python3-xlib"]
    from desktop_session import missing_programs
    return missing_programs()


def main(test_name, requirements_missing=missing_requirements):
    missing = requirements_missing()
    if missing:
        print("Skipped: this machine lacks %s" % ", ".join(missing))
        return SKIPPED
    suite = unittest.defaultTestLoader.loadTestsFromName(test_name)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
