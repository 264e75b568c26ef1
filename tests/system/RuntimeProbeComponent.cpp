// A component library loaded as the drawing control is, linked as it is
// against the shared automation runtime and system layer, that tells what
// it sees of them: the class registry, the object runtime, the window
// handles and the system settings.
#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComRuntime.h"
#include "platform/system/SystemParameters.h"
#include "platform/system/WindowHandles.h"

#include <cstdint>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT ole::IUnknown* ProbeCreate(const char* progId) {
  ole::IUnknown* object = nullptr;
  ole::ClassRegistry::Instance().CreateInstance(progId, ole::IID_IUnknown, reinterpret_cast<void**>(&object));
  return object;
}

PROBE_EXPORT int ProbeInitializeCount() { return ole::CoInitializeCount(); }

PROBE_EXPORT QWidget* ProbeWidgetFromHandle(sys::WindowHandle handle) { return sys::WidgetFromHandle(handle); }

PROBE_EXPORT std::int32_t ProbeDragFullWindows() {
  std::int32_t value = -1;
  sys::SystemParametersInfo(sys::SPI_GETDRAGFULLWINDOWS, 0, &value, 0);
  return value;
}

PROBE_EXPORT bool ProbeSetDragFullWindows(std::uint32_t value, std::uint32_t flags) {
  return sys::SystemParametersInfo(sys::SPI_SETDRAGFULLWINDOWS, value, nullptr, flags);
}
