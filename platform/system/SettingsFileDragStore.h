#pragma once

#include "platform/system/DragSettingStore.h"

namespace sys {

// The setting as the entry "DragFullWindows" of the section "[Desktop]" of
// the settings file (SystemSettingsPath). It is on unless the file says 0:
// a missing file, one that cannot be read, and a value that is not wholly
// a whole number (a garbled or truncated file) count as on. The file is
// read on every call, so a change that another process stores is seen at
// once, and replaced as a whole on every store.
class SettingsFileDragStore final : public DragSettingStore {
public:
  std::optional<std::int32_t> FullWindowDrag() const override;
  bool StoreFullWindowDrag(std::int32_t value) override;
};

} // namespace sys
