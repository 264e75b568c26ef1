"""A seeded storm of what a person does to the demo's window, and the event
log that replays it.

The storm draws one person's action at a time: moves, clicks, double-clicks
and drags of both buttons anywhere in the window's inside, the wheel with
and without Ctrl or Shift, the keyboard's keys and chords, typing, the
check box, typing into the caption in place, new window sizes and, now and
then, File > Exit and a new start. Each action becomes one or more lines of
the log, in positions relative to the window's inside, so that a replay on
another desktop sends the same input wherever the window stands:

    <number> <verb> <argument>...

    start                          start the program (again)
    exit-menu                      choose Exit in the File menu
    drag-setting on|off            full-window dragging before the next start
    move X Y
    click BUTTON X Y
    double-click X Y
    drag BUTTON X1 Y1 X2 Y2 STEPS  press, move in steps, release
    wheel NOTCHES HELD X Y         HELD is "-" or keys joined by "+"
    key NAME HELD                  an X key symbol name ("Tab", "equal")
    type LETTERS
    resize WIDTH HEIGHT            ask the window manager for this inside

Lines starting with "#" are remarks.
"""

import string

NO_KEYS = "-"
CTRL, SHIFT = "Control_L", "Shift_L"

# The keys and chords a person uses on the drawing and the dialog's other
# controls; Ctrl+Shift+equal is Ctrl+plus on the X server's keyboard.
CHORDS = (
    ("Tab", ()), ("Tab", (SHIFT,)), ("space", ()), ("Return", ()), ("Escape", ()),
    ("Left", ()), ("Right", ()), ("Up", ()), ("Down", ()), ("Left", (SHIFT,)), ("Down", (SHIFT,)),
    ("Delete", ()), ("z", (CTRL,)), ("y", (CTRL,)), ("z", (CTRL, SHIFT)),
    ("0", (CTRL,)), ("equal", (CTRL, SHIFT)), ("equal", (CTRL,)), ("minus", (CTRL,)),
)

# How often each kind of action comes, relative to the others.
WEIGHTS = {
    "move": 14, "left-click": 12, "right-click": 5, "double-click": 3, "left-drag": 12, "right-drag": 6,
    "wheel": 8, "key": 26, "type": 3, "check-box": 4, "edit-caption": 1.5, "resize": 2, "exit": 0.3,
}

SMALLEST_ASKED_SIZE = (40, 30)


def held_text(keys):
    return "+".join(keys) if keys else NO_KEYS


def held_keys(text):
    return () if text == NO_KEYS else tuple(text.split("+"))


class InputStorm:
    """Draws actions from a seeded random source. An action is a tuple
    (kind, argument...); the positions are relative to the inside of the
    window, whose size the caller passes in."""

    def __init__(self, rng):
        self.rng = rng
        self.kinds = list(WEIGHTS)
        self.weights = [WEIGHTS[kind] for kind in self.kinds]

    def next_action(self, inside_size):
        kind = self.rng.choices(self.kinds, self.weights)[0]
        return getattr(self, "_" + kind.replace("-", "_"))(*inside_size)

    def _point(self, width, height):
        # Fractions of the size, so that a seed draws the same actions
        # whatever sizes the window manager grants.
        return int(self.rng.random() * width), int(self.rng.random() * height)

    def _move(self, width, height):
        return ("move",) + self._point(width, height)

    def _left_click(self, width, height):
        return ("click", 1) + self._point(width, height)

    def _right_click(self, width, height):
        return ("click", 3) + self._point(width, height)

    def _double_click(self, width, height):
        return ("double-click",) + self._point(width, height)

    def _drag(self, button, width, height):
        steps = self.rng.randint(1, 12)
        return ("drag", button) + self._point(width, height) + self._point(width, height) + (steps,)

    def _left_drag(self, width, height):
        return self._drag(1, width, height)

    def _right_drag(self, width, height):
        return self._drag(3, width, height)

    def _wheel(self, width, height):
        notches = self.rng.choice((-3, -2, -1, 1, 2, 3))
        held = self.rng.choice(((), (CTRL,), (SHIFT,)))
        return ("wheel", notches, held_text(held)) + self._point(width, height)

    def _key(self, width, height):
        name, held = self.rng.choice(CHORDS)
        return ("key", name, held_text(held))

    def _letters(self):
        return "".join(self.rng.choice(string.ascii_lowercase) for _ in range(self.rng.randint(1, 8)))

    def _type(self, width, height):
        return ("type", self._letters())

    def _check_box(self, width, height):
        return ("check-box",)

    def _edit_caption(self, width, height):
        return ("edit-caption", self._letters())

    def _resize(self, width, height):
        if self.rng.random() < 0.15:
            return ("resize", self.rng.randint(SMALLEST_ASKED_SIZE[0], 200), self.rng.randint(SMALLEST_ASKED_SIZE[1], 160))
        return ("resize", self.rng.randint(200, 1150), self.rng.randint(150, 900))

    def _exit(self, width, height):
        return ("exit-menu",)


def log_line(number, fields):
    return "%d %s" % (number, " ".join(str(field) for field in fields))


def parse_log_line(line):
    """The fields of a log line, verb first, with numbers as numbers; None
    for a remark or an empty line."""
    line = line.strip()
    if not line or line.startswith("#"):
        return None
    words = line.split()[1:]
    return tuple(int(word) if _is_number(word) else word for word in words)


def _is_number(word):
    return word.lstrip("-").isdigit()
