/*
 * Tests the note that records which process run switched full-window dragging off, and the restore
 * that switches the setting back on once that run has ended. Each test works in a temporary
 * settings folder from the fixture. Notes name runs of this process or of a child that waits until
 * it is killed, so a test can produce either a live run or an ended one. Restore must act only on
 * a readable note naming a gone run in this pid namespace, remove the note once the setting is
 * stored, and keep it otherwise.
 */
#include "platform/system/DragSettingRecord.h"

#include "TemporarySettingsFolder.h"
#include "WaitingChild.h"
#include "platform/system/SystemParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sys {
namespace {

using testsupport::WaitingChild;

class DragSettingRecordTest : public TemporarySettingsFolder {
protected:
  // A run in a child that has ended, as the note of that run names it.
  static ProcessIdentity EndedRun() {
    // The identity is taken while the child still runs and the child is then killed, so the
    // identity names a run that has ended.
    WaitingChild child;
    const ProcessIdentity run = *ProcessIdentity::OfRunning(child.Id());
    child.Kill();
    return run;
  }
  // The state that a run which switched the setting off leaves when it ends
  // abnormally: the setting stored off and the run's note beside it.
  static void LeftBy(const ProcessIdentity& run) {
    // Passing 0 switches dragging off, and SPIF_UPDATEINIFILE stores that in the settings file as
    // the run would have.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE));
    Store(DragSettingRecord::Path(), RecordText(run));
  }
};

TEST_F(DragSettingRecordTest, NotesThisRunBesideTheSettingAndRemovesOnlyItsOwnNote) {
  EXPECT_EQ(DragSettingRecord::Path(), SystemSettingsPath().parent_path() / "drag-switched-off.ini");
  EXPECT_FALSE(DragSettingRecord::Read());

  ASSERT_TRUE(DragSettingRecord::WriteForThisProcess());
  EXPECT_EQ(DragSettingRecord::Read(), ProcessIdentity::Current());
  EXPECT_EQ(TextOf(DragSettingRecord::Path()), RecordText(*ProcessIdentity::Current()));
  DragSettingRecord::RemoveForThisProcess();
  EXPECT_FALSE(std::filesystem::exists(DragSettingRecord::Path()));

  // A live child's note must survive this process removing its own.
  WaitingChild other;
  const ProcessIdentity otherRun = *ProcessIdentity::OfRunning(other.Id());
  Store(DragSettingRecord::Path(), RecordText(otherRun));
  DragSettingRecord::RemoveForThisProcess();
  EXPECT_EQ(DragSettingRecord::Read(), otherRun) << "another run's note stays";
}

TEST_F(DragSettingRecordTest, ARunThatHasGoneGetsTheSettingSwitchedOnOnItsBehalf) {
  std::vector<std::uint32_t> announced;
  // Collects every system parameter change announced while the test runs.
  SystemParameterListener listener([&](std::uint32_t action) { announced.push_back(action); });
  WaitingChild child;
  const ProcessIdentity run = *ProcessIdentity::OfRunning(child.Id());
  LeftBy(run);
  // The child is killed only after the note is written, like a run that crashed while the setting
  // was off.
  child.Kill();

  EXPECT_TRUE(DragSettingRecord::RestoreAfterEndedRun());
  EXPECT_EQ(DragFullWindows(), 1);
  EXPECT_EQ(StoredText(), "[Desktop]\nDragFullWindows=1\n");
  EXPECT_EQ(announced, std::vector<std::uint32_t>{SPI_SETDRAGFULLWINDOWS}) << "announced as the run would have";
  EXPECT_FALSE(std::filesystem::exists(DragSettingRecord::Path()));

  // The setting is switched off again by hand; with the note gone, restore must leave it off.
  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE));
  EXPECT_FALSE(DragSettingRecord::RestoreAfterEndedRun()) << "once only: the note has gone";
  EXPECT_EQ(DragFullWindows(), 0);
}

TEST_F(DragSettingRecordTest, ANoteOfThisProcessFromAnEarlierBootNamesARunThatHasGone) {
  // Starts from this very run, so only the replaced boot id tells the note apart from it.
  ProcessIdentity earlier = *ProcessIdentity::Current();
  earlier.bootId = "00000000-0000-0000-0000-000000000000";
  LeftBy(earlier);
  EXPECT_TRUE(DragSettingRecord::RestoreAfterEndedRun());
  EXPECT_EQ(DragFullWindows(), 1);
}

TEST_F(DragSettingRecordTest, ANoteWithoutANamespaceNamesARunInThisOne) {
  ProcessIdentity run = EndedRun();
  // A note written without a namespace is read back unchanged and is checked in this namespace.
  run.pidNamespace.reset();
  LeftBy(run);
  EXPECT_EQ(DragSettingRecord::Read(), run);
  EXPECT_TRUE(DragSettingRecord::RestoreAfterEndedRun());
  EXPECT_EQ(DragFullWindows(), 1);
}

TEST_F(DragSettingRecordTest, ANoteOfARunInAnotherPidNamespaceIsLeftAlone) {
  // A copy of the program in a container that shares the configuration
  // folder: its run cannot be looked up here, whatever runs under its id.
  ProcessIdentity run = EndedRun();
  ASSERT_TRUE(run.pidNamespace);
  // Any different namespace will do, while the process id and start time still name the ended
  // child.
  run.pidNamespace = *run.pidNamespace + 1;
  LeftBy(run);

  EXPECT_FALSE(DragSettingRecord::RestoreAfterEndedRun());
  EXPECT_EQ(DragFullWindows(), 0);
  EXPECT_EQ(TextOf(DragSettingRecord::Path()), RecordText(run));
}

TEST_F(DragSettingRecordTest, LeavesTheSettingAloneForALiveRunAndForANoteItCannotRead) {
  WaitingChild other;
  const ProcessIdentity live = *ProcessIdentity::OfRunning(other.Id());
  const struct {
    const char* what;
    std::string note;
  } notes[] = {
      {"a live run", RecordText(live)},
      {"this run", RecordText(*ProcessIdentity::Current())},
      {"empty", ""},
      {"truncated", RecordText(live).substr(0, 30)},
      {"no boot", "[SwitchedOffBy]\nProcessId=1\nStartTime=1\n"},
      {"garbled id", "[SwitchedOffBy]\nProcessId=1x\nStartTime=1\nBootId=b\n"},
      {"negative start", "[SwitchedOffBy]\nProcessId=1\nStartTime=-1\nBootId=b\n"},
      {"other section", "[Desktop]\nProcessId=1\nStartTime=1\nBootId=b\n"},
      {"garbled namespace", "[SwitchedOffBy]\nProcessId=1\nStartTime=1\nBootId=b\nPidNamespace=pid:[1]\n"},
      {"empty namespace", "[SwitchedOffBy]\nProcessId=1\nStartTime=1\nBootId=b\nPidNamespace=\n"},
  };
  // Each note is tried with the setting off. Restore must refuse, leave the setting off and leave
  // the note unchanged byte for byte.
  for (const auto& [what, note] : notes) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE));
    Store(DragSettingRecord::Path(), note);
    EXPECT_FALSE(DragSettingRecord::RestoreAfterEndedRun());
    EXPECT_EQ(DragFullWindows(), 0);
    EXPECT_EQ(TextOf(DragSettingRecord::Path()), note);
  }
}

TEST_F(DragSettingRecordTest, KeepsTheNoteWhileTheSettingCannotBeStored) {
  WaitingChild child;
  const ProcessIdentity run = *ProcessIdentity::OfRunning(child.Id());
  Store(DragSettingRecord::Path(), RecordText(run));
  child.Kill();
  // A folder in place of the settings file: nothing can be stored.
  std::filesystem::create_directory(SystemSettingsPath());

  // Storing fails because a folder occupies the settings path, so restore reports failure and
  // keeps the note.
  EXPECT_FALSE(DragSettingRecord::RestoreAfterEndedRun());
  EXPECT_EQ(DragSettingRecord::Read(), run) << "the next start tries again";
}

} // namespace
} // namespace sys
