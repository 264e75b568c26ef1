#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_control_event_forwarding into
fuzz/corpus/fuzz_control_event_forwarding/.

Each seed is what the drawing control fires while a person uses the demo
window (the events, their dispatch identifiers and parameter types as the
control fires them, and the sample names that the tag read answers with),
written as the steps of ControlEventForwardingFuzzer.cpp and laid out the
way FuzzedDataProvider reads them back (see make_boundary_seeds.py). Run it
again after changing the steps or the lists of the fuzzer.
"""

import pathlib

from make_boundary_seeds import Session

# The lists kNames and kIdentifiers of the fuzzer.
NAMES = ["OnHotSpot", "HitObject", "MouseUp", "MouseDown", "MouseMove",
         "OnHotSpot   ", "onhotspot", " HitObject", "MouseUp\t", ""]
MOUSE_MOVE, MOUSE_UP, MOUSE_DOWN = -606, -607, -605
ON_HOT_SPOT, HIT_OBJECT = 1, 2
IDENTIFIERS = [MOUSE_MOVE, MOUSE_UP, MOUSE_DOWN, ON_HOT_SPOT, HIT_OBJECT, 0]
# The choices of AnswerTagReads, ArbitraryName and ArbitraryParameter.
ANSWER_TEXT = 0
NAME_FROM_LIST = 0
PARAMETER_VALUE = 3
# The kinds of ArbitraryValue that the control's events carry.
VALUE_SHORT, VALUE_LONG = 0, 1
MAX_PARAMETERS = 8

SAMPLES = ["a line", "a rectangle", "a rounded rectangle", "an ellipse", "an arc",
           "a sector", "a chord", "a polyline", "a polygon"]


class Events(Session):
    """A run of events, each step a Fire with an optional tag answer."""

    def __init__(self):
        super().__init__()
        self.tag = None

    def boolean(self, value):
        self.number(1 if value else 0, 0, 255)

    def fire(self, name, identifier, parameters):
        answer, self.tag = self.tag, None
        self.boolean(answer is not None)
        if answer is not None:
            self.number(ANSWER_TEXT, 0, 3)
            self.text(answer)
        self.boolean(True)
        self.number(IDENTIFIERS.index(identifier), 0, len(IDENTIFIERS) - 1)
        self.number(NAME_FROM_LIST, 0, 2)
        self.number(NAMES.index(name), 0, len(NAMES) - 1)
        self.number(len(parameters), 0, MAX_PARAMETERS)
        for kind, value in parameters:
            self.number(PARAMETER_VALUE, 0, 3)
            self.number(kind, 0, 11)
            if kind == VALUE_SHORT:
                self.int16(value)
            else:
                self.int32(value)

    def answer_tag(self, text):
        """The object tag that the next event's tag read gives."""
        self.tag = text

    def mouse(self, name, identifier, button, shift, x, y):
        self.fire(name, identifier, [(VALUE_SHORT, button), (VALUE_SHORT, shift),
                                     (VALUE_LONG, x), (VALUE_LONG, y)])

    def hot_spot(self, number, sample, left):
        self.answer_tag(sample)
        self.fire("OnHotSpot", ON_HOT_SPOT, [(VALUE_LONG, number), (VALUE_LONG, 15),
                                             (VALUE_LONG, 1 if left else 0)])


def hovering_every_sample():
    s = Events()
    for number, sample in enumerate(SAMPLES, start=2):
        s.mouse("MouseMove", MOUSE_MOVE, 0, 0, 100 * number, 250)
        s.hot_spot(number, sample, left=False)
        s.hot_spot(number, sample, left=True)
    return s


def clicking_a_sample():
    s = Events()
    s.hot_spot(3, "a rectangle", left=False)
    s.mouse("MouseDown", MOUSE_DOWN, 1, 0, 225, 250)
    s.fire("HitObject", HIT_OBJECT, [(VALUE_LONG, 3), (VALUE_LONG, 225), (VALUE_LONG, 250)])
    s.mouse("MouseUp", MOUSE_UP, 1, 0, 225, 250)
    return s


def drawing_and_the_right_button():
    s = Events()
    s.mouse("MouseDown", MOUSE_DOWN, 1, 0, 300, 500)
    for step in range(1, 4):
        s.mouse("MouseMove", MOUSE_MOVE, 1, 0, 300 + 50 * step, 500 + 30 * step)
    s.mouse("MouseUp", MOUSE_UP, 1, 0, 450, 590)
    s.mouse("MouseDown", MOUSE_DOWN, 2, 0, 450, 590)
    s.mouse("MouseUp", MOUSE_UP, 2, 1, 450, 590)
    return s


def near_misses():
    s = Events()
    s.hot_spot(4, "a long name for a sample, longer than the field", left=False)
    for name in NAMES[5:]:
        s.fire(name, ON_HOT_SPOT, [(VALUE_LONG, 4), (VALUE_LONG, 15), (VALUE_LONG, 0)])
    s.fire("OnHotSpot", MOUSE_MOVE, [(VALUE_LONG, 4), (VALUE_LONG, 15), (VALUE_LONG, 0)])
    s.fire("OnHotSpot", ON_HOT_SPOT, [(VALUE_LONG, 4), (VALUE_LONG, 15)])
    return s


SEEDS = {
    "hovering_every_sample": hovering_every_sample,
    "clicking_a_sample": clicking_a_sample,
    "drawing_and_the_right_button": drawing_and_the_right_button,
    "near_misses": near_misses,
}


def main():
    folder = pathlib.Path(__file__).resolve().parent / "corpus" / "fuzz_control_event_forwarding"
    folder.mkdir(parents=True, exist_ok=True)
    for name, session in SEEDS.items():
        (folder / name).write_bytes(session().bytes())


if __name__ == "__main__":
    main()
