// The handheld's registry calls, kept in one INI file per key root.
#pragma once
#include <cstdint>

typedef struct RegistryKey* HKEY;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

constexpr std::uint32_t REG_SZ = 1;  // wide text, terminator included in the size
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;  // 32-bit number

constexpr std::int32_t ERROR_SUCCESS = 0;
constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::int32_t ERROR_ACCESS_DENIED = 5;
constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
constexpr std::int32_t ERROR_MORE_DATA = 234;

// Opens (creating when absent) the key `subKey` ("software\\Ombrix") below a root.
std::int32_t RegCreateKeyEx(HKEY root, const wchar_t* subKey, HKEY* key);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it holds no value and was never created.
std::int32_t RegOpenKeyEx(HKEY root, const wchar_t* subKey, HKEY* key);
// As on the handheld: type out, data copied when it fits (*size in bytes, updated to the
// value's size; ERROR_MORE_DATA when the buffer is short; data may be null to ask the size).
std::int32_t RegQueryValueEx(HKEY key, const wchar_t* name, std::uint32_t* type, std::uint8_t* data,
                             std::uint32_t* size);
std::int32_t RegSetValueEx(HKEY key, const wchar_t* name, std::uint32_t type,
                           const std::uint8_t* data, std::uint32_t size);
std::int32_t RegDeleteValue(HKEY key, const wchar_t* name);
std::int32_t RegCloseKey(HKEY key);
