"""Input through the X server's XTest extension: the server takes it as it
takes a real mouse and keyboard, so the window manager and the program see
exactly what a person's input makes them see."""

from Xlib import X, XK
from Xlib.ext import xtest

LEFT_BUTTON = 1
RIGHT_BUTTON = 3
WHEEL_UP = 4
WHEEL_DOWN = 5


class RealInput:
    def __init__(self, display):
        self.display = display
        if not display.has_extension("XTEST"):
            raise RuntimeError("the X server lacks the XTEST extension")

    def _send(self, event, detail=0, x=0, y=0):
        if event == X.MotionNotify:
            xtest.fake_input(self.display, event, x=x, y=y)
        else:
            xtest.fake_input(self.display, event, detail)
        self.display.sync()

    def move_to(self, x, y):
        self._send(X.MotionNotify, x=int(x), y=int(y))

    def press(self, button=LEFT_BUTTON):
        self._send(X.ButtonPress, button)

    def release(self, button=LEFT_BUTTON):
        self._send(X.ButtonRelease, button)

    def click(self, x, y, button=LEFT_BUTTON):
        self.move_to(x, y)
        self.press(button)
        self.release(button)

    def drag(self, start, end, steps=8, button=LEFT_BUTTON):
        """Presses at start, moves in steps to end and releases there."""
        self.move_to(*start)
        self.press(button)
        for step in range(1, steps + 1):
            self.move_to(start[0] + (end[0] - start[0]) * step / steps,
                         start[1] + (end[1] - start[1]) * step / steps)
        self.release(button)

    def keycode(self, key_name):
        """The key that types the key symbol named as X names it
        ("Tab", "space", "Control_L", "0")."""
        code = self.display.keysym_to_keycode(XK.string_to_keysym(key_name))
        if code == 0:
            raise ValueError("no key types %r" % key_name)
        return code

    def key_down(self, key_name):
        self._send(X.KeyPress, self.keycode(key_name))

    def key_up(self, key_name):
        self._send(X.KeyRelease, self.keycode(key_name))

    def tap(self, key_name, held=()):
        """Types one key with the keys held (e.g. ("Control_L",)) down."""
        for modifier in held:
            self.key_down(modifier)
        self.key_down(key_name)
        self.key_up(key_name)
        for modifier in reversed(held):
            self.key_up(modifier)

    def wheel(self, notches, held=()):
        """Turns the wheel by notches, away from the person when positive."""
        for modifier in held:
            self.key_down(modifier)
        button = WHEEL_UP if notches > 0 else WHEEL_DOWN
        for _ in range(abs(notches)):
            self.press(button)
            self.release(button)
        for modifier in reversed(held):
            self.key_up(modifier)
