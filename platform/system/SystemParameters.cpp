/*
 * Carries out SystemParametersInfo for full-window dragging on top of DragSettingStore and one
 * process-wide ProcessSettings object. A get takes the process-only value when there is one, else
 * asks the session's store. A set with SPIF_UPDATEINIFILE writes the store and drops the
 * process-only value; one without it sets the process-only value. SPIF_SENDCHANGE then calls the
 * listeners, each registered by the address of its own callback for as long as it lives.
 */
#include "platform/system/SystemParameters.h"

#include "platform/system/DragSettingStore.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace sys {

namespace {

// What the process holds beside the stored settings: the value set for
// this process only, and who listens for changes.
class ProcessSettings {
public:
  static ProcessSettings& Instance() {
    static ProcessSettings settings;
    return settings;
  }

  std::optional<std::int32_t> SessionDragFullWindows() const {
    std::lock_guard lock(mutex_);
    return sessionDragFullWindows_;
  }
  void SetSessionDragFullWindows(std::optional<std::int32_t> value) {
    std::lock_guard lock(mutex_);
    sessionDragFullWindows_ = value;
  }

  void Listen(const SystemParameterListener::Callback* listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(listener);
  }
  void StopListening(const SystemParameterListener::Callback* listener) {
    std::lock_guard lock(mutex_);
    // Removes every entry with that address, so a listener that goes leaves none behind.
    std::erase(listeners_, listener);
  }

  // Calls each listener outside the lock, so that a listener may read and
  // change the settings, and come or go itself.
  void Announce(std::uint32_t action) {
    // Loops over a copy taken under the lock and checks each entry again before calling it, so a
    // callback destroyed by an earlier listener is not called.
    for (const SystemParameterListener::Callback* listener : Listeners()) {
      if (IsListening(listener)) {
        (*listener)(action);
      }
    }
  }

private:
  std::vector<const SystemParameterListener::Callback*> Listeners() const {
    std::lock_guard lock(mutex_);
    return listeners_;
  }
  bool IsListening(const SystemParameterListener::Callback* listener) const {
    std::lock_guard lock(mutex_);
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
  }

  mutable std::mutex mutex_;
  std::optional<std::int32_t> sessionDragFullWindows_;
  std::vector<const SystemParameterListener::Callback*> listeners_;
};

std::optional<std::int32_t> CurrentDragFullWindows() {
  const std::optional<std::int32_t> session = ProcessSettings::Instance().SessionDragFullWindows();
  // The process-only value wins over the store; it holds until a stored set clears it.
  return session ? session : DragSettingStore::OfThisSession().FullWindowDrag();
}

bool SetDragFullWindows(std::int32_t value, std::uint32_t flags) {
  ProcessSettings& settings = ProcessSettings::Instance();
  if ((flags & SPIF_UPDATEINIFILE) != 0) {
    if (!DragSettingStore::OfThisSession().StoreFullWindowDrag(value)) {
      return false;
    }
    // Dropped only once the store succeeded, so a failed stored set leaves the process-only value
    // as it was.
    settings.SetSessionDragFullWindows(std::nullopt);
  } else {
    settings.SetSessionDragFullWindows(value);
  }
  if ((flags & SPIF_SENDCHANGE) != 0) {
    settings.Announce(SPI_SETDRAGFULLWINDOWS);
  }
  return true;
}

} // namespace

bool SystemParametersInfo(std::uint32_t action, std::uint32_t param, void* pvParam, std::uint32_t flags) {
  switch (action) {
  case SPI_GETDRAGFULLWINDOWS: {
    if (pvParam == nullptr) {
      return false;
    }
    const std::optional<std::int32_t> value = CurrentDragFullWindows();
    if (!value) {
      return false;
    }
    // pvParam is untyped; memcpy writes the four bytes without assuming any alignment.
    std::memcpy(pvParam, &*value, sizeof *value);
    return true;
  }
  case SPI_SETDRAGFULLWINDOWS:
    // param is squeezed to 1 or 0 before it reaches the store; for example, 5 is stored as 1.
    return SetDragFullWindows(param != 0 ? 1 : 0, flags);
  default:
    return false;
  }
}

std::filesystem::path SystemSettingsPath() {
  // An unset variable gives an empty, relative path, so it falls back to ~/.config just as a
  // relative one does.
  std::filesystem::path folder(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString());
  if (!folder.is_absolute()) {
    folder = std::filesystem::path(QDir::homePath().toStdString()) / ".config";
  }
  return folder / "metadraw" / "desktop.ini";
}

SystemParameterListener::SystemParameterListener(Callback onChange) : onChange_(std::move(onChange)) {
  ProcessSettings::Instance().Listen(&onChange_);
}

SystemParameterListener::~SystemParameterListener() { ProcessSettings::Instance().StopListening(&onChange_); }

} // namespace sys
