"""What the person does on the drawing with the mouse: hovering names a
sample in the caption, a click arms its tool and a drag draws its kind in
its colour."""

import unittest

from demo_page import ELLIPSE, RECTANGLE, SAMPLE_COLOURS, SAMPLE_NAMES
from demo_program_case import DemoProgramCase
from real_input import RIGHT_BUTTON
from screen_picture import Rect


class DrawingTest(DemoProgramCase):
    def test_hovering_a_sample_names_it_in_the_caption(self):
        rectangle = self.caption_of(self.hover(*self.page.sample(RECTANGLE).centre))
        self.hover(*self.page.sample(ELLIPSE).centre, what="the caption to name the ellipse")
        self.input.move_to(*self.page.sample(RECTANGLE).centre)
        self.steady_picture(lambda picture: self.caption_of(picture).shows_the_same_as(rectangle),
                            "the caption to name the rectangle again")

    def test_a_clicked_sample_draws_its_kind_in_its_colour(self):
        band = self.page.empty_band()
        half = band.width // 2
        for index, sample in enumerate((RECTANGLE, ELLIPSE)):
            colour = SAMPLE_COLOURS[sample]
            with self.subTest(sample=SAMPLE_NAMES[sample]):
                box = Rect(band.left + index * half, band.top, half, band.height).grown(-10)
                self.arm(sample)
                self.input.drag((box.left, box.top), (box.right, box.bottom))
                self.steady_picture(lambda picture: self.covers(picture.bounds_of(colour, box), box),
                                    "%s drawn across the dragged box" % SAMPLE_NAMES[sample])

    def test_a_click_after_right_click_leave_and_return_shows_the_drawing_prompt(self):
        sample = self.page.sample(RECTANGLE).centre
        named = self.caption_of(self.hover(*sample))
        prompt = self.caption_of(self.click_and_wait_for_the_prompt(sample, named))

        self.input.click(*sample, button=RIGHT_BUTTON)
        self.input.move_to(*self.outside_the_window())
        self.steady_picture(lambda picture: self.sample_looks_as_at_opening(picture, RECTANGLE),
                            "the rectangle's hover highlight to go")
        # Back onto the sample and a click at once, as a person does.
        self.input.click(*sample)
        after = self.caption_of(self.wait_for_caption_other_than(named, what="the drawing prompt after the click"))
        self.assertTrue(after.shows_the_same_as(prompt), "the caption shows the drawing prompt")

    def arm(self, sample):
        """Hovers the sample and clicks it, waiting for each step to show."""
        centre = self.page.sample(sample).centre
        named = self.caption_of(self.hover(*centre, what="the caption to name %s" % SAMPLE_NAMES[sample]))
        self.click_and_wait_for_the_prompt(centre, named)

    def click_and_wait_for_the_prompt(self, point, named):
        self.input.click(*point)
        return self.wait_for_caption_other_than(named, what="the drawing prompt")

    def sample_looks_as_at_opening(self, picture, sample):
        area = self.page.sample(sample).grown(4)
        return picture.crop(area).shows_the_same_as(self.opening.crop(area))

    def outside_the_window(self):
        frame = self.program.frame_rect()
        return (frame.right + 50, frame.centre[1])

    @staticmethod
    def covers(found, box):
        """Whether what was found spans most of box."""
        return found is not None and found.width >= box.width * 0.8 and found.height >= box.height * 0.8


if __name__ == "__main__":
    unittest.main()
