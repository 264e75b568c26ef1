#include "tests/support/CrashReport.h"

#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::array kReportedSignals{SIGABRT};
#else
constexpr std::array kReportedSignals{SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif

constexpr int kMostFrames = 64;

// The name of the test that runs, empty between tests. A copy of its own,
// since the report may come as the process ends, when the test framework's
// records, and the lock that guards them, are gone.
std::array<char, 512> runningTest{};

class RunningTestRecorder : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    std::snprintf(runningTest.data(), runningTest.size(), "%s.%s", test.test_suite_name(), test.name());
  }
  void OnTestEnd(const testing::TestInfo&) override { runningTest[0] = '\0'; }
};

void Write(const char* text) {
  // Nothing is left to do where the standard error takes no more.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
}

// Runs on the thread that took the signal, which may be any thread, in a
// process that may be past saving: it writes and reads what is there
// already, and allocates nothing. The signal's own action is put back
// first, so that a second fault ends the process rather than coming here
// again.
extern "C" void ReportAndEnd(int signal) {
  std::signal(signal, SIG_DFL);
  Write("\n*** ");
  Write(sigabbrev_np(signal));
  Write(runningTest[0] != '\0' ? " while running " : " outside any test");
  Write(runningTest.data());
  Write(", on the stack:\n");
  std::array<void*, kMostFrames> frames{};
  backtrace_symbols_fd(frames.data(), backtrace(frames.data(), kMostFrames), STDERR_FILENO);
  std::raise(signal);
}

} // namespace

void ReportCrashes() {
  testing::UnitTest::GetInstance()->listeners().Append(new RunningTestRecorder);
  // The first walk of a stack loads the unwinder, which allocates: done
  // here, while that is safe.
  std::array<void*, 1> frame{};
  backtrace(frame.data(), 1);
  for (const int signal : kReportedSignals) {
    std::signal(signal, ReportAndEnd);
  }
}

} // namespace testsupport
