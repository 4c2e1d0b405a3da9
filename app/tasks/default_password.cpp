/*
 * Reads a text value of the current user's registry in two queries, first its size, then its
 * characters. A missing key, a missing value or another type gives an empty string.
 */
#include "default_password.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "registry/registry.h"

Geo_string ReadDefaultPassword() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key) != ERROR_SUCCESS) return {};
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  Geo_string password;
  if (RegQueryValueEx(key, L"DefaultPassword", &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ && size >= sizeof(wchar_t)) {
    std::vector<wchar_t> text(size / sizeof(wchar_t));
    if (RegQueryValueEx(key, L"DefaultPassword", &type,
                        reinterpret_cast<std::uint8_t*>(text.data()), &size) == ERROR_SUCCESS) {
      // The second query updates the size, so the search ends there even when the stored text has
      // no terminator.
      const auto end = text.begin() + size / sizeof(wchar_t);
      password.assign(text.begin(), std::find(text.begin(), end, L'\0'));
    }
  }
  RegCloseKey(key);
  return password;
}
