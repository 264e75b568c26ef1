"""A private desktop for the program: an X server of its own (Xvfb), a
D-Bus session bus of its own and the xfwm4 window manager on both; when
asked, the accessibility bus with its registry, switched on as a running
screen reader switches it on.

Everything it starts writes into one temporary home folder, so that no run
reads or changes the settings of the person or of another run, and nothing
outlives stop().
"""

import os
import shutil
import subprocess
import tempfile

from Xlib import display as xdisplay

from waiting import wait_until

# What a desktop needs; a machine without one of them cannot run these tests.
REQUIRED_PROGRAMS = ("Xvfb", "dbus-daemon", "xfwm4")
# What the accessibility bus needs on top: Debian's at-spi2-core keeps its
# programs out of the PATH, and dbus-send asks the buses.
ACCESSIBILITY_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ACCESSIBILITY_REGISTRY = "/usr/libexec/at-spi2-registryd"


def missing_programs(accessibility=False):
    """The programs a desktop needs that this machine lacks."""
    names = REQUIRED_PROGRAMS + (("dbus-send",) if accessibility else ())
    missing = [name for name in names if shutil.which(name) is None]
    if accessibility:
        missing += [path for path in (ACCESSIBILITY_BUS_LAUNCHER, ACCESSIBILITY_REGISTRY)
                    if not os.access(path, os.X_OK)]
    return missing


def _read_line_from(descriptor):
    """Reads one line that a child writes into the pipe's other end."""
    text = b""
    while not text.endswith(b"\n"):
        chunk = os.read(descriptor, 256)
        if not chunk:
            break
        text += chunk
    os.close(descriptor)
    return text.decode().strip()


class DesktopSession:
    """Xvfb, a session bus and xfwm4, and with accessibility=True the
    accessibility bus, its registry and the session's word that a screen
    reader runs. Use as a context manager or call start() and stop().
    environment() is what a program started on this desktop needs on top of
    its own environment."""

    def __init__(self, width=1280, height=1024, dpi=96, accessibility=False):
        self.width = width
        self.height = height
        self.dpi = dpi
        self.accessibility = accessibility
        self.home = None
        self.display_name = None
        self.bus_address = None
        self.accessibility_bus_address = None
        self.display = None
        self._processes = []

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exception):
        self.stop()

    def start(self):
        self.home = tempfile.mkdtemp(prefix="metadraw-desktop-")
        for folder in ("config", "cache", "data", "runtime"):
            os.mkdir(self.folder(folder), 0o700)
        try:
            self._start_x_server()
            self._start_session_bus()
            if self.accessibility:
                self._start_accessibility_bus()
            self._start_window_manager()
        except BaseException:
            self.stop()
            raise

    def stop(self):
        """Ends what start() started, newest first, and removes the home."""
        if self.display is not None:
            self.display.close()
            self.display = None
        for process in reversed(self._processes):
            _end(process)
        self._processes = []
        if self.home is not None:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    def folder(self, name):
        return os.path.join(self.home, name)

    def environment(self):
        """The variables that put a program onto this desktop, with its
        settings, caches and runtime files in the session's home."""
        environment = self._home_environment()
        environment.update({"DBUS_SESSION_BUS_ADDRESS": self.bus_address, "XDG_CURRENT_DESKTOP": "XFCE"})
        return environment

    def _home_environment(self):
        return {
            "DISPLAY": self.display_name,
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.folder("config"),
            "XDG_CACHE_HOME": self.folder("cache"),
            "XDG_DATA_HOME": self.folder("data"),
            "XDG_RUNTIME_DIR": self.folder("runtime"),
        }

    def spawn(self, arguments, extra_environment=None, env_removed=(), **options):
        """Starts a program on this desktop, with the variables of
        env_removed taken out of its environment; stop() ends it."""
        environment = dict(os.environ)
        environment.update(self.environment())
        environment.update(extra_environment or {})
        for name in env_removed:
            environment.pop(name, None)
        process = subprocess.Popen(arguments, env=environment, **options)
        self._processes.append(process)
        return process

    def _start_x_server(self):
        # Xvfb picks a free display itself and names it on the pipe.
        reader, writer = os.pipe()
        screen = "%dx%dx24" % (self.width, self.height)
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", screen, "-dpi", str(self.dpi),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._processes.append(process)
        os.close(writer)
        number = _read_line_from(reader)
        if not number:
            raise RuntimeError("Xvfb did not start (exit status %s)" % process.poll())
        self.display_name = ":" + number
        self.display = xdisplay.Display(self.display_name)

    def _start_session_bus(self):
        # Services that the bus starts on demand (xfconfd for xfwm4, the
        # accessibility bus) inherit its environment, so their settings
        # land in the session's home too.
        reader, writer = os.pipe()
        environment = dict(os.environ)
        environment.update(self._home_environment())
        process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=%d" % writer],
            pass_fds=(writer,), env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._processes.append(process)
        os.close(writer)
        self.bus_address = _read_line_from(reader)
        if not self.bus_address:
            raise RuntimeError("the session bus did not start (exit status %s)" % process.poll())

    def _start_accessibility_bus(self):
        # As on a desktop with a screen reader: the launcher owns org.a11y.Bus
        # on the session bus and runs the accessibility bus, the registry
        # joins that bus and relays which events listeners want, and the
        # reader's ScreenReaderEnabled tells toolkits to come onto the bus.
        self.spawn([ACCESSIBILITY_BUS_LAUNCHER, "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.accessibility_bus_address = wait_until(self._accessibility_bus_address,
                                                    what="the accessibility bus to start")
        self.spawn([ACCESSIBILITY_REGISTRY], extra_environment={"AT_SPI_BUS_ADDRESS": self.accessibility_bus_address},
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self._registry_running, what="the accessibility registry to start")
        self._session_bus_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                               "string:org.a11y.Status", "string:ScreenReaderEnabled", "variant:boolean:true")

    def _accessibility_bus_address(self):
        # Asking org.a11y.Bus before the launcher owns it would have the
        # session bus start a launcher of its own.
        if not _name_has_owner("--bus=" + self.bus_address, "org.a11y.Bus"):
            return None
        return self._session_bus_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress").stdout.strip()

    def _registry_running(self):
        return _name_has_owner("--bus=" + self.accessibility_bus_address, "org.a11y.atspi.Registry")

    def _session_bus_call(self, destination, path, method, *arguments, check=True):
        return _bus_call("--bus=" + self.bus_address, destination, path, method, *arguments, check=check)

    def _start_window_manager(self):
        # Its own accessibility is none of the tests' business; without it
        # the bus starts no accessibility bus until a program asks for one.
        self.spawn(["xfwm4", "--compositor=off", "--sm-client-disable"], extra_environment={"NO_AT_BRIDGE": "1"},
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self._window_manager_running, what="xfwm4 manages the screen")

    def _window_manager_running(self):
        # A window manager that has taken over the screen owns WM_S0 and
        # names its check window on the root window.
        screen_selection = self.display.intern_atom("WM_S0")
        check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        root = self.display.screen().root
        return (self.display.get_selection_owner(screen_selection) != 0
                and root.get_full_property(check, 0) is not None)


def _bus_call(bus, destination, path, method, *arguments, check=True):
    """Calls a method on a bus with dbus-send and returns its answer."""
    return subprocess.run(["dbus-send", bus, "--print-reply=literal", "--dest=" + destination, path, method]
                          + list(arguments), capture_output=True, text=True, check=check)


def _name_has_owner(bus, name):
    answer = _bus_call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                       "string:" + name)
    return answer.stdout.split()[-1:] == ["true"]


def _end(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
