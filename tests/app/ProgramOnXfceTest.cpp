/*
 * Runs the built program as a separate process on a private session bus. It checks that the
 * program turns the window manager's full-window drag off for its run and back on at its end. With
 * xfconf's service on the bus, the setting goes through xfconf; with no service, or with one that
 * holds the name but never answers, the program keeps the setting in a settings file in its home.
 * A record file in that home names the run that switched the setting. The fixture gives each test
 * its own bus and its own home.
 */
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ProgramProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::PrivateSessionBus;
using testsupport::ProgramHome;
using testsupport::ProgramProcess;

// The program built beside this test on a desktop session of its own whose
// bus has xfconf's service, as on Xfce: it switches xfwm4's own setting,
// read back through xfconf-query.
class ProgramOnXfceTest : public testing::Test {
protected:
  void SetUp() override {
    // Skipped, not failed, on machines without these tools.
    if (!PrivateSessionBus::HasXfconf()) {
      GTEST_SKIP() << "xfconf's service, xfconf-query or dbus-daemon is not installed (scripts/setup.sh installs them)";
    }
    ASSERT_FALSE(bus_.Address().isEmpty()) << "the private session bus did not start";
  }

  // Every start shares the fixture's home, so the record and settings files carry over from one
  // run to the next.
  std::unique_ptr<ProgramProcess> StartProgram(const PrivateSessionBus& bus) {
    auto program = std::make_unique<ProgramProcess>(home_);
    program->RunOnSessionBus(bus);
    program->StartAndWaitForTheWindow(QCoreApplication::applicationDirPath() + "/metadraw-demo");
    return program;
  }
  std::unique_ptr<ProgramProcess> StartProgram() { return StartProgram(bus_); }

  // The process that the note of a switched-off setting names; 0 without one.
  qint64 RecordedRun() const {
    for (const QString& line : ProgramProcess::Read(home_.DragRecordFile()).split('\n')) {
      if (line.startsWith("ProcessId=")) {
        // 10 is the length of "ProcessId=". The rest of the line is the id, and text that does not
        // parse gives 0.
        return line.mid(10).toLongLong();
      }
    }
    return 0;
  }

  PrivateSessionBus bus_;
  ProgramHome home_;
};

TEST_F(ProgramOnXfceTest, SwitchesXfwm4sFullWindowDragOffWhileItRunsAndOnAgainAtItsEnd) {
  // Box move "true" means full-window drag is off. The test expects "true" while the program runs
  // and "false" after it ends.
  ASSERT_EQ(bus_.BoxMove(), "") << "unset, as xfwm4 leaves it: full-window drag on";
  const auto program = StartProgram();
  EXPECT_EQ(bus_.BoxMove(), "true");
  EXPECT_EQ(RecordedRun(), program->Id());

  program->TerminateAndWait();
  EXPECT_EQ(bus_.BoxMove(), "false");
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
  EXPECT_FALSE(QFile::exists(home_.SettingsFile())) << "no settings file beside xfwm4's setting";
}

TEST_F(ProgramOnXfceTest, TheStartAfterAKilledRunSwitchesXfwm4sFullWindowDragOnAgain) {
  // Starts from box move set off explicitly, which means full-window drag on.
  bus_.SetBoxMove(false);
  const auto killed = StartProgram();
  killed->KillAndWait();
  // The kill leaves the setting and the record as the run left them.
  EXPECT_EQ(bus_.BoxMove(), "true") << "nothing of the killed run's end ran";
  EXPECT_EQ(RecordedRun(), killed->Id());

  const auto next = StartProgram();
  // The record now names the second run, which holds the setting switched.
  EXPECT_EQ(RecordedRun(), next->Id()) << "found on again, so switched off for this run";
  EXPECT_EQ(bus_.BoxMove(), "true");
  next->TerminateAndWait();
  EXPECT_EQ(bus_.BoxMove(), "false");
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
}

TEST_F(ProgramOnXfceTest, LeavesXfwm4sSettingAloneWhenFullWindowDragWasOff) {
  // Full-window drag is already off, so there is nothing to switch and no record is written.
  bus_.SetBoxMove(true);
  const auto program = StartProgram();
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
  program->TerminateAndWait();
  EXPECT_EQ(bus_.BoxMove(), "true");
  EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
  EXPECT_FALSE(QFile::exists(home_.SettingsFile()));
}

TEST_F(ProgramOnXfceTest, KeepsTheSettingInTheFileWhereXfconfsServiceIsMissingOrDoesNotAnswer) {
  // Runs twice: once with no xfconf service and once with a process that owns the service's name
  // but never replies. Both must lead the program to the settings file.
  for (const bool hanging : {false, true}) {
    SCOPED_TRACE(hanging ? "a service that does not answer" : "no service");
    PrivateSessionBus withoutXfconf(PrivateSessionBus::Services::None);
    if (hanging) {
      withoutXfconf.OwnNameWithoutAnswering("org.xfce.Xfconf");
    }
    const auto program = StartProgram(withoutXfconf);
    // The file holds 0 while the program runs and 1 after it ends, and the record is removed at
    // the end.
    EXPECT_TRUE(ProgramProcess::Read(home_.SettingsFile()).contains("DragFullWindows=0"));
    EXPECT_EQ(RecordedRun(), program->Id());
    program->TerminateAndWait();
    EXPECT_TRUE(ProgramProcess::Read(home_.SettingsFile()).contains("DragFullWindows=1"));
    EXPECT_FALSE(QFile::exists(home_.DragRecordFile()));
  }
}

} // namespace
