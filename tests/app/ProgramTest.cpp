/*
 * Starts the demo program as a separate process in a scratch home and checks how it switches the
 * DragFullWindows setting off while it runs and back on when it ends. Each test builds a
 * ProgramHome, starts one or more ProgramProcess instances on it, then stops them normally or
 * kills them. After that it reads three files: the settings file, the note that names the run
 * which switched the setting off, and the INI file the program leaves behind. A note that names a
 * killed or a still-live process decides what a later start does.
 */
#include "tests/support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

using testsupport::ProgramHome;
using testsupport::ProgramProcess;

// The program built beside this test; each program starts in a working
// folder of its own with its own settings folder.
class ProgramTest : public testing::Test {
protected:
  // The program is looked for in the test executable's own folder, so both must be built into one
  // folder.
  static QString Executable() { return QCoreApplication::applicationDirPath() + "/metadraw-demo"; }
  static QString Read(const QString& path) { return ProgramProcess::Read(path); }

  // Each call starts a new process on the same home_, so several copies in one test share one
  // settings file and one note; the tests read those files right after this returns, relying on
  // the start-up work being done once the window shows.
  std::unique_ptr<ProgramProcess> StartProgram() {
    auto program = std::make_unique<ProgramProcess>(home_);
    program->StartAndWaitForTheWindow(Executable());
    return program;
  }

  // Every store replaces the settings file by a new one.
  ino_t SettingsFileNode() const {
    struct stat status {};
    // An inode number tells a replaced file from the old one even when both hold the same text; 0
    // stands for a file that stat cannot reach.
    return stat(QFile::encodeName(home_.SettingsFile()).constData(), &status) == 0 ? status.st_ino : 0;
  }
  // The process that the note of a switched-off setting names; 0 without one.
  qint64 RecordedRun() const {
    // The first ProcessId= line wins; the text after its 10-character prefix is the number, and
    // text that is no number gives 0 from toLongLong.
    for (const QString& line : Read(home_.DragRecordFile()).split('\n')) {
      if (line.startsWith("ProcessId=")) {
        return line.mid(10).toLongLong();
      }
    }
    return 0;
  }
  bool DragSettingIs(int value) const {
    // The raw text is searched, not a parsed value, so the line must read exactly
    // DragFullWindows=0 or DragFullWindows=1.
    return Read(home_.SettingsFile()).contains(QString("DragFullWindows=%1").arg(value));
  }

  ProgramHome home_;
};

TEST_F(ProgramTest, SwitchesFullWindowDragOffWhileItRunsAndLeavesOnlyTheIniBookkeeping) {
  const auto program = StartProgram();
  EXPECT_TRUE(DragSettingIs(0));
  EXPECT_EQ(RecordedRun(), program->Id());
  EXPECT_FALSE(QFile::exists(home_.IniFile()));

  program->TerminateAndWait();
  EXPECT_TRUE(DragSettingIs(1));
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
  // Line ends are turned into \n so the check holds whether the INI file was written with CRLF or
  // LF.
  EXPECT_EQ(Read(home_.IniFile()).replace("\r\n", "\n"), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(ProgramTest, LeavesFullWindowDragAloneWhenItWasOff) {
  home_.WriteSettings("[Desktop]\nDragFullWindows=0\n");
  // The time is taken before the start; an unchanged time after the end shows the program rewrote
  // nothing.
  const QDateTime written = QFileInfo(home_.SettingsFile()).lastModified();
  const auto program = StartProgram();
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
  program->TerminateAndWait();
  EXPECT_EQ(Read(home_.SettingsFile()), "[Desktop]\nDragFullWindows=0\n");
  EXPECT_EQ(QFileInfo(home_.SettingsFile()).lastModified(), written);
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
}

TEST_F(ProgramTest, TheStartAfterAKilledRunSwitchesFullWindowDragOnAgain) {
  const auto killed = StartProgram();
  // Killing skips the program's end, so the setting stays 0 and the note still names the dead
  // process; the next start must take that note as stale.
  killed->KillAndWait();
  EXPECT_TRUE(DragSettingIs(0)) << "nothing of the killed run's end ran";
  EXPECT_EQ(RecordedRun(), killed->Id());

  const auto next = StartProgram();
  EXPECT_TRUE(DragSettingIs(0)) << "found on, so switched off for this run";
  EXPECT_EQ(RecordedRun(), next->Id());
  next->TerminateAndWait();
  EXPECT_TRUE(DragSettingIs(1));
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
}

TEST_F(ProgramTest, OfTwoCopiesTheFirstRestoresFullWindowDragAndTheSecondNeverTouchesIt) {
  const auto first = StartProgram();
  const auto second = StartProgram();
  EXPECT_EQ(RecordedRun(), first->Id()) << "the live first copy's note is left alone";
  EXPECT_TRUE(DragSettingIs(0));

  first->TerminateAndWait();
  EXPECT_TRUE(DragSettingIs(1));
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
  // If the second copy stored the settings anew, the inode would differ from this one even with
  // the same text.
  const ino_t restored = SettingsFileNode();

  second->TerminateAndWait();
  EXPECT_TRUE(DragSettingIs(1));
  EXPECT_EQ(SettingsFileNode(), restored) << "the second copy found the setting off and stored nothing";
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
}

TEST_F(ProgramTest, RunsAndEndsNormallyInAFolderItCannotWriteTo) {
  // The folders the program may write to must be open to whom it runs as.
  QDir home(home_.Path());
  ASSERT_TRUE(home.mkpath("config") && home.mkdir("read-only"));
  // 0755 lets the program pass through home but not write there, 0777 opens the settings folder to
  // it, and 0555 on the working folder refuses any new file in it.
  ASSERT_EQ(chmod(QFile::encodeName(home_.Path()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(home_.ConfigFolder()).constData(), 0777), 0);
  const QString workingFolder = home.filePath("read-only");
  ASSERT_EQ(chmod(QFile::encodeName(workingFolder).constData(), 0555), 0);

  // A message box would hold the program up: with no one to close it, the
  // program would never end by itself.
  ProgramProcess program(home_.ConfigFolder(), workingFolder);
  // Without root's rights the folder permissions bind the program; the capability check below
  // confirms that no effective capability is left to get round them.
  program.RunWithoutRootsRights();
  program.StartAndWaitForTheWindow(Executable());
  EXPECT_TRUE(DragSettingIs(0));
  EXPECT_EQ(program.EffectiveCapabilities(), "0000000000000000") << "permissions hold for the program";
  program.TerminateAndWait();
  EXPECT_TRUE(DragSettingIs(1));
  // Hidden entries are listed too, so a temporary file left by a partial write would also fail the
  // check.
  EXPECT_EQ(QDir(workingFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
      << "no INI file, whole or partial";
}

} // namespace
