/*
 * Reads and writes the full-window-drag setting as one entry of the settings file through
 * IniDocument, loading the file afresh on every call.
 */
#include "platform/system/SettingsFileDragStore.h"

#include "platform/ini/IniDocument.h"
#include "platform/system/SystemParameters.h"

#include <string>
#include <string_view>
#include <system_error>

namespace sys {

namespace {

constexpr std::string_view kSection = "Desktop";
constexpr std::string_view kDragFullWindowsKey = "DragFullWindows";

} // namespace

std::optional<std::int32_t> SettingsFileDragStore::FullWindowDrag() const {
  const auto value = ini::IniDocument::Load(SystemSettingsPath()).WholeNumber(kSection, kDragFullWindowsKey);
  // Only a whole number equal to 0 gives off; an absent or unparsable entry gives 1, so this store
  // always answers.
  return value && *value == 0 ? 0 : 1;
}

bool SettingsFileDragStore::StoreFullWindowDrag(std::int32_t value) {
  const std::filesystem::path path = SystemSettingsPath();
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  ini::IniDocument document = ini::IniDocument::Load(path);
  // Loading first keeps the file's other entries; any value but 0 is stored as 1.
  document.SetValue(kSection, kDragFullWindowsKey, std::to_string(value != 0 ? 1 : 0));
  return document.Save(path);
}

} // namespace sys
