// The caster settings in the registry: HKEY_LOCAL_MACHINE\software\Zephal\Ntrip
// with the texts "IPAdd", "Mount", "User" (REG_SZ) and "Pass", and the
// numbers "Port", "GGAInterval" and "BoardType" (REG_DWORD). "Pass" is
// written protected (REG_BINARY, platform/protect); a password stored as
// plain REG_SZ text still loads.

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "caster_session.h"
#include "geo_gbk_field.h"
#include "ntrip_api.h"
#include "ntrip_log.h"
#include "protect/protect.h"
#include "registry/registry.h"

namespace {

const wchar_t kNtripKey[] = L"software\\Zephal\\Ntrip";
// The largest protected password: the blob's overhead and a full field.
constexpr std::uint32_t kMaxProtectedBytes = 128;

// Closes the key when the load or save ends, however it ends.
class KeyGuard {
 public:
  explicit KeyGuard(HKEY key) : m_key(key) {}
  ~KeyGuard() { RegCloseKey(m_key); }
  KeyGuard(const KeyGuard&) = delete;
  KeyGuard& operator=(const KeyGuard&) = delete;

 private:
  HKEY m_key;
};

// A text value into a GBK field of N bytes. A field of N bytes holds at
// most N - 1 characters, so the wide buffer has room for N of them with the
// terminator; a value larger than that was not written by this library.
template <std::size_t N>
bool ReadText(HKEY key, const wchar_t* name, char (&field)[N]) {
  wchar_t text[N] = {};
  std::uint32_t type = 0;
  std::uint32_t size = sizeof text;
  if (RegQueryValueEx(key, name, &type, reinterpret_cast<std::uint8_t*>(text), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  text[N - 1] = L'\0';
  Geo_FillGbkField(field, N, Geo_string(text), N - 1);
  return true;
}

enum class PasswordRead { Read, Missing, Unreadable };

// The password: protected (REG_BINARY) or, as older settings keep it,
// plain text. A protected one whose key is gone (a lost key file) is
// Unreadable: the field is left empty.
PasswordRead ReadPassword(HKEY key, char (&field)[64]) {
  std::uint8_t blob[kMaxProtectedBytes];
  std::uint32_t type = 0;
  std::uint32_t size = sizeof blob;
  const std::int32_t result = RegQueryValueEx(key, L"Pass", &type, blob, &size);
  if (result == ERROR_SUCCESS && type == REG_BINARY) {
    std::string secret;
    if (!UnprotectSecret({blob, blob + size}, secret)) {
      std::memset(field, 0, sizeof field);
      return PasswordRead::Unreadable;
    }
    const std::size_t length = Geo_GbkWholeCharacters(secret, sizeof field - 1);
    std::memcpy(field, secret.data(), length);
    std::memset(field + length, 0, sizeof field - length);
    std::memset(secret.data(), 0, secret.size());
    return PasswordRead::Read;
  }
  return (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) && type == REG_SZ &&
                 ReadText(key, L"Pass", field)
             ? PasswordRead::Read
             : PasswordRead::Missing;
}

bool ReadNumber(HKEY key, const wchar_t* name, int& value) {
  std::uint32_t number = 0;
  std::uint32_t type = 0;
  std::uint32_t size = sizeof number;
  if (RegQueryValueEx(key, name, &type, reinterpret_cast<std::uint8_t*>(&number), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof number) {
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

template <std::size_t N>
bool WriteText(HKEY key, const wchar_t* name, const char (&field)[N]) {
  const std::wstring text = Geo_string(std::string(field, strnlen(field, N)).c_str());
  return RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(text.c_str()),
                       static_cast<std::uint32_t>((text.size() + 1) * sizeof(wchar_t))) ==
         ERROR_SUCCESS;
}

bool WritePassword(HKEY key, const char (&field)[64]) {
  std::string secret(field, strnlen(field, sizeof field));
  std::vector<std::uint8_t> blob;
  const bool sealed = ProtectSecret(secret, blob);
  std::memset(secret.data(), 0, secret.size());
  return sealed && RegSetValueEx(key, L"Pass", REG_BINARY, blob.data(),
                                 static_cast<std::uint32_t>(blob.size())) == ERROR_SUCCESS;
}

bool WriteNumber(HKEY key, const wchar_t* name, int value) {
  const std::uint32_t number = static_cast<std::uint32_t>(value);
  return RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const std::uint8_t*>(&number),
                       sizeof number) == ERROR_SUCCESS;
}

}  // namespace

int CasterSession::LoadCasterSettings() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kNtripKey, &key) != ERROR_SUCCESS) {
    WriteLog("LoadCasterSetting Unsuccessfully!");
    return 0;
  }
  KeyGuard closing(key);
  std::lock_guard guard(m_lock);
  // In the handheld's order; the first value missing ends the load and
  // leaves it and the later fields as they were. A password that cannot
  // be unsealed any more does not: the user types it again, and the other
  // settings are not lost with it.
  PasswordRead password = PasswordRead::Missing;
  const bool all = ReadText(key, L"Mount", m_mountPoint) && ReadText(key, L"User", m_user) &&
                   (password = ReadPassword(key, m_password)) != PasswordRead::Missing &&
                   ReadText(key, L"IPAdd", m_address) && ReadNumber(key, L"Port", m_port) &&
                   ReadNumber(key, L"GGAInterval", m_ggaInterval) &&
                   ReadNumber(key, L"BoardType", m_boardType);
  if (password == PasswordRead::Unreadable) {
    SetStatus(Geo_string(kNtripHintPasswordLost).c_str());
    WriteLog(kNtripHintPasswordLost);
  }
  return all ? 1 : 0;
}

int CasterSession::SaveCasterSettings() {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kNtripKey, &key) != ERROR_SUCCESS) {
    WriteLog("SaveCasterSetting Create Key Unsuccessfully");
    return 0;
  }
  KeyGuard closing(key);
  std::lock_guard guard(m_lock);
  const bool all = WriteText(key, L"IPAdd", m_address) && WriteText(key, L"Mount", m_mountPoint) &&
                   WriteText(key, L"User", m_user) && WritePassword(key, m_password) &&
                   WriteNumber(key, L"Port", m_port) &&
                   WriteNumber(key, L"GGAInterval", m_ggaInterval) &&
                   WriteNumber(key, L"BoardType", m_boardType);
  return all ? 1 : 0;
}
