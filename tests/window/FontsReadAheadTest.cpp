#include "platform/window/FontsReadAhead.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace window {
namespace {

// Whether each thread of the process may run on every core that its main
// thread may run on.
bool NoThreadIsKeptOffACore() {
  cpu_set_t process;
  CPU_ZERO(&process);
  if (sched_getaffinity(getpid(), sizeof process, &process) != 0) {
    return false;
  }
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    cpu_set_t thread;
    CPU_ZERO(&thread);
    const pid_t id = std::stoi(task.path().filename().string());
    // A thread that has ended meanwhile is kept off nothing.
    if (sched_getaffinity(id, sizeof thread, &thread) == 0 && !CPU_EQUAL(&thread, &process)) {
      return false;
    }
  }
  return true;
}

// The window's thread may use fonts while they are read ahead: it waits for
// the reading, then finds them all.
TEST(FontsReadAheadTest, FontsServeTheWindowWhileTheyAreRead) {
  FontsReadAhead fonts;
  fonts.ApplicationMade();
  ReadFontConfiguration();
  const QFont font("MS Sans Serif", 8);
  EXPECT_GT(QFontMetrics(font).horizontalAdvance("Close"), 0);
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

// The helper starts away from the core of the thread that makes it, and is
// not kept away from it once it runs.
TEST(FontsReadAheadTest, HelperMayRunOnEveryCoreOnceStarted) {
  const FontsReadAhead fonts;
  EXPECT_TRUE(QTest::qWaitFor(NoThreadIsKeptOffACore, 5000));
}

// A start that ends before its application object is made leaves the
// fonts unread, and its helper ends.
TEST(FontsReadAheadTest, EndsWithoutAnApplicationObject) { const FontsReadAhead fonts; }

} // namespace
} // namespace window
