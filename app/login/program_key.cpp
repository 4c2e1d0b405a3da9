/*
 * Reads a registry text value with two queries, one for its type and size and one for its data.
 */
#include "login/program_key.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "registry/registry.h"

Geo_string ReadProgramKeyText(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key) != ERROR_SUCCESS) return {};
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  Geo_string text;
  if (RegQueryValueEx(key, name, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
      size >= sizeof(wchar_t)) {
    std::vector<wchar_t> value(size / sizeof(wchar_t));
    if (RegQueryValueEx(key, name, &type, reinterpret_cast<std::uint8_t*>(value.data()), &size) ==
        ERROR_SUCCESS) {
      // The stored text may lack a terminator, so the search is bounded by the byte size the
      // second query returned, converted to characters.
      const auto end = value.begin() + size / sizeof(wchar_t);
      text.assign(value.begin(), std::find(value.begin(), end, L'\0'));
    }
  }
  RegCloseKey(key);
  return text;
}
