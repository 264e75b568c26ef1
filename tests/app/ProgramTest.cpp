#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <grp.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kStartTimeoutMs = 30000;
// Whom the program runs as, when it cannot run as root without root's
// rights, in a folder it may not write to.
constexpr uid_t kUnprivilegedUser = 65534;

// In the child process before it starts the program: when the tests run as
// root, whom no file permission stops, the program runs without root's
// rights, so that permissions hold for it as for anyone. It stays root
// without them where it may (every file of the build stays within reach),
// else it becomes the unprivileged user.
void GiveUpRootsRights() {
  if (geteuid() != 0) {
    return;
  }
  if (prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) == 0) {
    return;
  }
  if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 || setuid(kUnprivilegedUser) != 0) {
    _exit(127);
  }
}

QString Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The program itself, as a separate process with no display.
class Program {
public:
  Program(const QString& configFolder, const QString& workingFolder, bool unprivileged = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", configFolder);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(workingFolder);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (unprivileged) {
      process_.setChildProcessModifier(GiveUpRootsRights);
    }
  }
  ~Program() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  void Start() {
    process_.start(QCoreApplication::applicationDirPath() + "/metadraw-demo", {});
    ASSERT_TRUE(process_.waitForStarted());
    id_ = process_.processId();
  }

  // The process id, also after the process has ended.
  qint64 Id() const { return id_; }

  // The rights the running program holds beyond its user's, as the system
  // lists them; all zeros for none.
  QString EffectiveCapabilities() const {
    for (const QString& line : Read(QString("/proc/%1/status").arg(id_)).split('\n')) {
      if (line.startsWith("CapEff:")) {
        return line.mid(7).trimmed();
      }
    }
    return {};
  }

  // The main window is open once the drawing control has been loaded into
  // the process, which Initialise does after the signals are taken over.
  bool MainWindowOpen() const {
    return Read(QString("/proc/%1/maps").arg(process_.processId())).contains("libmetadraw_canvas.so");
  }
  void StartAndWaitForTheWindow() {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return MainWindowOpen(); }, kStartTimeoutMs));
  }

  // Asks the program to stop, as a session ending does, and expects a
  // normal end.
  void TerminateAndWait() {
    process_.terminate();
    ASSERT_TRUE(process_.waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0);
  }
  // Ends the program abnormally: nothing of its own shutdown runs.
  void KillAndWait() {
    process_.kill();
    ASSERT_TRUE(process_.waitForFinished(kStartTimeoutMs));
  }

private:
  QProcess process_;
  qint64 id_ = 0;
};

// Each program starts in a working folder of its own with its own settings
// folder.
class ProgramTest : public testing::Test {
protected:
  QString ConfigFolder() const { return home_.filePath("config"); }
  QString SettingsFile() const { return home_.filePath("config/metadraw/desktop.ini"); }
  QString DragRecordFile() const { return home_.filePath("config/metadraw/drag-switched-off.ini"); }
  QString IniFile() const { return home_.filePath("Quillpad.INI"); }

  std::unique_ptr<Program> NewProgram() { return std::make_unique<Program>(ConfigFolder(), home_.path()); }

  void WriteSettings(const QString& text) {
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  // Every store replaces the settings file by a new one.
  ino_t SettingsFileNode() const {
    struct stat status {};
    return stat(QFile::encodeName(SettingsFile()).constData(), &status) == 0 ? status.st_ino : 0;
  }
  // The process that the note of a switched-off setting names; 0 without one.
  qint64 RecordedRun() const {
    for (const QString& line : Read(DragRecordFile()).split('\n')) {
      if (line.startsWith("ProcessId=")) {
        return line.mid(10).toLongLong();
      }
    }
    return 0;
  }

  QTemporaryDir home_;
};

TEST_F(ProgramTest, SwitchesFullWindowDragOffWhileItRunsAndLeavesOnlyTheIniBookkeeping) {
  const auto program = NewProgram();
  program->StartAndWaitForTheWindow();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=0"));
  EXPECT_EQ(RecordedRun(), program->Id());
  EXPECT_FALSE(QFile::exists(IniFile()));

  program->TerminateAndWait();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=1"));
  EXPECT_FALSE(QFile::exists(DragRecordFile()));
  EXPECT_EQ(Read(IniFile()).replace("\r\n", "\n"), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(ProgramTest, LeavesFullWindowDragAloneWhenItWasOff) {
  WriteSettings("[Desktop]\nDragFullWindows=0\n");
  const QDateTime written = QFileInfo(SettingsFile()).lastModified();
  const auto program = NewProgram();
  program->StartAndWaitForTheWindow();
  EXPECT_FALSE(QFile::exists(DragRecordFile()));
  program->TerminateAndWait();
  EXPECT_EQ(Read(SettingsFile()), "[Desktop]\nDragFullWindows=0\n");
  EXPECT_EQ(QFileInfo(SettingsFile()).lastModified(), written);
  EXPECT_FALSE(QFile::exists(DragRecordFile()));
}

TEST_F(ProgramTest, TheStartAfterAKilledRunSwitchesFullWindowDragOnAgain) {
  const auto killed = NewProgram();
  killed->StartAndWaitForTheWindow();
  killed->KillAndWait();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=0")) << "nothing of the killed run's end ran";
  EXPECT_EQ(RecordedRun(), killed->Id());

  const auto next = NewProgram();
  next->StartAndWaitForTheWindow();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=0")) << "found on, so switched off for this run";
  EXPECT_EQ(RecordedRun(), next->Id());
  next->TerminateAndWait();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=1"));
  EXPECT_FALSE(QFile::exists(DragRecordFile()));
}

TEST_F(ProgramTest, OfTwoCopiesTheFirstRestoresFullWindowDragAndTheSecondNeverTouchesIt) {
  const auto first = NewProgram();
  first->StartAndWaitForTheWindow();
  const auto second = NewProgram();
  second->StartAndWaitForTheWindow();
  EXPECT_EQ(RecordedRun(), first->Id()) << "the live first copy's note is left alone";
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=0"));

  first->TerminateAndWait();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=1"));
  EXPECT_FALSE(QFile::exists(DragRecordFile()));
  const ino_t restored = SettingsFileNode();

  second->TerminateAndWait();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=1"));
  EXPECT_EQ(SettingsFileNode(), restored) << "the second copy found the setting off and stored nothing";
  EXPECT_FALSE(QFile::exists(DragRecordFile()));
}

TEST_F(ProgramTest, RunsAndEndsNormallyInAFolderItCannotWriteTo) {
  // The folders the program may write to must be open to whom it runs as.
  QDir home(home_.path());
  ASSERT_TRUE(home.mkpath("config") && home.mkdir("read-only"));
  ASSERT_EQ(chmod(QFile::encodeName(home_.path()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(ConfigFolder()).constData(), 0777), 0);
  const QString workingFolder = home.filePath("read-only");
  ASSERT_EQ(chmod(QFile::encodeName(workingFolder).constData(), 0555), 0);

  // A message box would hold the program up: with no one to close it, the
  // program would never end by itself.
  Program program(ConfigFolder(), workingFolder, true);
  program.StartAndWaitForTheWindow();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=0"));
  EXPECT_EQ(program.EffectiveCapabilities(), "0000000000000000") << "permissions hold for the program";
  program.TerminateAndWait();
  EXPECT_TRUE(Read(SettingsFile()).contains("DragFullWindows=1"));
  EXPECT_EQ(QDir(workingFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
      << "no INI file, whole or partial";
}

} // namespace
