"""Whether a program's event loop still turns: the window manager's own
question, _NET_WM_PING. The program answers it from the thread that
handles its window's events, so a program busy in an endless loop, or
waiting on itself, stays silent, while one that merely paints slowly, or
shows a menu or a message box, answers."""

import select
import time

from Xlib import X, display as xdisplay
from Xlib.protocol import event


class LivenessProbe:
    """Pings top-level windows over a connection of its own, so that the
    answers, which come back to the root window, mix with no other
    client's events."""

    def __init__(self, display_name):
        self.display = xdisplay.Display(display_name)
        # A window that goes while it is pinged simply gives no answer.
        self.display.set_error_handler(lambda *error: None)
        self.root = self.display.screen().root
        # The answer goes to the root window, for whoever selected the
        # structure or the substructure events there, as the window
        # manager does; which of them depends on the toolkit.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.ping = self.display.intern_atom("_NET_WM_PING")
        self.last_stamp = 0

    def close(self):
        self.display.close()

    def answers(self, window_id, deadline):
        """Pings the window and waits up to deadline seconds for its
        answer."""
        self.last_stamp += 1
        stamp = self.last_stamp
        window = self.display.create_resource_object("window", window_id)
        question = event.ClientMessage(window=window, client_type=self.protocols,
                                       data=(32, [self.ping, stamp, window_id, 0, 0]))
        window.send_event(question, event_mask=X.NoEventMask)
        self.display.flush()
        end = time.monotonic() + deadline
        while True:
            while self.display.pending_events():
                if self._is_answer(self.display.next_event(), stamp):
                    return True
            remaining = end - time.monotonic()
            if remaining <= 0:
                return False
            select.select([self.display.fileno()], [], [], remaining)

    def _is_answer(self, reply, stamp):
        if reply.type != X.ClientMessage or reply.client_type != self.protocols:
            return False
        _, values = reply.data
        return values[0] == self.ping and values[1] == stamp
