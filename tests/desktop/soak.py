"""A soak of the real program: a seeded storm of a person's input, sent
through the X server on a desktop of its own, with File > Exit and a new
start now and then (run_soak.py runs it).

A storm fails when the program crashes, stops answering the window
manager's ping for the hang time, prints a sanitizer's report, ends with a
status other than 0, leaves the full-window-drag setting other than it
found it, leaves its note of a run behind, or leaves anything but its own
bookkeeping in Quillpad.INI. A message box that the input brings up is
answered with Escape (or Enter) and counted. Each storm writes its event
log as it goes (see input_storm.py), so that a failure replays."""

import configparser
import os
import random
import re
import signal

from Xlib.error import BadDrawable, BadMatch, BadWindow

from demo_page import RED, DemoPage
from desktop_session import DesktopSession
from drag_setting_store import DragSettingStore
from input_storm import InputStorm, held_keys, log_line, parse_log_line
from liveness_probe import LivenessProbe
from program_window import ProgramUnderTest
from real_input import RealInput
from screen_picture import Rect, grab_screen, is_dark
from waiting import ConditionNotMet, wait_until

MAIN_WINDOW_TITLE = "MetaDraw Control Demo"
SANITIZER_REPORT = re.compile(r"(ERROR|WARNING): \w*Sanitizer|runtime error:")
# All that Quillpad.INI may hold after a run: the INI manager's own list of
# the sections it manages, which the program leaves empty.
BOOKKEEPING = {"__Dont_Touch_Me__": {"Sectors": "0"}}
# Ending takes the sanitizers' leak search; starting, the first paint.
EXIT_DEADLINE_SECONDS = 120
# Columns of background apart from which two controls count as two.
CONTROL_GAP = 12
SOURCE_FOLDER = os.path.dirname(os.path.abspath(__file__))


class SoakFailure(AssertionError):
    pass


def sanitizer_environment():
    """The sanitizers' options of the test preset, with a stack written on
    SIGABRT, which ends a program that stopped answering. The real X
    keyboard's keymap comes through libxkbcommon-x11, which copies names of
    a known length that end without a NUL with strndup: the strict string
    checks take that for reading past them, so they are off. Qt's
    libraries keep no frame pointers, so only the full unwinder shows who
    allocated a leak, and lets the suppressions name the system libraries'
    caches."""
    suppressions = os.path.join(SOURCE_FOLDER, "..", "support", "lsan.supp")
    preset = os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    return {
        "ASAN_OPTIONS": preset + ":strict_string_checks=0:fast_unwind_on_malloc=0:handle_abort=1",
        "LSAN_OPTIONS": os.environ.get("LSAN_OPTIONS", "suppressions=%s:print_suppressions=1" % suppressions),
        "UBSAN_OPTIONS": os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1"),
    }


class Figures:
    """What a storm did."""

    def __init__(self):
        self.events = self.lines = self.starts = self.menu_exits = self.other_exits = 0
        self.message_boxes = []

    def add(self, other):
        for name in ("events", "lines", "starts", "menu_exits", "other_exits"):
            setattr(self, name, getattr(self, name) + getattr(other, name))
        self.message_boxes += other.message_boxes

    def text(self):
        return "%d events (%d log lines), %d starts, %d exits by File > Exit, %d by other input, %d message boxes" % (
            self.events, self.lines, self.starts, self.menu_exits, self.other_exits, len(self.message_boxes))


class Soak:
    """One storm, or one replay, on a desktop of its own."""

    def __init__(self, executable, log_path, hang_seconds):
        self.executable = executable
        self.log_path = log_path
        self.hang_seconds = hang_seconds
        self.figures = Figures()
        self.session = self.probe = self.input = self.store = self.log = None
        self.program = None
        self.working_folder = None
        self.full_window_drag_before = None
        self.stderr_path = None
        self.file_title = self.check_box = None

    def storm(self, seed, events):
        rng = random.Random(seed)
        storm = InputStorm(rng)

        def actions():
            yield ("drag-setting", rng.choice(("on", "off")))
            yield ("start",)
            for _ in range(events):
                self.figures.events += 1
                # The window of a new start has a size of its own, which
                # the next action's positions need.
                if not self.running():
                    yield ("start",)
                yield from self.resolved(storm.next_action(self.inside_size()))
            yield ("exit-menu",)

        return self._run(actions(), "# seed %d, %d events" % (seed, events))

    def replay(self, lines):
        def actions():
            for line in lines:
                fields = parse_log_line(line)
                if fields is not None:
                    self.figures.events += 1
                    yield fields
            # A log cut short ends with the program running: its end is
            # checked as well.
            yield ("exit-menu",)

        return self._run(actions(), "# a replay")

    def _run(self, actions, heading):
        os.makedirs(os.path.dirname(self.log_path) or ".", exist_ok=True)
        with open(self.log_path, "w", encoding="utf-8") as self.log, DesktopSession() as self.session:
            self.note(heading)
            self.probe = LivenessProbe(self.session.display_name)
            self.input = RealInput(self.session.display)
            self.store = DragSettingStore(self.session)
            self.working_folder = os.path.join(self.session.home, "work")
            os.mkdir(self.working_folder)
            try:
                for fields in actions:
                    self.perform(fields)
                return None
            except AssertionError as failure:
                # SoakFailure, a deadline passed, or a program that ended
                # before its window opened.
                return self.report(failure)
            finally:
                self.probe.close()

    def note(self, text):
        self.log.write(text + "\n")
        self.log.flush()

    def perform(self, fields):
        """Logs one line, sends it and checks the program afterwards."""
        self.figures.lines += 1
        self.note(log_line(self.figures.lines, fields))
        verb = fields[0]
        if verb == "drag-setting":
            self.full_window_drag_before = fields[1] == "on"
            self.store.set_full_window_drag(self.full_window_drag_before)
        elif verb == "start":
            self.start()
        elif verb == "exit-menu":
            self.exit_through_the_menu()
        else:
            if not self.running():
                self.note("# the program had ended: started again")
                self.start()
            try:
                self.send(fields)
            except (BadWindow, BadDrawable, BadMatch):
                # The input closed the window while more of it was sent.
                pass
            self.check_after_input()

    # The input.

    def resolved(self, action):
        """The log lines of an action: the check box and the caption are
        found on the screen now, so that the log holds where they were."""
        kind = action[0]
        if kind == "check-box":
            yield ("click", 1, self.check_box[0], self.inside_size()[1] - self.check_box[1])
        elif kind == "edit-caption":
            yield ("key", "0", "Control_L")
            if self.running():
                yield ("double-click",) + self.caption_centre()
                yield ("type", action[1])
        else:
            yield action

    def caption_centre(self):
        """Where the caption stands in the inside when the page is fitted,
        measured on the red sample; the middle of the inside when it has
        gone, or the window is going."""
        try:
            inside = self.program.client_rect()
            picture = self.program.grab()
        except (BadWindow, BadDrawable):
            return (0, 0)
        if picture.bounds_of(RED) is None:
            return inside.width // 2, inside.height // 2
        x, y = DemoPage(picture).caption().centre
        return (min(max(x - inside.left, 0), inside.width - 1), min(max(y - inside.top, 0), inside.height - 1))

    def inside_size(self):
        try:
            inside = self.program.client_rect()
        except (BadWindow, BadDrawable):
            # The window is going; the action meets the next start's.
            return (1, 1)
        return inside.width, inside.height

    def send(self, fields):
        verb, arguments = fields[0], fields[1:]
        inside = self.program.client_rect()

        def at(x, y):
            # A position beyond a window that has shrunk since stays on its
            # edge: input outside it would reach the window manager, which
            # switches workspaces on a wheel turned over the bare desktop.
            return inside.left + min(x, inside.width - 1), inside.top + min(y, inside.height - 1)

        if verb == "move":
            self.input.move_to(*at(*arguments))
        elif verb == "click":
            button, x, y = arguments
            self.input.click(*at(x, y), button=button)
        elif verb == "double-click":
            self.input.click(*at(*arguments))
            self.input.click(*at(*arguments))
        elif verb == "drag":
            button, x1, y1, x2, y2, steps = arguments
            self.input.drag(at(x1, y1), at(x2, y2), steps=steps, button=button)
        elif verb == "wheel":
            notches, held, x, y = arguments
            self.input.move_to(*at(x, y))
            self.input.wheel(notches, held=held_keys(held))
        elif verb == "key":
            name, held = arguments
            self.input.tap(str(name), held=held_keys(held))
        elif verb == "type":
            for letter in str(arguments[0]):
                self.input.tap(letter)
        elif verb == "resize":
            self.resize(*arguments)
        else:
            raise SoakFailure("the log holds an unknown event: %r" % (fields,))

    def resize(self, width, height):
        before = self.program.client_rect()
        self.program.ask_for_size(width, height)
        # The window manager decides, and may keep the size as it is.
        try:
            wait_until(lambda: self.program.client_rect() != before, "the window manager to resize", deadline=2)
        except ConditionNotMet:
            pass

    # The program.

    def running(self):
        return self.program is not None

    def start(self):
        if self.running():
            self.note("# the program runs already")
            return
        self.figures.starts += 1
        self.stderr_path = "%s.run-%d.stderr" % (self.log_path, self.figures.starts)
        with open(self.stderr_path, "wb") as stderr:
            self.program = ProgramUnderTest(self.session, self.executable, sanitizer_environment(),
                                            working_folder=self.working_folder, stderr=stderr)
        self.program.wait_for_main_window(MAIN_WINDOW_TITLE)
        self.program.wait_until_active()
        opening = self.program.wait_for_steady_picture(
            condition=lambda picture: picture.bounds_of(RED) is not None,
            what="the drawing's samples to be shown")
        self.find_controls(opening)
        if self.full_window_drag_before and self.store.full_window_drag():
            raise SoakFailure("full-window dragging is still on while the program runs (%s)" % self.store.where())

    def find_controls(self, opening):
        """Where the File menu's title and the check box stand, relative to
        the inside's top left and bottom left corners: they keep those
        places at every size."""
        inside = self.program.client_rect()
        page = DemoPage(opening)
        background = opening.pixel(inside.left + 1, inside.bottom - 2)
        view = page.view(opening, background)
        menu_bar = Rect.spanning(inside.left, inside.top, inside.right, view.top - 1)
        title = opening.bounds_where(is_dark, menu_bar)
        self.file_title = (title.centre[0] - inside.left, title.centre[1] - inside.top)
        strip = Rect.spanning(inside.left, view.bottom + 1, inside.right, inside.bottom)
        check_box = opening.column_runs(lambda colour: colour != background, strip, CONTROL_GAP)[0]
        # The box itself, at the left end of its label.
        self.check_box = (check_box.left + 6 - inside.left, inside.bottom - check_box.centre[1])

    def exit_through_the_menu(self):
        if not self.running():
            self.note("# the program had ended already")
            return
        try:
            self.choose_exit()
        except (BadWindow, BadDrawable):
            # The input before closed the window, which the program had
            # not yet taken down when it last answered.
            self.figures.other_exits += 1
            self.wait_for_the_end("the input closed the window")

    def choose_exit(self):
        for _ in range(3):
            inside = self.program.client_rect()
            title = (inside.left + self.file_title[0], inside.top + self.file_title[1])
            self.input.click(*title)
            try:
                menu = wait_until(lambda: self.menu_below(title), "the File menu to open", deadline=5)
                entries = self.program.wait_for_steady_picture(
                    self.program.rect_of(menu), lambda picture: picture.bounds_where(is_dark) is not None,
                    "the File menu's entries")
            except (ConditionNotMet, BadWindow, BadDrawable):
                # The click closed a menu that was open already.
                continue
            self.input.click(*entries.bounds_where(is_dark).centre)
            self.figures.menu_exits += 1
            self.wait_for_the_end("File > Exit")
            return
        raise SoakFailure("the File menu never opened")

    def menu_below(self, title):
        """The popup that opens below the menu title at title: not the
        menu that the input opened elsewhere, which the click on the title
        closes."""
        for popup in self.program.shown_popups():
            rect = self.program.rect_of(popup)
            if rect.left <= title[0] < rect.right and rect.top > title[1]:
                return popup
        return None

    def check_after_input(self):
        if self.program.exit_status() is not None:
            self.figures.other_exits += 1
            self.finish_run()
            return
        self.answer_message_boxes()
        if self.probe.answers(self.program.window.id, self.hang_seconds):
            return
        if self.program.exit_status() is None and self.window_exists():
            raise SoakFailure("the program stopped answering for %g s" % self.hang_seconds)
        self.figures.other_exits += 1
        self.wait_for_the_end("the input closed the window")

    def window_exists(self):
        try:
            self.program.window.get_attributes()
            return True
        except (BadWindow, BadDrawable):
            return False

    def answer_message_boxes(self):
        for box in self.message_boxes():
            title = self.program.title_of(box)
            self.figures.message_boxes.append(title)
            self.note("# a message box: %r" % title)
            wait_until(lambda: self.active_window() == box.id, "the message box to be active", deadline=10)
            for key in ("Escape", "Return"):
                self.input.tap(key)
                try:
                    wait_until(lambda: box not in self.message_boxes(), "the message box to go", deadline=5)
                    break
                except ConditionNotMet:
                    continue
            else:
                raise SoakFailure("the message box %r took neither Escape nor Enter" % title)

    def message_boxes(self):
        return [window for window in self.program.client_windows() if window.id != self.program.window.id]

    def active_window(self):
        root = self.session.display.screen().root
        active = root.get_full_property(self.session.display.intern_atom("_NET_ACTIVE_WINDOW"), 0)
        return active.value[0] if active else None

    def wait_for_the_end(self, how):
        try:
            self.program.wait_for_exit(EXIT_DEADLINE_SECONDS)
        except ConditionNotMet:
            raise SoakFailure("%s did not end the program within %d s" % (how, EXIT_DEADLINE_SECONDS))
        self.finish_run()

    def finish_run(self):
        """The checks of an ended run."""
        status = self.program.exit_status()
        working_folder = self.program.working_folder
        self.program = None
        problems = []
        if status != 0:
            problems.append("the program ended with status %d" % status)
        if self.sanitizer_report():
            problems.append("a sanitizer reported an error")
        if self.store.full_window_drag() != self.full_window_drag_before:
            problems.append("full-window dragging was left %s in %s" % (
                "on" if self.store.full_window_drag() else "off", self.store.where()))
        if self.store.note_of_a_run():
            problems.append("the note of a run was left behind: %s" % self.store.note_of_a_run())
        problems += ini_problems(os.path.join(working_folder, "Quillpad.INI"))
        if problems:
            raise SoakFailure("; ".join(problems))
        os.remove(self.stderr_path)

    def sanitizer_report(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as stderr:
            return SANITIZER_REPORT.search(stderr.read()) is not None

    def report(self, failure):
        """Keeps the screen and what the program reported; a program that
        still runs is stopped with SIGABRT, on which the sanitizers write
        where it stands."""
        grab_screen(self.session.display).save_ppm(self.log_path + ".failure.ppm")
        if self.running() and self.program.exit_status() is None:
            os.kill(self.program.pid, signal.SIGABRT)
            try:
                self.program.wait_for_exit(EXIT_DEADLINE_SECONDS)
            except ConditionNotMet:
                self.program.process.kill()
        self.note("# failed: %s" % failure)
        return "%s (after log line %d; log %s, program output %s)" % (
            failure, self.figures.lines, self.log_path, self.stderr_path)


def ini_problems(path):
    if not os.path.exists(path):
        return ["the program wrote no Quillpad.INI"]
    entries = configparser.ConfigParser(interpolation=None)
    entries.optionxform = str
    try:
        entries.read(path, encoding="utf-8")
    except configparser.Error as error:
        return ["Quillpad.INI does not read as an INI file: %s" % error]
    found = {section: dict(entries[section]) for section in entries.sections()}
    if found != BOOKKEEPING:
        return ["Quillpad.INI holds more than the bookkeeping: %r" % found]
    return []
