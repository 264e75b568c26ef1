#include "tests/support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program itself, built beside this test.
class ProgramTest : public testing::Test {
protected:
  void Start() {
    program_.Start(QCoreApplication::applicationDirPath() + "/metadraw-demo");
    ASSERT_TRUE(QTest::qWaitFor([&] { return program_.MainWindowOpen(); }, 30000));
  }

  static QString Read(const QString& path) { return testsupport::ProgramProcess::Read(path); }

  testsupport::ProgramProcess program_;
};

TEST_F(ProgramTest, SwitchesFullWindowDragOffWhileItRunsAndLeavesOnlyTheIniBookkeeping) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(Read(program_.SettingsFile()).contains("DragFullWindows=0"));
  EXPECT_FALSE(QFile::exists(program_.IniFile()));

  program_.TerminateAndWait();
  EXPECT_TRUE(Read(program_.SettingsFile()).contains("DragFullWindows=1"));
  EXPECT_EQ(Read(program_.IniFile()).replace("\r\n", "\n"), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(ProgramTest, LeavesFullWindowDragAloneWhenItWasOff) {
  program_.WriteSettings("[Desktop]\nDragFullWindows=0\n");
  const QDateTime written = QFileInfo(program_.SettingsFile()).lastModified();
  ASSERT_NO_FATAL_FAILURE(Start());
  program_.TerminateAndWait();
  EXPECT_EQ(Read(program_.SettingsFile()), "[Desktop]\nDragFullWindows=0\n");
  EXPECT_EQ(QFileInfo(program_.SettingsFile()).lastModified(), written);
}

} // namespace
