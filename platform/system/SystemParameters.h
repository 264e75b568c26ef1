#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace sys {

inline constexpr std::uint32_t SPI_SETDRAGFULLWINDOWS = 0x0025;
inline constexpr std::uint32_t SPI_GETDRAGFULLWINDOWS = 0x0026;
// Flags of a set: keep the value in the stored settings, and tell the
// listeners of the process.
inline constexpr std::uint32_t SPIF_UPDATEINIFILE = 1;
inline constexpr std::uint32_t SPIF_SENDCHANGE = 2;

// Reads or changes a system setting. The one setting known is full-window
// dragging (window contents shown while a window is dragged):
// - SPI_GETDRAGFULLWINDOWS writes 1 or 0 as a 32-bit integer at pvParam;
// - SPI_SETDRAGFULLWINDOWS takes the value in param (not 0 means on).
//   With SPIF_UPDATEINIFILE it is stored in the session's store of the
//   setting (DragSettingStore: xfwm4's own setting on Xfce, else the
//   settings file); without, it holds for this process only.
// The stored value is read from the store on every get, so a change that
// another process stores is seen at once. Every part of this process, the
// separately loaded drawing control included, shares this one copy of the
// system layer, and with it the store and the value for this process only.
// False for an unknown action, a null pvParam on a get, a store that does
// not answer a get, or one that cannot store a set; nothing changes then.
// Call it on the thread that runs the application's event loop.
bool SystemParametersInfo(std::uint32_t action, std::uint32_t param, void* pvParam, std::uint32_t flags);

// The settings file, where the setting is kept on desktops whose window
// manager keeps none that we reach, and beside which the note of a run that
// switched it off lies on every desktop: "metadraw/desktop.ini" in
// $XDG_CONFIG_HOME, or in ~/.config when that is unset or not an absolute
// path.
std::filesystem::path SystemSettingsPath();

// Calls back after every set with SPIF_SENDCHANGE anywhere in the process,
// with the action that was performed, for as long as the listener lives.
// The call comes at once, on the thread that made the change; a listener
// that goes while others are being called is not called any more.
class SystemParameterListener {
public:
  using Callback = std::function<void(std::uint32_t action)>;

  explicit SystemParameterListener(Callback onChange);
  SystemParameterListener(const SystemParameterListener&) = delete;
  SystemParameterListener& operator=(const SystemParameterListener&) = delete;
  ~SystemParameterListener();

private:
  const Callback onChange_;
};

} // namespace sys
