"""Zooming with Ctrl and the wheel and back with Ctrl+0, as the screen shows
it: the point under the mouse stays under it, and the scroll bars' corner
is the window's."""

import unittest

from demo_page import RECTANGLE, RED, DemoPage, sample_box
from demo_program_case import DemoProgramCase
from screen_picture import Rect, colour_text

CONTROL = ("Control_L",)
# How far the point under the mouse may stray, in pixels: the edges of a
# fill land on whole pixels.
ANCHOR_TOLERANCE = 2
# Enough notches for the scroll bars to appear at the opening size, few
# enough for the rectangle sample to stay whole in the view.
NOTCHES = 3


class ZoomTest(DemoProgramCase):
    # Qt's XInput 2 path turns the wheel buttons of the X server's test
    # device into smooth-scroll steps, of which it loses or merges one now
    # and then (a notch just after the pointer enters, two notches as one);
    # on the core events each notch is one wheel event, as a mouse's is.
    program_environment = {"QT_XCB_NO_XI2": "1"}

    def test_ctrl_wheel_keeps_the_point_under_the_mouse_at_the_opening_size(self):
        self.assert_the_point_under_the_mouse_stays_notch_by_notch(self.opening)

    def test_ctrl_wheel_keeps_the_point_under_the_mouse_beside_the_desk(self):
        # Twice as wide, the window keeps desk beside the page through
        # every notch.
        client = self.program.client_rect()
        self.program.ask_for_size(client.width * 2, client.height)
        widened = self.steady_picture(lambda picture: picture.area.width == client.width * 2, "the window to widen")
        self.page = DemoPage(widened)
        self.view = self.page.view(widened, self.background())
        self.assert_the_point_under_the_mouse_stays_notch_by_notch(widened)

    def assert_the_point_under_the_mouse_stays_notch_by_notch(self, picture):
        fill = picture.bounds_of(RED)
        mouse = (fill.left + fill.width // 4, fill.top + fill.height // 4)
        hovered = self.hover(*mouse)
        anchor = self.logical_point_at(mouse, self.measure_rectangle(hovered))
        previous = hovered
        for notch in range(1, NOTCHES + 1):
            self.input.wheel(1, held=CONTROL)
            previous = self.steady_picture(
                lambda picture: picture.bounds_of(RED, self.view) != previous.bounds_of(RED, self.view),
                "notch %d to zoom" % notch)
            centre, scale = self.measure_rectangle(previous)
            expected = self.screen_point_of(self.rectangle_centre(), anchor, mouse, scale)
            with self.subTest(notch=notch):
                where = "the rectangle's middle shows at (%.1f, %.1f), not at (%.1f, %.1f)" % (centre + expected)
                self.assertLessEqual(abs(centre[0] - expected[0]), ANCHOR_TOLERANCE, where)
                self.assertLessEqual(abs(centre[1] - expected[1]), ANCHOR_TOLERANCE, where)

    def test_ctrl_0_after_wheel_zoom_shows_the_opening_picture_without_a_click(self):
        self.input.move_to(*self.page.empty_band().centre)
        opening = self.steady_picture().crop(self.view)
        self.input.wheel(2, held=CONTROL)
        self.steady_picture(lambda picture: not picture.crop(self.view).shows_the_same_as(opening), "the wheel to zoom")
        self.input.tap("0", held=CONTROL)
        self.steady_picture(lambda picture: picture.crop(self.view).shows_the_same_as(opening),
                            "Ctrl+0 to show the opening picture again")

    def test_the_corner_between_the_scroll_bars_shows_the_window_background(self):
        background = self.background()
        self.input.move_to(*self.page.empty_band().centre)
        self.input.wheel(NOTCHES, held=CONTROL)
        opening = self.opening.crop(self.view)
        zoomed = self.steady_picture(lambda picture: not picture.crop(self.view).shows_the_same_as(opening),
                                     "the wheel to zoom")
        corner = Rect(self.view.right - 4, self.view.bottom - 4, 3, 3)
        shown = zoomed.most_common_colour(corner)
        self.assertEqual(shown, background, "the corner shows %s, the window %s" % (colour_text(shown),
                                                                                   colour_text(background)))

    def measure_rectangle(self, picture):
        """The centre of the red rectangle sample's fill on the screen, and
        the scale in pixels per logical unit. The hover highlight takes the
        same width off each side of the fill, which the difference of its
        height and width cancels."""
        fill = picture.bounds_of(RED, self.view)
        left, top, right, bottom = sample_box(RECTANGLE)
        scale = (fill.height - fill.width) / ((bottom - top) - (right - left))
        return ((fill.left + fill.right) / 2, (fill.top + fill.bottom) / 2), scale

    @staticmethod
    def rectangle_centre():
        left, top, right, bottom = sample_box(RECTANGLE)
        return ((left + right) / 2, (top + bottom) / 2)

    def logical_point_at(self, screen_point, measured):
        (centre_x, centre_y), scale = measured
        logical_x, logical_y = self.rectangle_centre()
        return (logical_x + (screen_point[0] - centre_x) / scale, logical_y + (screen_point[1] - centre_y) / scale)

    @staticmethod
    def screen_point_of(logical, anchor, mouse, scale):
        """Where the logical point shows when the anchor shows at the mouse."""
        return (mouse[0] + (logical[0] - anchor[0]) * scale, mouse[1] + (logical[1] - anchor[1]) * scale)


if __name__ == "__main__":
    unittest.main()
