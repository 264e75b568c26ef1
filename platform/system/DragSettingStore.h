#pragma once

#include <cstdint>
#include <optional>

namespace sys {

// Where the stored full-window-drag setting lives. Where the session's
// window manager keeps the setting itself, the store is the window
// manager's, so that switching it changes what the person sees while
// dragging a window; elsewhere it is a settings file of ours.
class DragSettingStore {
public:
  DragSettingStore() = default;
  DragSettingStore(const DragSettingStore&) = delete;
  DragSettingStore& operator=(const DragSettingStore&) = delete;
  virtual ~DragSettingStore() = default;

  // 1 while full-window dragging is on, 0 while it is off; nothing when
  // the store does not answer.
  virtual std::optional<std::int32_t> FullWindowDrag() const = 0;
  // Stores on (not 0) or off; false when it cannot, and nothing changes.
  virtual bool StoreFullWindowDrag(std::int32_t value) = 0;

  // The store of this process's desktop session, chosen at its first use
  // and kept for the life of the process, so that the program switches the
  // setting off and on again in the same place: xfwm4's own setting when
  // xfconf's service answers on the session bus, else the settings file.
  static DragSettingStore& OfThisSession();
};

} // namespace sys
