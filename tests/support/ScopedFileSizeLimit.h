#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

// Lets no file of the process grow past `bytes` while it lives: a write
// beyond fails midway, as on a full disk, without special rights and on any
// file system. SIGXFSZ, which the system sends on such a write and which
// would end the process, is ignored meanwhile. Process-wide, and the
// process's own output may be a file: print nothing while it lives, and
// keep other threads from writing files.
class ScopedFileSizeLimit {
public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace testsupport
