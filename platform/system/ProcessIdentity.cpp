#include "platform/system/ProcessIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace sys {

namespace {

std::optional<std::string> FileText(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The id of this boot, which changes at every start of the system.
const std::string& BootId() {
  static const std::string id = [] {
    std::string text = FileText("/proc/sys/kernel/random/boot_id").value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
      text.pop_back();
    }
    return text;
  }();
  return id;
}

struct ProcessStatus {
  char state = '?';
  std::uint64_t startTime = 0;
};

// Fields 3 (state) and 22 (start time) of /proc/<id>/stat. Field 2, the
// command name, is in parentheses and may itself hold blanks and
// parentheses, so the fields are counted from the last ")".
std::optional<ProcessStatus> StatusOf(std::int64_t processId) {
  const std::optional<std::string> text = FileText("/proc/" + std::to_string(processId) + "/stat");
  if (!text) {
    return std::nullopt;
  }
  const std::size_t nameEnd = text->rfind(')');
  if (nameEnd == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(text->substr(nameEnd + 1));
  ProcessStatus status;
  fields >> status.state;
  std::string skipped;
  // Fields 4 to 21 lie between the state and the start time.
  for (int field = 4; field <= 21; ++field) {
    fields >> skipped;
  }
  if (!(fields >> status.startTime)) {
    return std::nullopt;
  }
  return status;
}

bool HasEnded(char state) { return state == 'Z' || state == 'X' || state == 'x'; }

// The pid namespace of the calling process, in which the ids of
// /proc/<id> count; nothing when it cannot be read.
std::optional<std::uint64_t> ThisPidNamespace() {
  struct stat status {};
  if (stat("/proc/self/ns/pid", &status) != 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(status.st_ino);
}

} // namespace

std::optional<ProcessIdentity> ProcessIdentity::Current() { return OfRunning(getpid()); }

std::optional<ProcessIdentity> ProcessIdentity::OfRunning(std::int64_t processId) {
  if (processId <= 0) {
    return std::nullopt;
  }
  const std::optional<ProcessStatus> status = StatusOf(processId);
  if (!status || HasEnded(status->state)) {
    return std::nullopt;
  }
  return ProcessIdentity{processId, status->startTime, BootId(), ThisPidNamespace()};
}

bool ProcessIdentity::IsAlive() const {
  // Without a process table to look in nothing can be told apart: every
  // run counts as alive, so that nothing is done on behalf of a live one.
  const std::optional<ProcessIdentity> self = Current();
  if (!self) {
    return true;
  }
  // Nor can a run be looked up whose ids count elsewhere, or where this
  // process's namespace is not known.
  if (pidNamespace && pidNamespace != self->pidNamespace) {
    return true;
  }
  std::optional<ProcessIdentity> running = OfRunning(processId);
  if (running && !pidNamespace) {
    running->pidNamespace.reset();
  }
  return running == *this;
}

} // namespace sys
