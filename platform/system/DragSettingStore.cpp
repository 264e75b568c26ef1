#include "platform/system/DragSettingStore.h"

#include "platform/system/SettingsFileDragStore.h"
#include "platform/system/XfwmDragSettingStore.h"

#include <QDBusConnection>

#include <memory>

namespace sys {

namespace {

// Long enough for the bus to start xfconf's service on a busy machine,
// short enough that a service that hangs holds the program's start up only
// briefly before the settings file takes over.
constexpr std::chrono::seconds kXfconfAnswerTime{5};

std::unique_ptr<DragSettingStore> ChooseForThisSession() {
  if (auto xfwm = XfwmDragSettingStore::Answering(QDBusConnection::sessionBus().name(), kXfconfAnswerTime)) {
    return xfwm;
  }
  return std::make_unique<SettingsFileDragStore>();
}

} // namespace

DragSettingStore& DragSettingStore::OfThisSession() {
  static const std::unique_ptr<DragSettingStore> store = ChooseForThisSession();
  return *store;
}

} // namespace sys
