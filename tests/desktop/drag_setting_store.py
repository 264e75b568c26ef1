"""The full-window-drag setting of a DesktopSession, where the program keeps
it: xfwm4's box_move through xfconf on the session's own bus, or the
program's settings file in the session's XDG_CONFIG_HOME where there is no
xfconf."""

import configparser
import os
import shutil
import subprocess

XFCONF_QUERY = "xfconf-query"
BOX_MOVE = ("-c", "xfwm4", "-p", "/general/box_move")


class DragSettingStore:
    def __init__(self, session):
        self.session = session
        self.through_xfconf = shutil.which(XFCONF_QUERY) is not None
        self.metadraw_folder = os.path.join(session.folder("config"), "metadraw")

    def where(self):
        return "xfwm4's box_move" if self.through_xfconf else "DragFullWindows in desktop.ini"

    def full_window_drag(self):
        """Whether full-window dragging is on; an unset setting is on, as
        for xfwm4 and the program."""
        if self.through_xfconf:
            answer = self._xfconf_query()
            return answer.returncode != 0 or answer.stdout.strip() != "true"
        settings = self._settings_file()
        return settings.get("Desktop", "DragFullWindows", fallback="1").strip() != "0"

    def set_full_window_drag(self, on):
        if self.through_xfconf:
            self._xfconf_query("-n", "-t", "bool", "-s", "false" if on else "true", check=True)
            return
        os.makedirs(self.metadraw_folder, exist_ok=True)
        with open(self._settings_path(), "w", encoding="utf-8") as file:
            file.write("[Desktop]\nDragFullWindows=%d\n" % (1 if on else 0))

    def note_of_a_run(self):
        """The note that a run switched full-window dragging off, or None
        when there is none."""
        path = os.path.join(self.metadraw_folder, "drag-switched-off.ini")
        return path if os.path.exists(path) else None

    def _xfconf_query(self, *arguments, check=False):
        environment = dict(os.environ)
        environment.update(self.session.environment())
        return subprocess.run([XFCONF_QUERY, *BOX_MOVE, *arguments], env=environment, capture_output=True,
                              text=True, check=check, timeout=30)

    def _settings_path(self):
        return os.path.join(self.metadraw_folder, "desktop.ini")

    def _settings_file(self):
        settings = configparser.ConfigParser(interpolation=None)
        settings.optionxform = str
        settings.read(self._settings_path(), encoding="utf-8")
        return settings
