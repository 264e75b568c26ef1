#pragma once

#include "platform/system/ProcessIdentity.h"
#include "platform/system/SystemParameters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace sys {

// Points the configuration folder at a temporary one, so that no test
// touches the person's own settings, and starts every test with no stored
// file and no value for this process only.
class TemporarySettingsFolder : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8());
    ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 1, nullptr, SPIF_UPDATEINIFILE));
    std::filesystem::remove(SystemSettingsPath());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", savedConfigHome_); }

  std::filesystem::path Folder() const { return folder_.path().toStdString(); }

  static std::int32_t DragFullWindows() {
    std::int32_t value = -1;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &value, 0));
    return value;
  }
  static std::optional<std::string> TextOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
      return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static std::optional<std::string> StoredText() { return TextOf(SystemSettingsPath()); }
  static void Store(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // The note that a run which switched the setting off writes beside it.
  static std::string RecordText(const ProcessIdentity& run) {
    std::string text = "[SwitchedOffBy]\nProcessId=" + std::to_string(run.processId) +
                       "\nStartTime=" + std::to_string(run.startTime) + "\nBootId=" + run.bootId + "\n";
    if (run.pidNamespace) {
      text += "PidNamespace=" + std::to_string(*run.pidNamespace) + "\n";
    }
    return text;
  }

private:
  QTemporaryDir folder_;
  QByteArray savedConfigHome_;
};

} // namespace sys
