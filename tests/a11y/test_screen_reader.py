"""The program as a screen reader finds it on the accessibility bus: the
window's parts and the drawing's objects by name and place, the focus
moving over the samples, pressing a sample, the caption's changes heard,
objects drawn and deleted heard while the others keep their addresses,
what select mode offers and the File menu's separator."""

import unittest

from demo_page import CAPTION, EMPTY_BAND, RECTANGLE, RED, SAMPLE_NAMES, sample_box
from demo_program_case import MAIN_WINDOW_TITLE, DemoProgramCase
from screen_reader import ScreenReader
from waiting import wait_until

# How far an object's extents may stand from where the screen shows it:
# the program takes in every pixel the object touches, and the page's
# scale, measured on a sample's fill, is rounded at each edge. The samples
# stand some nine pixels apart.
EXTENTS_REACH = 4
# Tab passes the Close button, the drawing and the caption before it
# reaches the line sample.
MOST_TABS_TO_THE_LINE = 5
DRAW_PROMPT_START = "Use the mouse to draw"
SELECT_PROMPT_START = "Use the mouse to select"


class ScreenReaderTest(DemoProgramCase):
    accessibility = True

    def before_the_program_starts(self):
        self.reader = ScreenReader(self.session)

    def setUp(self):
        super().setUp()
        self.application = self.reader.application(self.program.pid)
        self.canvas = self.reader.find(self.application, "canvas", "Drawing")
        self.assertIsNotNone(self.canvas, "no canvas named Drawing")
        self.objects = self.reader.children(self.canvas)
        self.caption, self.samples = self.objects[0], self.objects[1:]
        self.reader.forget_heard()

    def test_the_window_its_controls_and_the_drawing_are_read_with_their_places(self):
        frame = self.reader.find(self.application, "frame", MAIN_WINDOW_TITLE)
        self.assertIsNotNone(frame)
        for role, name in (("menu item", "File"), ("check box", "Select/Resize Mode On"), ("push button", "Close")):
            with self.subTest(role=role, name=name):
                self.assertIsNotNone(self.reader.find(frame, role, name))

        self.assertEqual([(sample.getRoleName(), sample.name) for sample in self.samples],
                         [("push button", name) for name in SAMPLE_NAMES])
        self.assertEqual(self.caption.getRoleName(), "label")
        self.assertEqual(self.caption.name.strip(), "Click to paint")
        places = [(self.caption, CAPTION)] + [(sample, sample_box(i)) for i, sample in enumerate(self.samples)]
        for accessible, box in places:
            with self.subTest(extents_of=accessible.name):
                self.assert_near(self.reader.extents(accessible), self.page.rect(*box))

    def test_tab_and_shift_tab_move_the_focus_from_sample_to_sample(self):
        line, rectangle = self.samples[0], self.samples[RECTANGLE]
        for _ in range(MOST_TABS_TO_THE_LINE):
            if self.focus_after("Tab") == line.path:
                break
        else:
            self.fail("Tab never gave the line sample the focus")
        self.assertEqual(self.focus_after("Tab"), rectangle.path)
        self.assertIn("focused", self.reader.states(rectangle))
        self.assertEqual(self.focus_after("Tab", held=("Shift_L",)), line.path)

    def test_pressing_a_sample_arms_its_tool(self):
        action = self.samples[RECTANGLE].queryAction()
        self.assertEqual([action.getName(i) for i in range(action.nActions)], ["Press"])
        self.assertEqual(self.interfaces_of_kinds(), {("label", "Text"), ("push button", "Action")})

        action.doAction(0)
        self.hear_caption_become(DRAW_PROMPT_START)
        drawn = self.draw_a_rectangle()
        self.assertEqual(drawn.name, "rectangle 11")

    def test_the_caption_tells_what_hovering_and_arming_change(self):
        self.hover(*self.page.sample(RECTANGLE).centre)
        self.hear_caption_become("Click to paint a rectangle")
        text = self.caption.queryText()
        self.assertEqual(text.getText(0, -1), "Click to paint a rectangle")
        self.assertEqual(text.getTextAtOffset(6, self.reader.pyatspi.TEXT_BOUNDARY_WORD_START)[0].strip(), "to")

        self.reader.forget_heard()
        self.tab_to(self.samples[RECTANGLE])
        self.input.tap("space")
        self.hear_caption_become(DRAW_PROMPT_START)

    def test_a_drawn_object_is_heard_added_and_the_others_keep_their_addresses(self):
        rectangle = self.tab_to(self.samples[RECTANGLE])
        self.input.tap("Return")
        self.wait_for_caption_other_than(self.caption_of(self.opening), what="the drawing prompt")

        drawn = self.draw_a_rectangle()
        self.assertEqual([child.path for child in self.reader.children(self.canvas)],
                         [child.path for child in self.objects] + [drawn.path])
        self.assertEqual(self.heard("object:children-changed:remove"), [])
        # The reader's reference to the focused sample still reads it.
        rectangle.clear_cache()
        self.assertEqual((rectangle.getRoleName(), rectangle.name), ("push button", "a rectangle"))

    def test_in_select_mode_a_drawn_object_is_selected_and_deleted(self):
        self.input.click(*self.page.sample(RECTANGLE).centre)
        self.wait_for_caption_other_than(self.caption_of(self.opening), what="the drawing prompt")
        drawn = self.draw_a_rectangle()
        check_box = self.reader.find(self.application, "check box", "Select/Resize Mode On")
        self.assertEqual(check_box.queryAction().getName(0), "Toggle")
        check_box.queryAction().doAction(0)
        wait_until(lambda: self.caption_name().startswith(SELECT_PROMPT_START), "the caption to read the select prompt")

        self.input.click(*self.reader.extents(drawn).centre)
        self.reader.wait_to_hear(lambda heard: "selected" in self.reader.states(drawn), "the drawn object selected")
        # Qt's bridge to the bus has no selection interface for the canvas,
        # so no object may promise to be selectable.
        self.assertNotIn("Selection", self.reader.interfaces(self.canvas))
        for child in self.reader.children(self.canvas):
            with self.subTest(child=child.name):
                self.assertNotIn("selectable", self.reader.states(child))

        self.reader.forget_heard()
        self.input.tap("Delete")
        removed = self.reader.wait_to_hear(
            lambda heard: heard.type == "object:children-changed:remove" and heard.source == self.canvas.path,
            "the drawn object removed")
        self.assertEqual(removed.data.path, drawn.path)
        self.assertEqual([child.path for child in self.reader.children(self.canvas)],
                         [child.path for child in self.objects])

    def test_the_file_menu_reads_a_separator_before_exit(self):
        file_title = self.reader.find(self.application, "menu item", "File")
        menu = self.reader.children(file_title)[0]
        self.input.click(*self.reader.extents(file_title).centre)
        self.reader.wait_to_hear(lambda heard: self.is_focus(heard) and heard.source in (file_title.path, menu.path),
                                 "the File menu open")
        separator, exit_item = self.reader.children(menu)
        self.assertEqual((separator.getRoleName(), separator.name), ("separator", ""))
        self.assertEqual(self.reader.states(separator) & {"enabled", "focusable", "selectable"}, set())
        self.assertEqual(separator.queryAction().nActions, 0)
        self.assertEqual((exit_item.getRoleName(), exit_item.name), ("menu item", "Exit"))

        self.assertEqual(self.focus_after("Down"), exit_item.path)

    # What the tests share.

    def assert_near(self, extents, shown):
        for edge in ("left", "top", "right", "bottom"):
            self.assertLessEqual(abs(getattr(extents, edge) - getattr(shown, edge)), EXTENTS_REACH,
                                 "%s of %s, shown at %s" % (edge, extents, shown))

    def interfaces_of_kinds(self):
        """Which of the press action and the text interface each kind of
        object offers."""
        return {(child.getRoleName(), interface) for child in self.objects
                for interface in self.reader.interfaces(child) & {"Action", "Text"}}

    @staticmethod
    def is_focus(heard):
        return heard.type == "object:state-changed:focused" and heard.detail1 == 1

    def focus_after(self, key, held=()):
        """Types the key and returns the address of what takes the focus."""
        self.reader.forget_heard()
        self.input.tap(key, held)
        return self.reader.wait_to_hear(self.is_focus, "the focus to move").source

    def tab_to(self, sample):
        for _ in range(MOST_TABS_TO_THE_LINE + len(SAMPLE_NAMES)):
            if self.focus_after("Tab") == sample.path:
                return sample
        self.fail("Tab never gave %s the focus" % sample.name)

    def heard(self, event_type):
        self.reader.listen()
        return [heard for heard in self.reader.heard if heard.type == event_type]

    def hear_caption_become(self, start):
        """Waits to hear the caption's new name and its text inserted, both
        starting with start."""
        for event_type in ("object:property-change:accessible-name", "object:text-changed:insert"):
            self.reader.wait_to_hear(
                lambda heard: heard.type == event_type and heard.source == self.caption.path
                and self.caption_text_of(heard).startswith(start),
                "%s on the caption, to %r" % (event_type, start))

    def caption_text_of(self, heard):
        return heard.data if isinstance(heard.data, str) else self.caption_name()

    def caption_name(self):
        """The caption's name as the program has it now."""
        self.caption.clear_cache()
        return self.caption.name

    def draw_a_rectangle(self):
        """Drags a rectangle in the empty band with the tool armed, and
        returns the object heard added."""
        band = self.page.rect(*EMPTY_BAND).grown(-10)
        self.reader.forget_heard()
        self.input.drag((band.left, band.top), (band.right, band.bottom))
        self.steady_picture(lambda picture: picture.bounds_of(RED, band) is not None, "a red rectangle drawn")
        added = self.reader.wait_to_hear(
            lambda heard: heard.type == "object:children-changed:add" and heard.source == self.canvas.path,
            "the drawn object added")
        return added.data


if __name__ == "__main__":
    unittest.main()
