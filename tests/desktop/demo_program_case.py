"""A test case that runs the demo on a desktop of its own and drives it as a
person does."""

import os
import unittest

from demo_page import DemoPage, RED
from desktop_session import DesktopSession
from program_window import ProgramUnderTest
from real_input import RealInput
from screen_picture import grab_screen

MAIN_WINDOW_TITLE = "MetaDraw Control Demo"
# The build names the executable under test in this variable.
EXECUTABLE_VARIABLE = "METADRAW_DEMO"
# A folder named here receives the screen of each failed test, as
# TEST_NAME.ppm.
SCREENS_VARIABLE = "METADRAW_DESKTOP_SCREENS"


def demo_executable():
    executable = os.environ.get(EXECUTABLE_VARIABLE)
    if not executable:
        raise unittest.SkipTest("%s names no executable" % EXECUTABLE_VARIABLE)
    # The program starts in a folder of its own.
    return os.path.abspath(executable)


class DemoProgramCase(unittest.TestCase):
    """Each test starts the demo on a fresh desktop and waits until its
    window is shown whole and active. self.opening is the first steady
    picture of the window's inside, self.page where the drawing stands in
    it, self.view the view's inside at the opening size."""

    screen_size = (1280, 1024)
    program_environment = {}
    # Whether the desktop has the accessibility bus, with a screen reader's
    # word that it runs.
    accessibility = False

    def setUp(self):
        self.session = DesktopSession(*self.screen_size, accessibility=self.accessibility)
        self.session.start()
        self.addCleanup(self.session.stop)
        self.display = self.session.display
        self.addCleanup(self.keep_the_screen_of_a_failure)
        self.input = RealInput(self.display)
        self.before_the_program_starts()
        self.program = ProgramUnderTest(self.session, demo_executable(), self.program_environment)
        self.program.wait_for_main_window(MAIN_WINDOW_TITLE)
        self.program.wait_until_active()
        self.opening = self.steady_picture(lambda picture: picture.bounds_of(RED) is not None,
                                           "the drawing's samples to be shown")
        self.page = DemoPage(self.opening)
        self.view = self.page.view(self.opening, self.background())

    def before_the_program_starts(self):
        """What a test case runs on the desktop before the program: none
        here."""

    def keep_the_screen_of_a_failure(self):
        folder = os.environ.get(SCREENS_VARIABLE)
        if folder and self.failed():
            os.makedirs(folder, exist_ok=True)
            grab_screen(self.display).save_ppm(os.path.join(folder, self.id() + ".ppm"))

    def failed(self):
        """Whether this test, or one of its subtests, has failed so far."""
        result = self._outcome.result
        return any(getattr(test, "test_case", test) is self for test, _ in result.failures + result.errors)

    def background(self):
        """The window's own colour, in the bottom left corner of its inside."""
        client = self.program.client_rect()
        return self.opening.pixel(client.left + 1, client.bottom - 2)

    def steady_picture(self, condition=lambda picture: True, what="the window to settle"):
        return self.program.wait_for_steady_picture(condition=condition, what=what)

    def caption_of(self, picture):
        return picture.crop(self.page.caption())

    def wait_for_caption_other_than(self, *captions, what="the caption to change"):
        """Waits for a steady caption unlike each of captions, and returns
        the whole picture."""
        return self.steady_picture(lambda picture: self.caption_of(picture) not in captions, what)

    def hover(self, x, y, what="the caption to change"):
        """Moves the mouse to (x, y) and waits for the caption to change."""
        before = self.caption_of(self.program.grab())
        self.input.move_to(x, y)
        return self.wait_for_caption_other_than(before, what=what)
