#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace testsupport {

// Makes the file permissions hold for the calling thread while it lives,
// also when it runs as root: root's rights to override them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) leave the thread's
// effective set and come back afterwards. A folder of mode 0555 is then
// read-only to the thread, as it is to anyone else. Changes nothing for a
// thread without those rights.
class ScopedFileRightsChecked {
public:
  ScopedFileRightsChecked() {
    if (!Get(saved_)) {
      return;
    }
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) {
      reduced[i] = saved_[i];
    }
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    }
    changed_ = Set(reduced);
  }
  ScopedFileRightsChecked(const ScopedFileRightsChecked&) = delete;
  ScopedFileRightsChecked& operator=(const ScopedFileRightsChecked&) = delete;
  ~ScopedFileRightsChecked() {
    if (changed_) {
      Set(saved_);
    }
  }

private:
  // The calling thread's capabilities; the system call, not a process-wide
  // library, since capabilities belong to each thread.
  static bool Get(__user_cap_data_struct* data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
  }
  static bool Set(__user_cap_data_struct* data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
  bool changed_ = false;
};

} // namespace testsupport
