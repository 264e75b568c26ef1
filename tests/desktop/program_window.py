"""The program's executable run on a DesktopSession, and its main window as
the window manager and the screen show it."""

import tempfile

from Xlib import X, Xatom
from Xlib.error import BadDrawable, BadWindow

from screen_picture import Rect, grab
from waiting import wait_until


class ProgramUnderTest:
    """Starts the executable in a working folder of its own (it writes
    Quillpad.INI there), or in working_folder, where an earlier run left
    its file, with the session's settings folder. It finds its libraries by
    its own run paths, as when a person starts it. options go to
    subprocess.Popen (stderr=subprocess.PIPE keeps what it reports)."""

    def __init__(self, session, executable, extra_environment=None, working_folder=None, **options):
        self.session = session
        self.display = session.display
        self.working_folder = working_folder or tempfile.mkdtemp(prefix="work-", dir=session.home)
        environment = {"QT_QPA_PLATFORM": "xcb"}
        environment.update(extra_environment or {})
        self.process = session.spawn([executable], extra_environment=environment, cwd=self.working_folder,
                                     env_removed=("LD_LIBRARY_PATH",), **options)
        self.window = None

    @property
    def pid(self):
        return self.process.pid

    def exit_status(self):
        """The status the program ended with; None while it runs."""
        return self.process.poll()

    def wait_for_exit(self, deadline=30):
        """Waits for the program to end and returns its exit status."""
        wait_until(lambda: self.exit_status() is not None, "the program to end", deadline)
        return self.exit_status()

    def wait_for_main_window(self, title):
        """Waits until a window of the program with this title is mapped and
        shown, and returns it."""
        self.window = wait_until(lambda: self._mapped_window_titled(title),
                                 "the program's window %r to be shown" % title)
        return self.window

    def _mapped_window_titled(self, title):
        if self.exit_status() is not None:
            raise AssertionError("the program ended with status %d before its window opened" % self.exit_status())
        for window in self.client_windows():
            if _while_it_exists(lambda: window.get_attributes().map_state == X.IsViewable
                                and self.title_of(window) == title):
                return window
        return None

    def client_windows(self):
        """The top-level windows of this program that the window manager
        manages."""
        root = self.display.screen().root
        listed = root.get_full_property(self._atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        if listed is None:
            return []
        windows = [self.display.create_resource_object("window", number) for number in listed.value]
        return [window for window in windows if _while_it_exists(lambda: self._pid_of(window) == self.pid)]

    def shown_popups(self):
        """The program's popup windows (menus, tool tips) on the screen: the
        windows it shows that the window manager leaves alone."""
        def is_popup(window):
            attributes = window.get_attributes()
            return attributes.override_redirect and attributes.map_state == X.IsViewable \
                and self._pid_of(window) == self.pid

        return [window for window in self.display.screen().root.query_tree().children
                if _while_it_exists(lambda: is_popup(window))]

    def rect_of(self, window):
        """Where a top-level window is on the screen."""
        geometry = window.get_geometry()
        return Rect(geometry.x, geometry.y, geometry.width, geometry.height)

    def _pid_of(self, window):
        pid = window.get_full_property(self._atom("_NET_WM_PID"), Xatom.CARDINAL)
        return pid.value[0] if pid else None

    def title_of(self, window):
        utf8 = window.get_full_property(self._atom("_NET_WM_NAME"), self._atom("UTF8_STRING"))
        if utf8 is not None:
            return utf8.value.decode("utf-8")
        return window.get_wm_name()

    def is_active(self):
        """Whether the window manager has made the main window the active
        one, which gets the keyboard."""
        root = self.display.screen().root
        active = root.get_full_property(self._atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
        return active is not None and active.value[0] == self.window.id

    def wait_until_active(self):
        wait_until(self.is_active, "the main window to become the active window")

    def title(self):
        return self.title_of(self.window)

    def client_rect(self):
        """Where the main window's inside is on the screen."""
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.display.screen().root, 0, 0)
        return Rect(-origin.x, -origin.y, geometry.width, geometry.height)

    def frame(self):
        """The window manager's frame around the main window: the main
        window's ancestor just below the root."""
        root = self.display.screen().root
        window = self.window
        while True:
            parent = window.query_tree().parent
            if parent == root:
                return window
            window = parent

    def frame_rect(self):
        return self.rect_of(self.frame())

    def grab(self, rect=None):
        """What the screen shows of the main window's inside, or of rect."""
        return grab(self.display, rect or self.client_rect())

    def wait_for_steady_picture(self, rect=None, condition=lambda picture: True, what="the picture to settle"):
        """Waits until two grabs in a row show the same picture, which the
        condition accepts, and returns it."""
        previous = [None]

        def steady():
            picture = self.grab(rect)
            settled = picture == previous[0] and condition(picture)
            previous[0] = picture
            return picture if settled else None

        return wait_until(steady, what)

    def ask_for_size(self, width, height):
        """Asks for a new size of the inside as a program or a person's tool
        (xdotool windowsize) does: the window manager decides."""
        self.window.configure(width=width, height=height)
        self.display.sync()

    def _atom(self, name):
        return self.display.intern_atom(name)


def _while_it_exists(question):
    """The answer to a question about a window, or False when the window
    went away while it was asked: menus and tool tips come and go."""
    try:
        return question()
    except (BadWindow, BadDrawable):
        return False
