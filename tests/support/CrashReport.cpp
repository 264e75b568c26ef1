#include "tests/support/CrashReport.h"

#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

namespace testsupport {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::array kReportedSignals{SIGABRT};
#else
constexpr std::array kReportedSignals{SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif

constexpr int kMostFrames = 64;

void Write(const char* text) {
  // Nothing is left to do where the standard error takes no more.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
}

// Runs on the thread that took the signal, which may be any thread, in a
// process that may be past saving: it writes and reads what is there
// already, and allocates nothing.
extern "C" void ReportAndEnd(int signal) {
  Write("\n*** ");
  Write(sigabbrev_np(signal));
  Write(" while running ");
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (test != nullptr) {
    Write(test->test_suite_name());
    Write(".");
    Write(test->name());
  } else {
    Write("no test");
  }
  Write(", on the stack:\n");
  std::array<void*, kMostFrames> frames{};
  backtrace_symbols_fd(frames.data(), backtrace(frames.data(), kMostFrames), STDERR_FILENO);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

} // namespace

void ReportCrashes() {
  // The first walk of a stack loads the unwinder, which allocates: done
  // here, while that is safe.
  std::array<void*, 1> frame{};
  backtrace(frame.data(), 1);
  for (const int signal : kReportedSignals) {
    std::signal(signal, ReportAndEnd);
  }
}

} // namespace testsupport
