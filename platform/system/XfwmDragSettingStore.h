#pragma once

#include "platform/system/DragSettingStore.h"

#include <QString>

#include <chrono>
#include <memory>

namespace sys {

// xfwm4's own setting, the Xfce window manager's: the property
// "/general/box_move" of xfconf's channel "xfwm4", read and written through
// xfconf's service on D-Bus, never in its files, so that xfwm4 hears of
// every change at once. box_move is true while only a box follows the
// mouse, so full-window dragging is on while it is false, and while it is
// unset or not a truth value, as xfwm4 itself reads it then.
//
// No call waits longer than the time given: a service that stops
// answering makes a read give nothing and a store fail.
class XfwmDragSettingStore final : public DragSettingStore {
public:
  // The store on the bus of the Qt D-Bus connection named, when xfconf's
  // service answers there within the time given (a bus that can start the
  // service starts it); nothing when there is no bus, no such service, or
  // no answer in time.
  static std::unique_ptr<XfwmDragSettingStore> Answering(const QString& connectionName,
                                                         std::chrono::milliseconds timeout);

  std::optional<std::int32_t> FullWindowDrag() const override;
  bool StoreFullWindowDrag(std::int32_t value) override;

private:
  XfwmDragSettingStore(const QString& connectionName, std::chrono::milliseconds timeout);

  const QString connectionName_;
  const std::chrono::milliseconds timeout_;
};

} // namespace sys
