// LoadLibrary, GetProcAddress and FreeLibrary over dlopen.

#include "platform_dll.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

#include "geo_error.h"
#include "geo_path.h"

// Turns a handheld library name into an absolute path and loads, queries and frees it through the
// dl functions, turning their failures into errno values for the last error.
Geo_string Geo_LibraryPath(const Geo_string& fileName) {
  Geo_string base = fileName;
  const std::wstring dll = L".dll";
  // The comparison is strict, so a bare ".dll" is not cut down to an empty name.
  if (base.size() > dll.size() &&
      Geo_string(base.substr(base.size() - dll.size())).toLower() == dll) {
    base.resize(base.size() - dll.size());
  }
  return Geo_GetProgramFolder() + L"/lib" + base + L".so";
}

HMODULE LoadLibrary(const Geo_string& fileName) {
  const std::string path = Geo_PathToNative(Geo_LibraryPath(fileName));
  struct stat info {};
  // Checked first because dlopen gives no errno to tell a missing file from a broken one.
  if (::stat(path.c_str(), &info) != 0) {
    Geo_SetLastError(errno);
    return nullptr;
  }
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
  HMODULE module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    Geo_SetLastError(ENOEXEC);
  }
  return module;
}

void* GetProcAddress(HMODULE module, const char* name) {
  void* entry = module != nullptr && name != nullptr ? dlsym(module, name) : nullptr;
  if (entry == nullptr) {
    Geo_SetLastError(ENOENT);
  }
  return entry;
}

bool FreeLibrary(HMODULE module) {
  if (module == nullptr || dlclose(module) != 0) {
    Geo_SetLastError(EINVAL);
    return false;
  }
  return true;
}
