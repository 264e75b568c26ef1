"""Waiting for a condition on the desktop, with a deadline: the program
and the X server work at their own pace, so the tests never wait for a
fixed time."""

import time

# Generous, as the tests share the machine with builds and other tests.
DEFAULT_DEADLINE_SECONDS = 30
POLL_SECONDS = 0.05


class ConditionNotMet(AssertionError):
    pass


def wait_until(condition, what, deadline=DEFAULT_DEADLINE_SECONDS):
    """Polls condition until it returns a true value, which it returns;
    fails, naming what was awaited, when the deadline passes first."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise ConditionNotMet("waited %g s in vain for %s" % (deadline, what))
        time.sleep(POLL_SECONDS)
