/*
 * Works out the program's folders from the running executable's path, read from the /proc/self/exe
 * link, and loads the component registry found next to that executable.
 */
#include "platform/window/ProgramFolders.h"

#include "platform/ole/ClassRegistry.h"

#include <system_error>

namespace window {

namespace {

// An unreadable link gives an empty path, so every folder then comes out relative: DataFolder, for
// example, gives "../share/metadraw".
std::filesystem::path RunningExecutable() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

} // namespace

std::filesystem::path ExecutableFolder() { return RunningExecutable().parent_path(); }

// lexically_normal folds the "..": with /opt/x/bin as the executable's folder, this gives
// /opt/x/share/metadraw.
std::filesystem::path DataFolder() { return (ExecutableFolder() / ".." / "share" / "metadraw").lexically_normal(); }

std::filesystem::path IconThemeFolder() {
  return (ExecutableFolder() / ".." / "share" / "icons" / "hicolor").lexically_normal();
}

std::filesystem::path ComponentRegistryPathFor(const std::filesystem::path& executable) {
  return (executable.parent_path() / ".." / "lib" / "metadraw" / "components.reg").lexically_normal();
}

ole::HRESULT LoadInstalledComponents() {
  return ole::ClassRegistry::Instance().LoadRegistryFile(ComponentRegistryPathFor(RunningExecutable()).string());
}

} // namespace window
