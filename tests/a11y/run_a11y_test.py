"""Runs one screen-reader test, named as unittest names it
("test_screen_reader.ScreenReaderTest.test_..."), on the desktop tests'
harness. A machine that lacks a desktop, the accessibility bus or pyatspi
skips it: the exit status 77 tells CTest so."""

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, os.pardir, "desktop")]

import run_desktop_test  # noqa: E402


def missing_requirements():
    missing = run_desktop_test.missing_requirements()
    if missing:
        return missing
    from desktop_session import missing_programs
    missing = missing_programs(accessibility=True)
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("python3-pyatspi")
    return missing


if __name__ == "__main__":
    sys.exit(run_desktop_test.main(sys.argv[1], missing_requirements))
