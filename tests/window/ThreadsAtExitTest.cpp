#include "platform/window/ThreadsAtExit.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <latch>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kLongEnough = 30s;

std::ptrdiff_t ThreadsOfTheProcess() {
  const std::filesystem::directory_iterator threads("/proc/self/task");
  return std::distance(threads, std::filesystem::directory_iterator());
}

// Held by a pool thread until the thread leaves: its destructor runs after
// the thread's work is over, as the thread's own cleanup does, and waits
// there until the test lets it go on.
class Lingering {
public:
  explicit Lingering(std::latch& letGo) : letGo_(letGo) {}
  ~Lingering() { letGo_.wait(); }
  Lingering(const Lingering&) = delete;
  Lingering& operator=(const Lingering&) = delete;

private:
  std::latch& letGo_;
};

TEST(ThreadsAtExitTest, WaitsUntilAThreadThatQtSawEndHasLeftTheProcess) {
  QThreadPool::globalInstance()->waitForDone();
  ASSERT_TRUE(window::WaitUntilOnlyThreadLeft(kLongEnough)) << "a thread of an earlier test still runs";

  std::latch letGo(1);
  {
    QThreadPool pool;
    pool.start([&letGo] { thread_local Lingering lingering(letGo); });
    pool.waitForDone();
  }
  EXPECT_EQ(ThreadsOfTheProcess(), 2) << "Qt's wait is over while its thread is still there";

  letGo.count_down();
  EXPECT_TRUE(window::WaitUntilOnlyThreadLeft(kLongEnough));
  EXPECT_EQ(ThreadsOfTheProcess(), 1);
}

TEST(ThreadsAtExitTest, GivesUpOnAThreadThatStaysPastTheTimeGiven) {
  std::latch letGo(1);
  std::thread staying([&letGo] { letGo.wait(); });
  EXPECT_FALSE(window::WaitUntilOnlyThreadLeft(1ms));
  letGo.count_down();
  staying.join();
}

} // namespace
