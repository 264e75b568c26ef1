/*
 * Runs the program under test as a child process with its own settings folder, an offscreen
 * display and an unreachable session bus, and inspects it through /proc by the id saved at start.
 * RunOnSessionBus and RunWithoutRootsRights must come before Start, since both take effect only
 * when the process starts. The id is kept after exit, so /proc reads then give empty results.
 */
#include "tests/support/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <grp.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kTimeoutMs = 30000;
// Whom the program runs as when it cannot run as root without root's
// rights.
constexpr uid_t kUnprivilegedUser = 65534;

// In the child process before it starts the program. It stays root without
// root's rights where it may (every file of the build stays within reach),
// else it becomes the unprivileged user.
void GiveUpRootsRights() {
  if (geteuid() != 0) {
    return;
  }
  // With these bits a root user gains no capabilities at exec, and the lock keeps the program from
  // clearing them; if prctl fails, the child changes user instead.
  if (prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) == 0) {
    return;
  }
  // Groups, then group, then user: once the user changes the others can no longer be set. A
  // failure ends the child with 127 before the program runs.
  if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 || setuid(kUnprivilegedUser) != 0) {
    _exit(127);
  }
}

} // namespace

void ProgramHome::WriteSettings(const QString& text) const {
  // QFile creates no missing folders.
  QDir().mkpath(QFileInfo(SettingsFile()).path());
  QFile file(SettingsFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

ProgramProcess::ProgramProcess(const QString& configFolder, const QString& workingFolder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", configFolder);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);
  // The program must find its libraries through its own run paths.
  environment.remove("LD_LIBRARY_PATH");
  program_.setProcessEnvironment(environment);
  program_.setWorkingDirectory(workingFolder);
  program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ProgramProcess::~ProgramProcess() {
  if (program_.state() != QProcess::NotRunning) {
    program_.kill();
    program_.waitForFinished();
  }
}

void ProgramProcess::RunOnSessionBus(const PrivateSessionBus& bus) {
  // Starts from the environment already set, so only the bus address changes.
  program_.setProcessEnvironment(bus.Environment(program_.processEnvironment()));
}

// The modifier runs in the child between fork and exec.
void ProgramProcess::RunWithoutRootsRights() { program_.setChildProcessModifier(GiveUpRootsRights); }

QString ProgramProcess::Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void ProgramProcess::Start(const QString& executable) {
  program_.start(executable, {});
  ASSERT_TRUE(program_.waitForStarted()) << executable.toStdString();
  id_ = program_.processId();
}

void ProgramProcess::StartAndWaitForTheWindow(const QString& executable) {
  ASSERT_NO_FATAL_FAILURE(Start(executable));
  ASSERT_TRUE(QTest::qWaitFor([&] { return MainWindowOpen(); }, kTimeoutMs));
}

bool ProgramProcess::MainWindowOpen() const { return !MappedFiles().filter("/libmetadraw_canvas.so").isEmpty(); }

QStringList ProgramProcess::MappedFiles() const {
  // A line of the map ends in the mapped file's path when it maps a file.
  QSet<QString> files;
  for (const QString& line : Read(QString("/proc/%1/maps").arg(id_)).split('\n')) {
    // In "7f00-7f10 r-xp 0 08:01 42 /usr/lib/libx.so" the path starts after the space before "/";
    // regions such as [heap] have none and are skipped.
    const qsizetype path = line.indexOf(" /");
    if (path >= 0) {
      // The set drops the repeats of a file mapped in several regions.
      files.insert(line.mid(path + 1));
    }
  }
  return files.values();
}

QString ProgramProcess::EffectiveCapabilities() const {
  for (const QString& line : Read(QString("/proc/%1/status").arg(id_)).split('\n')) {
    if (line.startsWith("CapEff:")) {
      // 7 is the length of "CapEff:".
      return line.mid(7).trimmed();
    }
  }
  return {};
}

void ProgramProcess::TerminateAndWait() {
  program_.terminate();
  ASSERT_TRUE(program_.waitForFinished(kTimeoutMs));
  // Exit status 0 after SIGTERM means the program handled the signal and ended itself.
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
}

void ProgramProcess::KillAndWait() {
  program_.kill();
  ASSERT_TRUE(program_.waitForFinished(kTimeoutMs));
}

} // namespace testsupport
