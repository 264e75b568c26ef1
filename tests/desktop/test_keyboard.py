"""The drawing from the keyboard: Tab reaches it and shows the style's focus
frame around it, Tab moves the focus ring to a sample and Space arms it."""

import unittest

from demo_page import RECTANGLE, RED
from demo_program_case import DemoProgramCase
from screen_picture import Rect

# How far the focus frame may stand inside or outside the view's edge.
FRAME_REACH = 3
# How far the focus ring may stand off an object.
RING_REACH = 6
# Tab passes the Close button, the drawing, the caption and the line sample
# before it reaches the rectangle sample.
MOST_TABS_TO_THE_RECTANGLE = 6


class KeyboardTest(DemoProgramCase):
    def test_tab_into_the_drawing_shows_a_focus_frame_around_it(self):
        # The check box has the focus at the start; Tab gives it to the
        # Close button and then to the drawing.
        self.tab()
        before = self.program.grab()
        self.input.tap("Tab")
        self.steady_picture(lambda picture: self.edge_changed(picture, before),
                            "a focus frame around the drawing")

    def test_space_on_the_sample_under_the_focus_ring_arms_it(self):
        # The ring stands a few pixels off the sample; its right half is
        # clear of where the rings of the neighbours stand.
        sample = self.page.sample(RECTANGLE)
        ring = Rect.spanning(sample.centre[0], sample.top - RING_REACH, sample.right + RING_REACH - 1,
                             sample.bottom + RING_REACH)
        for _ in range(MOST_TABS_TO_THE_RECTANGLE):
            if not self.tab().crop(ring).shows_the_same_as(self.opening.crop(ring)):
                break
        else:
            self.fail("Tab never put the focus ring around the rectangle sample")

        self.input.tap("space")
        self.wait_for_caption_other_than(self.caption_of(self.opening), what="the drawing prompt")
        box = self.page.empty_band().grown(-10)
        self.input.drag((box.left, box.top), (box.right, box.bottom))
        self.steady_picture(lambda picture: picture.bounds_of(RED, box) is not None, "a red rectangle drawn")

    def tab(self):
        """Types Tab and waits for the focus to show elsewhere."""
        before = self.program.grab()
        self.input.tap("Tab")
        return self.steady_picture(lambda picture: picture != before, "Tab to move the focus")

    def edge_changed(self, picture, before):
        """Whether pixels changed along the view's edge, on either side."""
        outside = self.view.grown(FRAME_REACH)
        inside = self.view.grown(-FRAME_REACH)
        strips = (Rect.spanning(outside.left, outside.top, outside.right, inside.top),
                  Rect.spanning(outside.left, inside.bottom, outside.right, outside.bottom),
                  Rect.spanning(outside.left, inside.top, inside.left, inside.bottom),
                  Rect.spanning(inside.right, inside.top, outside.right, inside.bottom))
        return all(picture.differing_pixels(before, strip) > 0 for strip in strips)


if __name__ == "__main__":
    unittest.main()
