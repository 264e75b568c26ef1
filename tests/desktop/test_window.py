"""The main window as the window manager and the person see it: its title,
its menu, its close box and its smallest size."""

import unittest

from demo_program_case import MAIN_WINDOW_TITLE, DemoProgramCase
from screen_picture import Rect, is_dark
from waiting import wait_until

# Columns of background apart from which two controls count as two.
CONTROL_GAP = 12


class MainWindowTest(DemoProgramCase):
    def test_opens_with_its_title_and_a_file_menu_whose_exit_ends_it(self):
        self.assertEqual(self.program.title(), MAIN_WINDOW_TITLE)
        client = self.program.client_rect()
        menu_bar = Rect.spanning(client.left, client.top, client.right, self.view.top - 1)
        file_title = self.opening.bounds_where(is_dark, menu_bar)
        self.assertIsNotNone(file_title, "the menu line shows no title")

        self.input.click(*file_title.centre)
        menu = wait_until(self.program.shown_popups, "the File menu to open")[0]
        menu_rect = self.program.rect_of(menu)
        entries = self.program.wait_for_steady_picture(
            menu_rect, lambda picture: picture.bounds_where(is_dark) is not None, "the File menu's entries")
        self.input.click(*entries.bounds_where(is_dark).centre)
        self.assertEqual(self.program.wait_for_exit(), 0, "the File menu's only entry, Exit, ends the program")

    def test_the_window_managers_close_box_ends_the_program_with_status_0(self):
        # The title bar within the frame's borders; its rightmost symbol is
        # the close box's cross.
        frame = self.program.frame_rect()
        client = self.program.client_rect()
        title_bar = Rect.spanning(client.left, frame.top + 2, client.right, client.top - 2)
        buttons = self.program.grab(title_bar)
        symbol = lambda colour: max(colour) < 0x80
        close_box = buttons.column_runs(symbol, title_bar, gap=3)[-1]
        self.input.click(*buttons.bounds_where(symbol, close_box).centre)
        self.assertEqual(self.program.wait_for_exit(), 0)

    def test_the_smallest_window_keeps_the_close_button_off_the_check_box(self):
        opening_client = self.program.client_rect()
        check_box, close_button = self.bottom_controls(self.opening, opening_client)

        self.program.ask_for_size(40, 30)
        shrunk = wait_until(lambda: self.resized_from(opening_client), "the window manager to shrink the window")
        smallest = self.steady_picture(what="the shrunk window to settle")
        # The check box keeps its place at the bottom left, the Close button
        # its place at the bottom right, and both show whole.
        at_bottom_left = check_box.moved(shrunk.left - opening_client.left, shrunk.bottom - opening_client.bottom)
        at_bottom_right = close_button.moved(shrunk.right - opening_client.right, shrunk.bottom - opening_client.bottom)
        size = "%dx%d" % (shrunk.width, shrunk.height)
        self.assertTrue(smallest.crop(at_bottom_left).shows_the_same_as(self.opening.crop(check_box)),
                        "at %s something covers the check box" % size)
        self.assertTrue(smallest.crop(at_bottom_right).shows_the_same_as(self.opening.crop(close_button)),
                        "at %s something covers the Close button" % size)

    def resized_from(self, before):
        now = self.program.client_rect()
        return now if (now.width, now.height) != (before.width, before.height) else None

    def bottom_controls(self, picture, client):
        """The check box and the Close button: the two runs of columns that
        differ from the background below the view."""
        strip = Rect.spanning(client.left, self.view.bottom + 1, client.right, client.bottom)
        background = self.background()
        runs = picture.column_runs(lambda colour: colour != background, strip, CONTROL_GAP)
        self.assertEqual(len(runs), 2, "below the view stand the check box and the Close button")
        return runs


if __name__ == "__main__":
    unittest.main()
