#include "tests/support/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

namespace testsupport {

QString ProgramProcess::Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void ProgramProcess::WriteSettings(const QString& text) {
  QDir().mkpath(QFileInfo(SettingsFile()).path());
  QFile file(SettingsFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

void ProgramProcess::Start(const QString& executable) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", home_.filePath("config"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.remove("LD_LIBRARY_PATH");
  program_.setProcessEnvironment(environment);
  program_.setWorkingDirectory(home_.path());
  program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program_.start(executable, {});
  ASSERT_TRUE(program_.waitForStarted()) << executable.toStdString();
}

bool ProgramProcess::MainWindowOpen() const { return !MappedFiles().filter("/libmetadraw_canvas.so").isEmpty(); }

QStringList ProgramProcess::MappedFiles() const {
  // A line of the map ends in the mapped file's path when it maps a file.
  QSet<QString> files;
  for (const QString& line : Read(QString("/proc/%1/maps").arg(program_.processId())).split('\n')) {
    const qsizetype path = line.indexOf(" /");
    if (path >= 0) {
      files.insert(line.mid(path + 1));
    }
  }
  return files.values();
}

void ProgramProcess::TerminateAndWait() {
  program_.terminate();
  ASSERT_TRUE(program_.waitForFinished(30000));
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
}

} // namespace testsupport
