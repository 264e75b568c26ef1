#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sys {

// Names one run of a process unambiguously: a process id alone is handed
// out again once its process has gone, so the run is named by the id, the
// time the process started (clock ticks after boot, field 22 of
// /proc/<id>/stat) and the boot it started in.
struct ProcessIdentity {
  std::int64_t processId = 0;
  std::uint64_t startTime = 0;
  std::string bootId;

  // The calling process; nothing when the system's process table cannot be
  // read.
  static std::optional<ProcessIdentity> Current();
  // The process that runs with the id now; nothing when none does.
  static std::optional<ProcessIdentity> OfRunning(std::int64_t processId);

  // Whether this run is still going: a process with the same id started at
  // the same time in this boot and has not ended (a process that has ended
  // but not been reaped counts as gone). Every run counts as alive when the
  // process table cannot be read.
  bool IsAlive() const;

  friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

} // namespace sys
