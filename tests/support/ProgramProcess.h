#pragma once

#include "tests/support/PrivateSessionBus.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A home of its own for the program's runs: the folder it works in and the
// settings folder it keeps the full-window-drag setting in.
class ProgramHome {
public:
  QString Path() const { return home_.path(); }
  QString ConfigFolder() const { return home_.filePath("config"); }
  // The settings file where the program keeps the full-window-drag setting.
  QString SettingsFile() const { return home_.filePath("config/metadraw/desktop.ini"); }
  // The note a run leaves while it has the setting switched off.
  QString DragRecordFile() const { return home_.filePath("config/metadraw/drag-switched-off.ini"); }
  QString IniFile() const { return home_.filePath("Quillpad.INI"); }
  void WriteSettings(const QString& text) const;

private:
  QTemporaryDir home_;
};

// The program's executable run as a person starts it, with no display, in
// the working folder and with the settings folder given, and with no
// session bus unless one is given. It finds its libraries through its own
// run paths alone. A program still running at the end is killed.
class ProgramProcess {
public:
  ProgramProcess(const QString& configFolder, const QString& workingFolder);
  explicit ProgramProcess(const ProgramHome& home) : ProgramProcess(home.ConfigFolder(), home.Path()) {}
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // The program runs on the bus given, as on a desktop whose session bus
  // has the bus's services.
  void RunOnSessionBus(const PrivateSessionBus& bus);
  // When the tests run as root, whom no file permission stops, the program
  // runs without root's rights, so that permissions hold for it as for
  // anyone.
  void RunWithoutRootsRights();

  // Fails the test when the executable does not start.
  void Start(const QString& executable);
  // Fails the test when the main window does not open.
  void StartAndWaitForTheWindow(const QString& executable);
  // The main window is open once the drawing control has been loaded into
  // the process, which the main window starts as it is made, after the
  // signals are taken over and full-window dragging is switched.
  bool MainWindowOpen() const;
  // Every file mapped into the running process: its executable and each
  // library it loaded.
  QStringList MappedFiles() const;
  // The process id, also after the process has ended.
  qint64 Id() const { return id_; }
  // The rights the running program holds beyond its user's, as the system
  // lists them; all zeros for none.
  QString EffectiveCapabilities() const;

  // Ends the program as the system ends it at shutdown, with SIGTERM, and
  // waits; fails the test unless it ends normally with status 0.
  void TerminateAndWait();
  // Ends the program abnormally: nothing of its own shutdown runs.
  void KillAndWait();

  // The text of a file, or an empty text when there is none.
  static QString Read(const QString& path);

private:
  QProcess program_;
  qint64 id_ = 0;
};

} // namespace testsupport
