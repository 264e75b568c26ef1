#pragma once

#include "platform/ole/Dispatch.h"
#include "platform/system/WindowHandles.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <optional>

namespace systest {

// The runtime probe (RuntimeProbeComponent.cpp), loaded once as the class
// registry loads a component, with its symbols kept to itself, and kept
// loaded as components are.
struct RuntimeProbe {
  ole::IUnknown* (*create)(const char* progId) = nullptr;
  int (*initializeCount)() = nullptr;
  QWidget* (*widgetFromHandle)(sys::WindowHandle handle) = nullptr;
  std::int32_t (*dragFullWindows)() = nullptr;
  bool (*setDragFullWindows)(std::uint32_t value, std::uint32_t flags) = nullptr;

  // The probe, or null when it cannot be loaded; the test fails then.
  static const RuntimeProbe* Loaded() {
    static const std::optional<RuntimeProbe> probe = Load();
    EXPECT_TRUE(probe.has_value()) << "the runtime probe cannot be loaded";
    return probe ? &*probe : nullptr;
  }

private:
  static std::optional<RuntimeProbe> Load() {
    void* library = dlopen(RUNTIME_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      ADD_FAILURE() << dlerror();
      return std::nullopt;
    }
    RuntimeProbe probe;
    const bool found = Find(library, "ProbeCreate", probe.create) &&
                       Find(library, "ProbeInitializeCount", probe.initializeCount) &&
                       Find(library, "ProbeWidgetFromHandle", probe.widgetFromHandle) &&
                       Find(library, "ProbeDragFullWindows", probe.dragFullWindows) &&
                       Find(library, "ProbeSetDragFullWindows", probe.setDragFullWindows);
    return found ? std::optional(probe) : std::nullopt;
  }

  template <typename Function>
  static bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    EXPECT_NE(function, nullptr) << name;
    return function != nullptr;
  }
};

} // namespace systest
