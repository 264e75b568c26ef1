#pragma once

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {

// A child process that does nothing until it is killed, under a command
// name of the test's choosing. It is killed and reaped at the latest when
// this object goes.
class WaitingChild {
public:
  explicit WaitingChild(const char* commandName = "waiting child") : id_(fork()) {
    if (id_ == 0) {
      // Only calls that are safe after fork in a process with threads.
      prctl(PR_SET_NAME, commandName);
      for (;;) {
        pause();
      }
    }
  }
  WaitingChild(const WaitingChild&) = delete;
  WaitingChild& operator=(const WaitingChild&) = delete;
  ~WaitingChild() { Reap(); }

  pid_t Id() const { return id_; }

  // Ends the child and waits until it has ended; until Reap it stays in the
  // process table as a process that has ended.
  void Kill() {
    kill(id_, SIGKILL);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(id_), &info, WEXITED | WNOWAIT);
  }
  void Reap() {
    if (id_ > 0) {
      kill(id_, SIGKILL);
      waitpid(id_, nullptr, 0);
      id_ = -1;
    }
  }

private:
  pid_t id_;
};

} // namespace testsupport
