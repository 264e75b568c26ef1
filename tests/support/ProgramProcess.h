#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// The program's executable run as a person starts it, in a working folder
// of its own, with a settings folder of its own and no display. It finds
// its libraries through its own run paths alone.
class ProgramProcess {
public:
  // The settings file where the program keeps the full-window-drag setting.
  QString SettingsFile() const { return home_.filePath("config/metadraw/desktop.ini"); }
  QString IniFile() const { return home_.filePath("Quillpad.INI"); }
  void WriteSettings(const QString& text);

  // Fails the test when the executable does not start.
  void Start(const QString& executable);
  // The main window is open once the drawing control has been loaded into
  // the process, which the window's start does after the signals are
  // taken over.
  bool MainWindowOpen() const;
  // Every file mapped into the running process: its executable and each
  // library it loaded.
  QStringList MappedFiles() const;
  // Ends the program as the system ends it at shutdown, with SIGTERM, and
  // waits; fails the test unless it ends normally with status 0.
  void TerminateAndWait();

  // The text of a file, or an empty text when there is none.
  static QString Read(const QString& path);

private:
  QTemporaryDir home_;
  QProcess program_;
};

} // namespace testsupport
