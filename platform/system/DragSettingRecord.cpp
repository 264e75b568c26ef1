/*
 * Keeps the note that a run has switched full-window dragging off, as an INI file with one section
 * beside the settings file. WriteForThisProcess writes the calling process's ProcessIdentity into
 * it, and Read turns it back into an identity. RemoveForThisProcess deletes it only when Read
 * gives back the caller's own identity, and RestoreAfterEndedRun switches dragging on again
 * through SystemParametersInfo when the run it names is no longer alive. Every call works on the
 * file itself, so the calls share no state in memory.
 */
#include "platform/system/DragSettingRecord.h"

#include "platform/ini/IniDocument.h"
#include "platform/system/SystemParameters.h"

#include <string>
#include <string_view>
#include <system_error>

namespace sys {

namespace {

constexpr std::string_view kSection = "SwitchedOffBy";
constexpr std::string_view kProcessIdKey = "ProcessId";
constexpr std::string_view kStartTimeKey = "StartTime";
constexpr std::string_view kBootIdKey = "BootId";
// Absent from the notes of versions that did not tell namespaces apart;
// such a note names a run in the reader's namespace, as it always did.
constexpr std::string_view kPidNamespaceKey = "PidNamespace";

// The namespace a note names: nothing when it names none, false when the
// entry is there but is no namespace.
bool ReadPidNamespace(const ini::IniDocument& document, std::optional<std::uint64_t>& pidNamespace) {
  // Presence is checked first, so an entry that is there but is no whole number fails the read
  // instead of passing as absent.
  if (!document.Value(kSection, kPidNamespaceKey)) {
    pidNamespace.reset();
    return true;
  }
  const std::optional<std::int64_t> inode = document.WholeNumber(kSection, kPidNamespaceKey);
  // An inode of 0 or less makes the whole note unreadable, not merely one without a namespace.
  if (!inode || *inode <= 0) {
    return false;
  }
  pidNamespace = static_cast<std::uint64_t>(*inode);
  return true;
}

} // namespace

std::filesystem::path DragSettingRecord::Path() { return SystemSettingsPath().parent_path() / "drag-switched-off.ini"; }

bool DragSettingRecord::WriteForThisProcess() {
  const std::optional<ProcessIdentity> self = ProcessIdentity::Current();
  if (!self) {
    return false;
  }
  // Errors in creating the folder are ignored; Save's result alone tells whether the note was
  // written.
  std::error_code ignored;
  std::filesystem::create_directories(Path().parent_path(), ignored);
  ini::IniDocument document;
  document.SetValue(kSection, kProcessIdKey, std::to_string(self->processId));
  document.SetValue(kSection, kStartTimeKey, std::to_string(self->startTime));
  document.SetValue(kSection, kBootIdKey, self->bootId);
  // The entry is left out when the namespace is unknown, so the note reads back as one without a
  // namespace.
  if (self->pidNamespace) {
    document.SetValue(kSection, kPidNamespaceKey, std::to_string(*self->pidNamespace));
  }
  return document.Save(Path());
}

void DragSettingRecord::RemoveForThisProcess() {
  const std::optional<ProcessIdentity> self = ProcessIdentity::Current();
  // Comparing whole identities, start time and namespace included, keeps the note of another run
  // whose process id this process happens to reuse.
  if (self && Read() == self) {
    std::error_code ignored;
    std::filesystem::remove(Path(), ignored);
  }
}

std::optional<ProcessIdentity> DragSettingRecord::Read() {
  const ini::IniDocument document = ini::IniDocument::Load(Path());
  const std::optional<std::int64_t> processId = document.WholeNumber(kSection, kProcessIdKey);
  const std::optional<std::int64_t> startTime = document.WholeNumber(kSection, kStartTimeKey);
  const std::optional<std::string> bootId = document.Value(kSection, kBootIdKey);
  std::optional<std::uint64_t> pidNamespace;
  // A negative start time, an empty boot id or a bad namespace entry makes the whole note
  // unreadable, and RestoreAfterEndedRun then does nothing.
  if (!processId || !startTime || *startTime < 0 || !bootId || bootId->empty() ||
      !ReadPidNamespace(document, pidNamespace)) {
    return std::nullopt;
  }
  return ProcessIdentity{*processId, static_cast<std::uint64_t>(*startTime), *bootId, pidNamespace};
}

bool DragSettingRecord::RestoreAfterEndedRun() {
  const std::optional<ProcessIdentity> run = Read();
  // A live run, or one that IsAlive cannot look up, keeps its note: restoring now would undo a
  // switch that run still expects to reverse itself.
  if (!run || run->IsAlive()) {
    return false;
  }
  // The note is removed only after the setting was stored, so a failed store leaves the note for
  // the next start to try again.
  if (!SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 1, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
    return false;
  }
  std::error_code ignored;
  std::filesystem::remove(Path(), ignored);
  return true;
}

} // namespace sys
