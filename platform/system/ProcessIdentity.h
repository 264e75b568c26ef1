#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sys {

// Names one run of a process unambiguously: a process id alone is handed
// out again once its process has gone, so the run is named by the id, the
// time the process started (clock ticks after boot, field 22 of
// /proc/<id>/stat) and the boot it started in.
//
// A process id counts only within its pid namespace: a container or a
// sandboxed program numbers its processes afresh, so the same id names
// different processes on either side, and a run on one side cannot be
// looked up from the other. The identity therefore also names the
// namespace the id counts in, by the inode of /proc/self/ns/pid.
struct ProcessIdentity {
  std::int64_t processId = 0;
  std::uint64_t startTime = 0;
  std::string bootId;
  // Nothing when the namespace is not known: an identity noted before
  // namespaces were told apart, or one taken where the namespace cannot be
  // read.
  std::optional<std::uint64_t> pidNamespace = std::nullopt;

  // The calling process; nothing when the system's process table cannot be
  // read.
  static std::optional<ProcessIdentity> Current();
  // The process that runs with the id now, in the calling process's pid
  // namespace; nothing when none does.
  static std::optional<ProcessIdentity> OfRunning(std::int64_t processId);

  // Whether this run is still going: a process with the same id started at
  // the same time in this boot and has not ended (a process that has ended
  // but not been reaped counts as gone). Every run counts as alive when the
  // process table cannot be read, and so does a run in another pid
  // namespace, or one whose namespace cannot be compared with the calling
  // process's, since it cannot be looked up. An identity without a
  // namespace is looked up in the calling process's.
  bool IsAlive() const;

  friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

} // namespace sys
