// The caster settings in the registry: the seven values, the protected
// password, and what a missing key or value leaves.

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ntrip_fixture.h"
#include "registry/registry.h"

namespace {

const wchar_t kKey[] = L"software\\Zephal\\Ntrip";

void SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  ASSERT_EQ(RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(text.c_str()),
                          static_cast<std::uint32_t>((text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

void SetNumber(HKEY key, const wchar_t* name, std::uint32_t value) {
  ASSERT_EQ(RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const std::uint8_t*>(&value),
                          sizeof value),
            ERROR_SUCCESS);
}

CasterSettings Filled(const std::string& address, const std::string& mount, const std::string& user,
                      const std::string& password) {
  CasterSettings settings{};
  address.copy(settings.address, sizeof settings.address - 1);
  mount.copy(settings.mountPoint, sizeof settings.mountPoint - 1);
  user.copy(settings.user, sizeof settings.user - 1);
  password.copy(settings.password, sizeof settings.password - 1);
  settings.port = 2101;
  settings.ggaInterval = 17;
  settings.boardType = 1;
  return settings;
}

using CasterSettingsTest = NtripTest;

}  // namespace

// Values of the fields' full size (63 bytes, 31 of them for the address)
// come back whole, every later value with them; the registry file is
// private and holds no byte run of the password.
TEST_F(CasterSettingsTest, FullSizeValuesComeBackWholeAndThePasswordIsProtected) {
  const std::string password = "p" + std::string(61, 'w') + "!";
  const CasterSettings saved = Filled("192.168.100.200" + std::string(16, '9'),
                                      std::string(63, 'M'), std::string(63, 'U'), password);
  {
    CasterSession session;
    session.SetSettings(saved);
    ASSERT_EQ(session.SaveCasterSettings(), 1);
  }
  CasterSession session;
  EXPECT_EQ(session.LoadCasterSettings(), 1);
  const CasterSettings loaded = session.Settings();
  EXPECT_EQ(std::string(loaded.address), std::string(saved.address));
  EXPECT_EQ(std::string(loaded.mountPoint), std::string(63, 'M'));
  EXPECT_EQ(std::string(loaded.user), std::string(63, 'U'));
  EXPECT_EQ(std::string(loaded.password), password);
  EXPECT_EQ(loaded.port, 2101);
  EXPECT_EQ(loaded.ggaInterval, 17);
  EXPECT_EQ(loaded.boardType, 1);

  struct stat status {};
  const std::string file = m_config.join("ombrix/registry/HKEY_LOCAL_MACHINE.ini");
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  const std::string text = RegistryText();
  EXPECT_NE(text.find(std::string(63, 'U')), std::string::npos);
  EXPECT_EQ(text.find("wwwwwwww"), std::string::npos);
  EXPECT_EQ(LogText().find("wwwwwwww"), std::string::npos);
}

// A lost key file leaves the protected password unreadable: everything
// else loads, the password stays empty, and the session says once, in its
// status and its log, that it must be typed again.
TEST_F(CasterSettingsTest, ALostKeyFileLeavesOnlyThePasswordToTypeAgain) {
  const CasterSettings saved = Filled("10.0.0.7", "RTCM32", "rover", "secret");
  {
    CasterSession session;
    session.SetSettings(saved);
    ASSERT_EQ(session.SaveCasterSettings(), 1);
  }
  ASSERT_EQ(std::remove(m_config.join("protect.key").c_str()), 0);

  CasterSession session;
  const CasterSettings loaded = session.Settings();
  EXPECT_STREQ(loaded.password, "");
  EXPECT_STREQ(loaded.mountPoint, "RTCM32");
  EXPECT_STREQ(loaded.user, "rover");
  EXPECT_STREQ(loaded.address, "10.0.0.7");
  EXPECT_EQ(loaded.port, 2101);
  EXPECT_EQ(loaded.ggaInterval, 17);
  EXPECT_EQ(loaded.boardType, 1);
  const std::wstring said = L"Saved password unreadable,please reinput!";
  EXPECT_EQ(session.StatusText(), said);
  const std::string log = LogText();
  const std::string line = "]  Saved password unreadable,please reinput!\r\n";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
}

// Settings written by an older version keep the password as plain text; it
// loads, and Chinese texts come back in the system code page.
TEST_F(CasterSettingsTest, APlainTextPasswordLoads) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, &key), ERROR_SUCCESS);
  SetText(key, L"IPAdd", L"10.0.0.9");
  SetText(key, L"Mount", L"测试站");
  SetText(key, L"User", L"rover");
  SetText(key, L"Pass", L"plain-pass");
  SetNumber(key, L"Port", 2102);
  SetNumber(key, L"GGAInterval", 9);
  SetNumber(key, L"BoardType", 2);
  RegCloseKey(key);

  CasterSession session;
  const CasterSettings loaded = session.Settings();
  EXPECT_STREQ(loaded.password, "plain-pass");
  EXPECT_STREQ(loaded.mountPoint, "\xB2\xE2\xCA\xD4\xD5\xBE");
  EXPECT_STREQ(loaded.address, "10.0.0.9");
  EXPECT_EQ(loaded.port, 2102);
  EXPECT_EQ(loaded.boardType, 2);
}

// Without the key every field keeps its default and the log says so; a
// value missing or too large ends the load there, leaving it and the later
// fields as they were.
TEST_F(CasterSettingsTest, MissingKeyOrValueKeepsTheDefaults) {
  {
    CasterSession session;
    EXPECT_EQ(session.LoadCasterSettings(), 0);
    const CasterSettings loaded = session.Settings();
    EXPECT_EQ(loaded.port, 0);
    EXPECT_EQ(loaded.boardType, 3);
    EXPECT_EQ(loaded.ggaInterval, 5);
    EXPECT_STREQ(loaded.address, "");
    EXPECT_STREQ(loaded.password, "");
    EXPECT_NE(LogText().find("]  LoadCasterSetting Unsuccessfully!\r\n"), std::string::npos);
  }
  struct Case {
    const wchar_t* broken;  // left out, or too large for its field
    bool tooLarge;
    const char* user;
    int port;
  };
  for (const Case& c : {Case{L"Pass", false, "rover", 0}, Case{L"User", true, "", 0},
                        Case{L"GGAInterval", false, "rover", 2101}}) {
    ombrix_test::TempFolder config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, &key), ERROR_SUCCESS);
    SetText(key, L"Mount", L"M");
    SetText(key, L"User", std::wcscmp(c.broken, L"User") == 0 ? std::wstring(64, L'u') : L"rover");
    if (std::wcscmp(c.broken, L"Pass") != 0) SetText(key, L"Pass", L"x");
    SetText(key, L"IPAdd", L"10.0.0.9");
    SetNumber(key, L"Port", 2101);
    if (std::wcscmp(c.broken, L"GGAInterval") != 0) SetNumber(key, L"GGAInterval", 9);
    SetNumber(key, L"BoardType", 1);
    RegCloseKey(key);

    CasterSession session;
    EXPECT_EQ(session.LoadCasterSettings(), 0);
    const CasterSettings loaded = session.Settings();
    EXPECT_STREQ(loaded.mountPoint, "M");
    EXPECT_STREQ(loaded.user, c.user);
    EXPECT_EQ(loaded.port, c.port);
    EXPECT_EQ(loaded.ggaInterval, 5);
    EXPECT_EQ(loaded.boardType, 3);
  }
}
