#pragma once

#include "platform/system/ProcessIdentity.h"

#include <filesystem>
#include <optional>

namespace sys {

// The note, beside the stored settings, that a run of the program has
// switched full-window dragging off and will switch it on again when it
// ends. A run that ends abnormally leaves its note behind, and the next
// start finds that the run it names has gone and restores the setting on
// its behalf, so that the person's setting is not lost.
//
// The note names the run by its ProcessIdentity, pid namespace included,
// so that a copy of the program in a container or a sandbox that shares
// the configuration folder never takes a live run outside for gone, nor
// the other way round. It is replaced as a whole or not at all, so it is
// never found half-written.
class DragSettingRecord {
public:
  // "drag-switched-off.ini" in the folder of the settings file.
  static std::filesystem::path Path();

  // Notes that the calling process switches the setting off, in place of
  // any earlier note. False when the note cannot be written or the process
  // cannot be named.
  static bool WriteForThisProcess();
  // Removes the note when it names the calling process; a note of another
  // run stays.
  static void RemoveForThisProcess();
  // The run the note names; nothing when there is no note or it cannot be
  // read. A note without a namespace, as earlier versions wrote it, names
  // a run without one.
  static std::optional<ProcessIdentity> Read();

  // A note of a run that has gone: switches full-window dragging on, stored
  // and announced, as that run would have at its normal end, and removes
  // the note; true then. A note of a live run, of a run in another pid
  // namespace, one that cannot be read, and one whose setting cannot be
  // stored are left alone, and so is the setting.
  static bool RestoreAfterEndedRun();
};

} // namespace sys
