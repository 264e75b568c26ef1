#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_boundary into fuzz/corpus/fuzz_boundary/.

fuzz_boundary reads its input through libFuzzer's FuzzedDataProvider, which
takes texts from the front of the input and numbers from its back. Each seed
here is a short session of real traffic through the container, written as
the steps of BoundaryFuzzer.cpp's Run loop and laid out the way
FuzzedDataProvider reads it back. Run it again after changing the steps of
the fuzzer.
"""

import pathlib

# The steps of Boundary::Run, by the number the fuzzer draws for them.
GET, SET, CALL, ANSWER, FIRE, WRITES, OBJECT = range(7)
# The kinds of ArbitrarySetValue and ArbitraryValue that the seeds use.
SET_LONG, SET_ULONG, SET_STRING, SET_CSTRING, SET_TEXT = range(5)
VALUE_LONG, VALUE_TEXT, VALUE_BOOL = 1, 4, 5


class Session:
    """An input under construction: texts go to the front, numbers to the
    back in the order they are read, which is from the end backwards."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()

    def text(self, text):
        # A backslash is doubled; a backslash before any other character
        # ends the text.
        self.front += text.encode().replace(b"\\", b"\\\\") + b"\\\n"

    def number(self, value, minimum, maximum):
        span = maximum - minimum
        width = max(1, (span.bit_length() + 7) // 8)
        offset = (value - minimum) % (span + 1)
        # The byte read first is the most significant.
        self.back += offset.to_bytes(width, "big")

    def int16(self, value):
        self.number(value, -(1 << 15), (1 << 15) - 1)

    def int32(self, value):
        self.number(value, -(1 << 31), (1 << 31) - 1)

    def step(self, kind):
        self.number(kind, 0, 6)

    def get(self, expression):
        self.step(GET)
        self.text(expression)

    def call(self, expression):
        self.step(CALL)
        self.text(expression)

    def set_long(self, expression, value):
        self.step(SET)
        self.text(expression)
        self.number(SET_LONG, 0, 4)
        self.int32(value)

    def set_string(self, expression, value, length):
        self.step(SET)
        self.text(expression)
        self.number(SET_STRING, 0, 4)
        self.text(value)
        self.number(length, 0, 256)

    def set_cstring(self, expression, value, length):
        self.step(SET)
        self.text(expression)
        self.number(SET_CSTRING, 0, 4)
        self.text(value)
        self.number(length, 0, 256)

    def set_text(self, expression, value):
        self.step(SET)
        self.text(expression)
        self.number(SET_TEXT, 0, 4)
        self.text(value)

    def value(self, kind, value):
        self.number(kind, 0, 11)
        if kind == VALUE_LONG:
            self.int32(value)
        elif kind == VALUE_TEXT:
            self.text(value)
        elif kind == VALUE_BOOL:
            self.int16(-1 if value else 0)

    def answer(self, kind, value):
        """Makes the member M answer with the value from now on."""
        self.step(ANSWER)
        self.value(kind, value)

    def fire(self, event, parameters):
        self.step(FIRE)
        self.number(len(parameters), 0, 5)
        for kind, value in parameters:
            self.value(kind, value)
        self.int32(event)

    def writes(self, rest):
        """Gets Writes(&l,&t,&s, rest)."""
        self.step(WRITES)
        self.text(rest)

    def object_round_trip(self, from_result, argument, release):
        self.step(OBJECT)
        self.number(1 if from_result else 0, 0, 255)
        self.text(argument)
        self.number(1 if release else 0, 0, 255)

    def bytes(self):
        return bytes(self.front + self.back[::-1])


def wrapper_connects():
    s = Session()
    s.set_text("31942", "Fuzz.Recording")
    s.set_text("31954", "1")
    s.get("31989")
    s.get("31915")
    s.get("BackColor")
    s.get("ClientToLogicX(120)")
    s.get('ObjTags("x")')
    return s


def wrapper_writes():
    s = Session()
    s.set_long("FillColor", 0x0000FF)
    s.set_long("ObjMove", 14)
    s.set_string("Text", "Click to paint a rectangle", 128)
    s.set_text("FontName", "Arial")
    s.set_text('ObjTags("x")', "a rectangle")
    s.set_text("ClipLeft", "1.5")
    s.set_long("LinkWidth(3)", 120)
    s.set_cstring("31950", "`1", 64)
    return s


def wrapper_calls():
    s = Session()
    s.call("AddObject(2,190,100,260,400)")
    s.call("RotateObjects(1,2,45.5,0)")
    s.call('SavePicture("picture.png",0,14)')
    s.call("LoadPicture(12345)")
    s.call("Refresh")
    s.get("SetBounds(100,800,900,980,0)")
    s.get("GetBounds(&left,&top,&right,&bottom,0)")
    return s


def results_and_failures():
    s = Session()
    s.answer(VALUE_TEXT, "12,5")
    s.get("M")
    s.answer(VALUE_TEXT, "1e3")
    s.get("M(007)")
    s.answer(VALUE_LONG, -2147483648)
    s.get("M")
    s.get("Fail(1)")
    s.get("Raise")
    s.set_long("Raise", 1)
    s.get("BackColor(")
    s.get("M(1 2)")
    s.call("31951")
    s.get("BackColor")
    return s


def by_reference():
    s = Session()
    s.writes("&b)")
    s.writes("&r)")
    s.get('M(&l,&t,&unbound,"text",-,2147483648)')
    s.get("Writes(&l,&t,&s,&b)")
    return s


def object_references():
    s = Session()
    s.object_round_trip(True, "1", False)
    s.object_round_trip(False, "`0", True)
    s.get("31989")
    s.set_cstring("31950", "`987654321", 64)
    return s


def events():
    s = Session()
    # OnHotSpot as the drawing control fires it: object, flags, entered.
    s.fire(1, [(VALUE_LONG, 3), (VALUE_LONG, 15), (VALUE_LONG, 0)])
    # MouseUp: button, shift, x, y.
    s.fire(-607, [(VALUE_LONG, 2), (VALUE_LONG, 0), (VALUE_LONG, 150), (VALUE_LONG, 500)])
    s.fire(7, [(VALUE_TEXT, "héllo"), (VALUE_BOOL, True), (VALUE_BOOL, False)])
    s.call("Fire")
    return s


def short_way_edges():
    """Where the boundary's short ways end: results read as a LONG at nine
    and ten digits, with a sign, a fraction or an exponent after nine
    digits, blanks and overflow; typed numbers set at the ends of their
    range; member names that the stored-value control nearly knows."""
    s = Session()
    for result in ("123456789", "1234567890", "-123456789", "-1234567890",
                   "123456789.9", "123456789e1", "123456789,9", "  123456789  ",
                   "2147483648", "-2147483649", "99999999999", "+123456789"):
        s.answer(VALUE_TEXT, result)
        s.get("M")
    s.set_long("M", -2147483648)
    s.set_long("M", 2147483647)
    s.step(SET)
    s.text("M")
    s.number(SET_ULONG, 0, 4)
    s.number(4294967295, 0, 4294967295)
    s.set_text("M", "2147483648")
    for name in ("FillColor", "FillColo", "FillColorX", "fillcolor", "ClientToLogicX(1)", "ClientToLogic"):
        s.get(name)
    return s


SEEDS = {
    "wrapper_connects": wrapper_connects,
    "wrapper_writes": wrapper_writes,
    "wrapper_calls": wrapper_calls,
    "results_and_failures": results_and_failures,
    "by_reference": by_reference,
    "object_references": object_references,
    "events": events,
    "short_way_edges": short_way_edges,
}


def main():
    folder = pathlib.Path(__file__).resolve().parent / "corpus" / "fuzz_boundary"
    folder.mkdir(parents=True, exist_ok=True)
    for name, session in SEEDS.items():
        (folder / name).write_bytes(session().bytes())


if __name__ == "__main__":
    main()
