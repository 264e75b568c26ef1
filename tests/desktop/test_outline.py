"""The outlines as the screen shows them, at the usual and at twice the
usual pixel density: a black line is drawn black, not grey."""

import unittest

from demo_page import LINE
from demo_program_case import DemoProgramCase
from screen_picture import colour_text, is_dark


class OutlineTest(DemoProgramCase):
    def test_the_black_line_sample_shows_near_black(self):
        darkest = self.opening.darkest(self.page.sample(LINE))
        self.assertTrue(is_dark(darkest), "the line sample's darkest pixel is %s" % colour_text(darkest))


class OutlineAtTwiceTheDensityTest(OutlineTest):
    screen_size = (2560, 2048)
    program_environment = {"QT_SCALE_FACTOR": "2"}


if __name__ == "__main__":
    unittest.main()
