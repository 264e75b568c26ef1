#pragma once

#include <chrono>

namespace window {

// Qt's threads are detached: QThread::wait() and QThreadPool::waitForDone()
// return once a thread's work is over, while the thread still has to run
// its thread-specific destructors, one of which lets go of Qt's data for
// the thread. Qt deletes that destructor's key as the process ends, so a
// thread that gets there only afterwards keeps its data for good, and the
// leak check at exit finds it. This has the process, as it ends, wait
// until every thread but the ending one has left. Call it at the start of
// main, before the application object: the wait then runs after
// everything created later has ended its threads at exit (the application
// object with the global thread pool, Qt's D-Bus connections), and before
// Qt's own cleanup.
void WaitForThreadsAtExit();

// Waits until the calling thread is the only one left in the process, but
// no longer than the time given, so that a thread that a library keeps to
// the very end cannot hold the process up. True when it is alone.
bool WaitUntilOnlyThreadLeft(std::chrono::milliseconds longest);

} // namespace window
