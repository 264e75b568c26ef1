#include "tests/support/ProgramProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::ProgramProcess;

// The program as "cmake --install" lays it out in a prefix of its own, with
// nothing of the build tree used once it is there.
class InstalledProgramTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(prefix_.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(METADRAW_CMAKE_COMMAND, {"--install", METADRAW_BUILD_DIR, "--prefix", prefix_.path()});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
  }

  QString Installed(const QString& path) const { return prefix_.filePath(path); }

  // The value of a key of the installed desktop entry, which holds one group.
  QString DesktopEntryValue(const QString& key) const {
    const QString entry =
        ProgramProcess::Read(Installed(QString("share/applications/%1.desktop").arg(METADRAW_APPLICATION_ID)));
    for (const QString& line : entry.split('\n')) {
      if (line.startsWith(key + '=')) {
        return line.mid(key.size() + 1);
      }
    }
    return {};
  }

  // The executable that the application menu starts: the entry's Exec line
  // looked up in the prefix's bin folder, as the menu finds it on PATH.
  QString ExecutableOfTheMenuEntry() const {
    const QString command = DesktopEntryValue("Exec").section(' ', 0, 0);
    return QStandardPaths::findExecutable(command, {Installed("bin")});
  }

  QTemporaryDir prefix_;
};

TEST_F(InstalledProgramTest, TheMenuEntryNamesTheInstalledProgramAndItsIconInEveryThemeSize) {
  EXPECT_EQ(ExecutableOfTheMenuEntry(), Installed("bin/metadraw-demo"));
  for (const char* file : {"lib/metadraw/components.reg", "lib/metadraw/libmetadraw_canvas.so",
                           "lib/metadraw/libmetadraw_platform_ole.so.1", "share/metadraw/WACancel.ico",
                           "share/man/man1/metadraw-demo.1.gz", "share/doc/metadraw-demo/copyright",
                           "share/doc/metadraw-demo/changelog.gz"}) {
    EXPECT_TRUE(QFileInfo::exists(Installed(file))) << file;
  }
  // The runtime libraries are the program's own, in its private folder,
  // not in lib/ where the dynamic linker would offer them to every program.
  EXPECT_TRUE(QDir(Installed("lib")).entryList({"*.so*"}, QDir::Files).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Installed(QString("share/metainfo/%1.metainfo.xml").arg(METADRAW_APPLICATION_ID))));

  const QString icon = DesktopEntryValue("Icon");
  ASSERT_EQ(icon, METADRAW_APPLICATION_ID);
  EXPECT_TRUE(QFileInfo::exists(Installed(QString("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
  for (const int size : {48, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage pixels(Installed(QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon)));
    EXPECT_EQ(pixels.size(), QSize(size, size));
  }
}

TEST_F(InstalledProgramTest, RunsFromItsPrefixAloneAndEndsOnSigtermRestoringTheDragSetting) {
  const testsupport::ProgramHome home;
  ProgramProcess program(home);
  ASSERT_NO_FATAL_FAILURE(program.StartAndWaitForTheWindow(ExecutableOfTheMenuEntry()));
  EXPECT_TRUE(ProgramProcess::Read(home.SettingsFile()).contains("DragFullWindows=0"));

  // Every library of ours comes from the prefix, none from the build tree
  // nor from another installed copy.
  const QStringList mapped = program.MappedFiles();
  EXPECT_FALSE(mapped.filter(Installed("lib/metadraw/libmetadraw_canvas.so")).isEmpty());
  for (const QString& file : mapped) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_FALSE(file.startsWith(METADRAW_BUILD_DIR "/") || file.startsWith(METADRAW_SOURCE_DIR "/"));
    if (QFileInfo(file).fileName().startsWith("libmetadraw")) {
      EXPECT_TRUE(file.startsWith(Installed("lib/metadraw/")));
    }
  }

  program.TerminateAndWait();
  EXPECT_TRUE(ProgramProcess::Read(home.SettingsFile()).contains("DragFullWindows=1"));
}

} // namespace
