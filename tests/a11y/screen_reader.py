"""A screen reader on a DesktopSession's accessibility bus: it reads the
program's accessible tree and hears its events through pyatspi, as Orca
does."""

import importlib
import os

from screen_picture import Rect
from waiting import wait_until

# The events a reader listens for while the tests run.
HEARD_EVENTS = ("object:children-changed", "object:state-changed:focused", "object:property-change:accessible-name",
                "object:text-changed")


class Heard:
    """One event as the reader heard it: its type ("object:text-changed:
    insert"), the bus address of its source, its numbers and its data (an
    accessible, a text)."""

    def __init__(self, event):
        self.type = event.type
        self.source = event.source.path
        self.detail1 = event.detail1
        self.detail2 = event.detail2
        self.data = event.any_data

    def __repr__(self):
        return "%s on %s (%s, %s, %r)" % (self.type, self.source, self.detail1, self.detail2, self.data)


class ScreenReader:
    """Start it before the program, as a reader runs before the programs it
    reads: the program learns from the bus, when it starts, which events
    anyone listens for. Each test process has one: the accessibility
    library keeps the first bus it connects to."""

    def __init__(self, session):
        # The library finds the accessibility bus through the session bus
        # and the display, as in the person's session.
        os.environ.update(session.environment())
        self.pyatspi = importlib.import_module("pyatspi")
        self._main_context = importlib.import_module("gi.repository.GLib").MainContext.default()
        self.heard = []
        self.pyatspi.Registry.registerEventListener(self._hear, *HEARD_EVENTS)

    def _hear(self, event):
        self.heard.append(Heard(event))

    def listen(self):
        """Handles what the bus has delivered so far."""
        while self._main_context.iteration(False):
            pass

    def forget_heard(self):
        self.listen()
        self.heard = []

    def wait_to_hear(self, accepts, what):
        """Waits until an event that accepts(heard) takes has been heard,
        and returns it."""
        def heard_one():
            self.listen()
            return next((heard for heard in self.heard if accepts(heard)), None)

        return wait_until(heard_one, "the reader to hear " + what)

    def application(self, pid):
        """The accessible application of the process, once it is on the
        bus."""
        def found():
            self.listen()
            desktop = self.pyatspi.Registry.getDesktop(0)
            return next((application for application in desktop
                         if application is not None and application.get_process_id() == pid), None)

        return wait_until(found, "the program on the accessibility bus")

    def find(self, root, role, name=None):
        """The first accessible under root, depth first, with the role as a
        reader speaks it ("push button") and the name; None for none."""
        return self.pyatspi.findDescendant(
            root, lambda accessible: accessible.getRoleName() == role and (name is None or accessible.name == name))

    def states(self, accessible):
        """The states as a reader names them ("focusable", "selected")."""
        accessible.clear_cache()
        return {state.value_nick for state in accessible.getState().getStates()}

    def interfaces(self, accessible):
        """The interfaces it offers: "Action", "Text", "Selection"..."""
        return set(self.pyatspi.utils.listInterfaces(accessible))

    def children(self, accessible):
        """The children as the program has them now, not as the library
        kept them."""
        accessible.clear_cache()
        return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]

    def extents(self, accessible):
        """Where the accessible is on the screen."""
        box = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return Rect(box.x, box.y, box.width, box.height)
