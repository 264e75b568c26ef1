#include "platform/window/ThreadsAtExit.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

namespace window {

namespace {

// Far longer than a thread on a busy machine takes to leave once told to.
constexpr std::chrono::seconds kLongestWaitAtExit{5};
constexpr std::chrono::milliseconds kPollInterval{1};

// A thread is a folder of /proc/self/task until it has left the process.
std::ptrdiff_t ThreadsOfTheProcess() {
  std::error_code error;
  const std::filesystem::directory_iterator threads("/proc/self/task", error);
  return error ? 1 : std::distance(threads, std::filesystem::directory_iterator());
}

// The application object has ended the global thread pool's threads by
// the time this runs; the pool itself is not asked again, since at this
// point its lock may no longer be in a state to take.
void EndThreads() { WaitUntilOnlyThreadLeft(kLongestWaitAtExit); }

} // namespace

void WaitForThreadsAtExit() { std::atexit(EndThreads); }

bool WaitUntilOnlyThreadLeft(std::chrono::milliseconds longest) {
  const auto deadline = std::chrono::steady_clock::now() + longest;
  while (ThreadsOfTheProcess() > 1) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

} // namespace window
