#include "platform/window/FontsReadAhead.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <mutex>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace window {

namespace {

// The cores that the process may run on, as its main thread may, or none
// when they cannot be told.
cpu_set_t ProcessCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  sched_getaffinity(getpid(), sizeof cores, &cores);
  return cores;
}

// Starts a thread on a core other than the calling thread's. A new thread
// is queued on the core of the thread that makes it and moves to an idle
// core only when the scheduler next balances its cores, a millisecond or
// two later, while the thread that made it keeps its own core busy.
void StartOnAnotherCore(std::jthread& thread) {
  cpu_set_t cores = ProcessCores();
  const int here = sched_getcpu();
  if (here >= 0 && CPU_COUNT(&cores) > 1) {
    CPU_CLR(here, &cores);
    pthread_setaffinity_np(thread.native_handle(), sizeof cores, &cores);
  }
}

// Once started, a thread may go where the scheduler sends it.
void AllowEveryCore() {
  const cpu_set_t cores = ProcessCores();
  if (CPU_COUNT(&cores) > 0) {
    sched_setaffinity(0, sizeof cores, &cores);
  }
}

} // namespace

FontsReadAhead::FontsReadAhead() : reader_([this] { Read(); }) {
  StartOnAnotherCore(reader_);
  placed_ = true;
}

FontsReadAhead::~FontsReadAhead() {
  Next waiting = Next::Wait;
  if (next_.compare_exchange_strong(waiting, Next::Stop)) {
    next_.notify_one();
  }
}

void FontsReadAhead::ApplicationMade() {
  next_ = Next::ReadIntoQt;
  next_.notify_one();
}

// Qt's font database takes fontconfig's current configuration, the one read
// here, and asking it for the families fills the whole database.
void FontsReadAhead::Read() {
  // The wait is the time the maker takes to place the helper, too short to
  // sleep for.
  while (!placed_) {
    std::this_thread::yield();
  }
  AllowEveryCore();
  ReadFontConfiguration();
  next_.wait(Next::Wait);
  if (next_ == Next::ReadIntoQt) {
    QFontDatabase::families();
  }
}

void ReadFontConfiguration() {
  static std::once_flag read;
  std::call_once(read, [] { FcInit(); });
}

} // namespace window
