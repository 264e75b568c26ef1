/*
 * Keeps the process-wide table of ProgIDs and creates objects from it, through either a registered
 * factory or a component library's entry point. One mutex guards the factory, library and
 * loaded-entry maps, and EntryPointFor relies on its callers already holding it. CreateInstance
 * turns running out of memory into a status. CreateRegisteredInstance looks the ProgID up under
 * the lock and then creates the object outside it.
 */
#include "platform/ole/ClassRegistry.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <new>

namespace ole {

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::RegisterFactory(std::string_view progId, ClassFactory factory) {
  std::lock_guard lock(mutex_);
  // Registering a ProgID again replaces what it had.
  factories_.insert_or_assign(std::string(progId), std::move(factory));
}

void ClassRegistry::UnregisterFactory(std::string_view progId) {
  std::lock_guard lock(mutex_);
  // Removing a ProgID that is not registered does nothing.
  if (const auto found = factories_.find(progId); found != factories_.end()) {
    factories_.erase(found);
  }
}

void ClassRegistry::RegisterLibrary(std::string_view progId, std::string_view libraryPath) {
  std::lock_guard lock(mutex_);
  libraries_.insert_or_assign(std::string(progId), std::string(libraryPath));
}

void ClassRegistry::UnregisterLibrary(std::string_view progId) {
  std::lock_guard lock(mutex_);
  if (const auto found = libraries_.find(progId); found != libraries_.end()) {
    libraries_.erase(found);
  }
}

HRESULT ClassRegistry::LoadRegistryFile(const std::string& path) {
  try {
    return LoadRegistryEntries(path);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ClassRegistry::LoadRegistryEntries(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    return E_FAIL;
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::string line;
  while (std::getline(file, line)) {
    const std::string_view entry = text::TrimWhiteSpace(line);
    const auto equals = entry.find('=');
    if (entry.empty() || entry.front() == '#' || entry.front() == ';' || equals == std::string_view::npos) {
      continue;
    }
    const std::string_view progId = text::TrimWhiteSpace(entry.substr(0, equals));
    // Everything after the first '=' is the library path, so a path may itself contain '='.
    std::filesystem::path library(std::string(text::TrimWhiteSpace(entry.substr(equals + 1))));
    if (progId.empty() || library.empty()) {
      continue;
    }
    if (library.is_relative()) {
      // For a file at /opt/app/reg.ini, "Viewer=lib/viewer.so" registers /opt/app/lib/viewer.so.
      library = folder / library;
    }
    // A later line for the same ProgID replaces an earlier one.
    RegisterLibrary(progId, library.string());
  }
  return S_OK;
}

void ClassRegistry::LoadLibraries() {
  std::lock_guard lock(mutex_);
  try {
    for (const auto& [progId, library] : libraries_) {
      ComponentCreateFunction entry = nullptr;
      // The status is dropped: a failed library is not cached, so CreateInstance tries it again
      // and reports the error.
      EntryPointFor(library, entry);
    }
  } catch (const std::bad_alloc&) {
    // Creating an object reports the memory that ran out.
  }
}

HRESULT ClassRegistry::EntryPointFor(const std::string& libraryPath, ComponentCreateFunction& entry) {
  // loaded_ is keyed by the exact path text, so two spellings of one file are cached separately.
  if (const auto found = loaded_.find(libraryPath); found != loaded_.end()) {
    entry = found->second;
    return S_OK;
  }
  // RTLD_NOW resolves all of the library's symbols here, so unresolved ones fail the load instead
  // of a later call.
  void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    return CO_E_DLLNOTFOUND;
  }
  entry = reinterpret_cast<ComponentCreateFunction>(dlsym(handle, kComponentEntryPoint));
  if (entry == nullptr) {
    // Nothing is cached on failure, so the next request loads the library again.
    dlclose(handle);
    return CO_E_ERRORINDLL;
  }
  // The handle stays open for good; only the entry point is remembered.
  loaded_.emplace(libraryPath, entry);
  return S_OK;
}

HRESULT ClassRegistry::CreateInstance(std::string_view progId, const IID& iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  // A component created in the process runs out of memory the way the
  // registry's own look-up does: as a failure of the call.
  try {
    return CreateRegisteredInstance(progId, iid, object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ClassRegistry::CreateRegisteredInstance(std::string_view progId, const IID& iid, void** object) {
  ClassFactory factory;
  ComponentCreateFunction entry = nullptr;
  std::string registeredName;
  {
    std::lock_guard lock(mutex_);
    if (const auto found = factories_.find(progId); found != factories_.end()) {
      // The factory is copied, so unregistering it while it runs leaves this call unaffected.
      factory = found->second;
    } else if (const auto library = libraries_.find(progId); library != libraries_.end()) {
      if (const HRESULT status = EntryPointFor(library->second, entry); Failed(status)) {
        return status;
      }
      // The name is copied because the map entry may change once the lock is released.
      registeredName = library->first;
    } else {
      return REGDB_E_CLASSNOTREG;
    }
  }
  // The factory runs outside the lock, so that it may itself create objects.
  if (factory) {
    return factory(iid, object);
  }
  // The library learns the ProgID as it was registered, whatever its case here.
  return entry(registeredName.c_str(), &iid, object);
}

} // namespace ole
