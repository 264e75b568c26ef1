/*
 * Tests the full-window-drag setting of SystemParametersInfo against a settings file in a
 * temporary configuration folder set up by TemporarySettingsFolder. A value set with no flags
 * holds for this process only. SPIF_UPDATEINIFILE writes the value to the file and replaces any
 * value for this process, and SPIF_SENDCHANGE reports the action to every SystemParameterListener.
 * Reading never writes the file. When nothing is stored, or the file cannot be used, the setting
 * reads as on. A store that fails leaves both the file and the value unchanged.
 */
#include "RuntimeProbe.h"

#include "platform/system/SystemParameters.h"

#include "TemporarySettingsFolder.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace sys {
namespace {

class SystemParametersTest : public TemporarySettingsFolder {};

TEST_F(SystemParametersTest, FullWindowDraggingIsOnWhenNothingIsStored) {
  // The fixture sets XDG_CONFIG_HOME to Folder(), so the file lies under metadraw in that folder.
  EXPECT_EQ(SystemSettingsPath(), Folder() / "metadraw" / "desktop.ini");
  EXPECT_EQ(DragFullWindows(), 1);
  EXPECT_EQ(StoredText(), std::nullopt) << "reading stores nothing";
}

TEST_F(SystemParametersTest, SwitchingOffAndOnIsStoredAndAnnounced) {
  std::vector<std::uint32_t> announced;
  SystemParameterListener listener([&](std::uint32_t action) { announced.push_back(action); });

  // Each call with SPIF_SENDCHANGE gives one announcement, so two calls are expected below.
  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  EXPECT_EQ(DragFullWindows(), 0);
  EXPECT_EQ(StoredText(), "[Desktop]\nDragFullWindows=0\n");

  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 1, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  EXPECT_EQ(DragFullWindows(), 1);
  EXPECT_EQ(StoredText(), "[Desktop]\nDragFullWindows=1\n");
  EXPECT_EQ(announced, (std::vector<std::uint32_t>{SPI_SETDRAGFULLWINDOWS, SPI_SETDRAGFULLWINDOWS}));

  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE));
  EXPECT_EQ(announced.size(), 2U) << "no announcement without SPIF_SENDCHANGE";
}

TEST_F(SystemParametersTest, AStoredOffIsReadAndLeftAsItIs) {
  std::filesystem::create_directories(SystemSettingsPath().parent_path());
  // A hand-written comment line is part of the stored text, and reading must not rewrite it.
  std::ofstream(SystemSettingsPath()) << "# mine\n[Desktop]\nDragFullWindows=0\n";
  EXPECT_EQ(DragFullWindows(), 0);
  // A second read shows that the first read did not normalise or cache anything into the file.
  EXPECT_EQ(DragFullWindows(), 0);
  EXPECT_EQ(StoredText(), "# mine\n[Desktop]\nDragFullWindows=0\n");
}

TEST_F(SystemParametersTest, AValueForThisProcessOnlyIsNotStored) {
  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, 0));
  EXPECT_EQ(DragFullWindows(), 0);
  EXPECT_EQ(StoredText(), std::nullopt);

  // Any nonzero value is stored as on: here 7 becomes "DragFullWindows=1".
  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 7, nullptr, SPIF_UPDATEINIFILE));
  EXPECT_EQ(DragFullWindows(), 1) << "a stored value replaces the one for this process";
  EXPECT_EQ(StoredText(), "[Desktop]\nDragFullWindows=1\n");
}

// Section and key names match without regard to case, and blanks around '=' are allowed. Only a
// whole 0 reads as off. Any other value, an overflowing number, a cut-off file, bytes that are not
// text or an empty file all give the default of 1.
TEST_F(SystemParametersTest, AFileThatIsGarbledTruncatedOrUnreadableCountsAsMissing) {
  const struct {
    const char* file;
    std::int32_t value;
  } cases[] = {
      {"[Desktop]\nDragFullWindows=0\n", 0},
      {"[desktop]\ndragfullwindows = 0", 0},
      {"[Desktop]\nDragFullWindows=5\n", 1},
      {"[Desktop]\nDragFullWindows=off\n", 1},
      {"[Desktop]\nDragFullWindows=\n", 1},
      {"[Desktop]\nDragFullWindows=0garbage\n", 1},
      {"[Desktop]\nDragFullWindows=0 1\n", 1},
      {"[Desktop]\nDragFullWindows=99999999999999999999\n", 1},
      {"[Desktop]\nDragFull", 1},
      {"[Desk", 1},
      {"[Desktop]\n\xff\xfe\x01garbage\nDragFullWindows=\x80\n", 1},
      {"", 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    // Store replaces the whole file on each round, so the cases do not affect one another.
    Store(SystemSettingsPath(), test.file);
    EXPECT_EQ(DragFullWindows(), test.value);
  }

  // A folder where the file should be cannot be read, whoever runs this.
  std::filesystem::remove(SystemSettingsPath());
  // A folder at the file's path cannot be opened as a file even when running as root, which file
  // permissions alone would not ensure.
  std::filesystem::create_directory(SystemSettingsPath());
  EXPECT_EQ(DragFullWindows(), 1);
  EXPECT_FALSE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE));
  // The failed store did not replace the folder with a file.
  EXPECT_TRUE(std::filesystem::is_directory(SystemSettingsPath()));
}

TEST_F(SystemParametersTest, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  // The text is longer than the 16-byte limit below, so a write that goes straight into the file
  // would cut it short.
  const std::string old = "; kept by hand, long enough that a limited write stops inside it\n"
                          "[Desktop]\nDragFullWindows=1\n";
  Store(SystemSettingsPath(), old);
  bool stored = true;
  {
    // Nothing may be printed meanwhile: the test's own output is a file too.
    const testsupport::ScopedFileSizeLimit fullDisk(16);
    stored = SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
  EXPECT_FALSE(stored);
  EXPECT_EQ(StoredText(), old);
  // The failed store also set no value for this process, so the stored 1 is still read.
  EXPECT_EQ(DragFullWindows(), 1);
  std::vector<std::filesystem::path> left;
  // Only the settings file may remain in its folder. A temporary file used for the write must be
  // gone after the failure.
  for (const auto& entry : std::filesystem::directory_iterator(SystemSettingsPath().parent_path())) {
    left.push_back(entry.path());
  }
  EXPECT_EQ(left, std::vector<std::filesystem::path>{SystemSettingsPath()}) << "no partial file is left beside it";
}

TEST_F(SystemParametersTest, RefusesWhatItCannotDoAndChangesNothing) {
  std::int32_t value = 0;
  EXPECT_FALSE(SystemParametersInfo(0x0001, 0, &value, 0)) << "unknown action";
  // A GET action needs somewhere to write its answer, and null gives it nowhere.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, nullptr, 0)) << "nowhere to write";

  // A plain file where the settings folder should be.
  std::filesystem::remove_all(Folder() / "metadraw");
  // A plain file in place of the folder makes creating the settings folder fail.
  std::ofstream(Folder() / "metadraw") << "in the way";
  EXPECT_FALSE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  // The failed call also left no value for this process.
  EXPECT_EQ(DragFullWindows(), 1);
}

TEST_F(SystemParametersTest, TheSettingsFolderFallsBackToTheHomeConfigFolder) {
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(Folder().string()));
  // Under the XDG base directory rules, an empty or relative XDG_CONFIG_HOME is ignored and
  // $HOME/.config is used instead.
  for (const char* configHome : {"", "relative/folder"}) {
    SCOPED_TRACE(configHome);
    qputenv("XDG_CONFIG_HOME", configHome);
    EXPECT_EQ(SystemSettingsPath(), Folder() / ".config" / "metadraw" / "desktop.ini");
  }
  // XDG_CONFIG_HOME is restored by the fixture's TearDown.
  qputenv("HOME", savedHome);
}

TEST_F(SystemParametersTest, TheLoadedComponentSeesAndMakesTheSameChanges) {
  const systest::RuntimeProbe* probe = systest::RuntimeProbe::Loaded();
  ASSERT_NE(probe, nullptr);
  std::vector<std::uint32_t> announced;
  SystemParameterListener listener([&](std::uint32_t action) { announced.push_back(action); });

  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE));
  EXPECT_EQ(probe->dragFullWindows(), 0) << "stored here, read there";
  // A value for this process only is shared with the loaded component as well, because both use
  // the same system layer.
  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 1, nullptr, 0));
  EXPECT_EQ(probe->dragFullWindows(), 1) << "for this process only, still seen there";

  // The component sets a value for this process only, so the file still holds the 0 stored at the
  // first step.
  ASSERT_TRUE(probe->setDragFullWindows(0, SPIF_SENDCHANGE));
  EXPECT_EQ(DragFullWindows(), 0) << "for this process only, set there";
  EXPECT_EQ(announced, std::vector<std::uint32_t>{SPI_SETDRAGFULLWINDOWS}) << "announced there, heard here";
  EXPECT_EQ(StoredText(), "[Desktop]\nDragFullWindows=0\n");
}

} // namespace
} // namespace sys
