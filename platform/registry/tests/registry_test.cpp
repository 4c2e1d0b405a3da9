// The registry calls against real files in a temporary config folder, with
// no QCoreApplication (NtripAgent has none).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "registry/registry.h"

namespace {

// Runs the registry calls against real INI files under a temporary folder that lasts for one test.
// SetUp points XDG_CONFIG_HOME at that folder before any key is touched, and the store works out
// its path from the variable on every call, so values written by one test are not there in the
// next. The static helpers go through the public calls, while Folder and FileBytes look at the
// disk directly. Tests of persistence close a key and open it again before they read.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test writes keys without a
    // temporary folder to hold them.
    ASSERT_TRUE(m_config.isValid());
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()).constData(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  QString Folder() const { return m_config.path() + "/ombrix/registry"; }
  // A file that cannot be opened reads as empty, so a search for text in it fails just as for an
  // empty file.
  QByteArray FileBytes(const char* root) const {
    QFile file(Folder() + "/" + root + ".ini");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The caller owns the returned handle and ends it with RegCloseKey. A failed create is reported
  // but not fatal, since gtest's ASSERT macros cannot be used in a function that returns a value;
  // the null handle then makes later calls return ERROR_INVALID_PARAMETER.
  static HKEY Create(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, &key), ERROR_SUCCESS);
    return key;
  }
  static std::int32_t SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and counts the terminator: L"abc" passes 4 * sizeof(wchar_t).
    return RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(text.c_str()),
                         static_cast<std::uint32_t>((text.size() + 1) * sizeof(wchar_t)));
  }
  static std::int32_t SetNumber(HKEY key, const wchar_t* name, std::uint32_t number) {
    return RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const std::uint8_t*>(&number),
                         sizeof number);
  }
  static std::wstring Text(HKEY key, const wchar_t* name) {
    // Holds 63 characters and the terminator. A longer value gives ERROR_MORE_DATA with nothing
    // copied, so the check fails and the zeroed buffer comes back as empty text.
    wchar_t buffer[64] = {};
    std::uint32_t type = 0;
    std::uint32_t size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(key, name, &type, reinterpret_cast<std::uint8_t*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    return buffer;
  }

  QTemporaryDir m_config;
};

TEST_F(Registry, ValuesComeBackWithTheirTypeAndSize) {
  struct Case {
    const wchar_t* name;
    std::uint32_t type;
    std::vector<std::uint8_t> bytes;
  };
  // The comma, equals sign, semicolon and quotes all have a meaning in INI syntax, so this text
  // shows that they are escaped on the way out and restored on the way in.
  const std::wstring chinese = L"登录 a,b=c;\"x\"";
  const auto wideBytes = [](const std::wstring& text) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(text.c_str());
    return std::vector<std::uint8_t>(begin, begin + (text.size() + 1) * sizeof(wchar_t));
  };
  // The largest 32-bit number is stored as "dword:4294967295", which a signed parse would reject.
  const std::uint32_t number = 0xFFFFFFFFu;
  const auto* numberBytes = reinterpret_cast<const std::uint8_t*>(&number);
  // The edge cases are in the names as well as the bytes. L"dword:42" is stored as "sz:dword:42"
  // and so stays text, the empty text comes back as one terminator, and the empty name becomes the
  // entry "v.". The last name is written as a%2Fb%5Cc%2525: the percent sign is escaped first, so
  // the ones added for the slashes are not escaped again.
  const std::vector<Case> cases = {
      {L"text", REG_SZ, wideBytes(chinese)},
      {L"empty text", REG_SZ, wideBytes(L"")},
      {L"looks like a number", REG_SZ, wideBytes(L"dword:42")},
      {L"number", REG_DWORD, {numberBytes, numberBytes + 4}},
      {L"binary", REG_BINARY, {0x00, 0xFF, 0x10, 0x7F}},
      {L"empty binary", REG_BINARY, {}},
      {L"", REG_SZ, wideBytes(L"the key's default value")},
      {L"a/b\\c%25", REG_DWORD, {1, 0, 0, 0}},
  };
  HKEY key = Create(HKEY_CURRENT_USER, L"software\\Ombrix");
  for (const Case& c : cases) {
    // The empty binary may pass a null pointer here, which is accepted because its size is 0.
    ASSERT_EQ(RegSetValueEx(key, c.name, c.type, c.bytes.data(),
                            static_cast<std::uint32_t>(c.bytes.size())),
              ERROR_SUCCESS)
        << c.name;
  }
  RegCloseKey(key);
  key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key), ERROR_SUCCESS);
  for (const Case& c : cases) {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // With null data the call succeeds although size starts at 0, and only reports how many bytes
    // are needed.
    ASSERT_EQ(RegQueryValueEx(key, c.name, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    ASSERT_EQ(size, c.bytes.size()) << c.name;
    // Three marker bytes follow the space the call is told about, so a write past the value shows
    // up at data[size]. They also keep the pointer non-null for the empty binary.
    std::vector<std::uint8_t> data(size + 3, 0xAB);
    ASSERT_EQ(RegQueryValueEx(key, c.name, &type, data.data(), &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + size), c.bytes) << c.name;
    EXPECT_EQ(data[size], 0xAB) << "written past the value: " << c.name;
  }
  RegCloseKey(key);
  EXPECT_TRUE(FileBytes("HKEY_CURRENT_USER").contains("登录")) << "text is kept as UTF-8";
}

TEST_F(Registry, ShortBufferGetsMoreDataAndTheSize) {
  HKEY key = Create(HKEY_CURRENT_USER, L"software\\Ombrix");
  ASSERT_EQ(SetText(key, L"DefaultPassword", L"abc"), ERROR_SUCCESS);
  wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
  // One character short: L"abc" needs four with its terminator.
  std::uint32_t size = 3 * sizeof(wchar_t);
  EXPECT_EQ(RegQueryValueEx(key, L"DefaultPassword", nullptr,
                            reinterpret_cast<std::uint8_t*>(buffer), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4 * sizeof(wchar_t));
  EXPECT_EQ(buffer[0], L'x') << "nothing copied into a short buffer";
  // No reset of size is needed, because the failed call left the required size in it and the
  // buffer has exactly that room.
  EXPECT_EQ(RegQueryValueEx(key, L"DefaultPassword", nullptr,
                            reinterpret_cast<std::uint8_t*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, L"abc");
  RegCloseKey(key);
}

// Text given without its terminator is kept whole; a number must be four bytes.
TEST_F(Registry, SizesOnSet) {
  HKEY key = Create(HKEY_CURRENT_USER, L"software\\Ombrix");
  const wchar_t text[] = {L'a', L'b'};
  ASSERT_EQ(
      RegSetValueEx(key, L"t", REG_SZ, reinterpret_cast<const std::uint8_t*>(text), sizeof text),
      ERROR_SUCCESS);
  EXPECT_EQ(Text(key, L"t"), L"ab");
  const std::uint8_t two[] = {1, 2};
  EXPECT_EQ(RegSetValueEx(key, L"n", REG_DWORD, two, sizeof two), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, L"n", 7, two, sizeof two), ERROR_INVALID_PARAMETER)
      << "multi-text is not kept";
  EXPECT_EQ(RegSetValueEx(key, L"n", REG_BINARY, nullptr, 2), ERROR_INVALID_PARAMETER);
  // None of the three refused writes left a value behind, as type and size are checked before the
  // file is touched.
  EXPECT_EQ(RegQueryValueEx(key, L"n", nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, NamesIgnoreCase) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\OMBRIX");
  ASSERT_EQ(SetNumber(key, L"Port", 5001), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"software\\ombrix", &key), ERROR_SUCCESS);
  std::uint32_t number = 0;
  std::uint32_t size = sizeof number;
  // Names are lower-cased on both write and read, so Port, PORT and port all lead to the entry
  // "v.port".
  EXPECT_EQ(RegQueryValueEx(key, L"PORT", nullptr, reinterpret_cast<std::uint8_t*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(number, 5001u);
  ASSERT_EQ(SetNumber(key, L"port", 5002), ERROR_SUCCESS) << "the same value, not a second one";
  size = sizeof number;
  EXPECT_EQ(RegQueryValueEx(key, L"Port", nullptr, reinterpret_cast<std::uint8_t*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(number, 5002u);
  RegCloseKey(key);
}

TEST_F(Registry, KeysExistOnceCreatedAndRootsAreSeparateFiles) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"software\\Zephal\\Ntrip", &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(QFile::exists(Folder() + "/HKEY_LOCAL_MACHINE.ini")) << "opening writes nothing";
  key = Create(HKEY_LOCAL_MACHINE, L"software\\Zephal\\Ntrip");
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"software\\Zephal\\Ntrip", &key), ERROR_SUCCESS)
      << "an empty key exists once created";
  ASSERT_EQ(SetText(key, L"Caster", L"x"), ERROR_SUCCESS);
  RegCloseKey(key);
  // The parent was never created by itself and holds no "k" entry; it counts as existing because
  // it has a child group.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"software\\Zephal", &key), ERROR_SUCCESS)
      << "a parent exists";
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"software\\Zephal\\Ntrip", &key),
            ERROR_FILE_NOT_FOUND);
  // The value is stored as an entry of that name inside the key's group, and an entry has no
  // children, which is what opening looks for.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"software\\Zephal\\Ntrip\\v.caster", &key),
            ERROR_FILE_NOT_FOUND)
      << "a value is not a key";
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"software\\Zephal\\Ntrip", &key), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, L"caster"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, L"caster"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueEx(key, L"Caster", nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, FolderAndFilesArePrivate) {
  ::umask(022);
  // Under the umask set above, default modes would be 0755 and 0644, so the exact checks below
  // show that the store sets its own.
  HKEY key = Create(HKEY_CURRENT_USER, L"software\\Ombrix");
  ASSERT_EQ(SetText(key, L"DefaultPassword", L"secret"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, L"DefaultPassword", L"secret2"), ERROR_SUCCESS)
      << "a rewrite keeps the mode";
  RegCloseKey(key);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(Folder()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(QFile::encodeName(Folder() + "/HKEY_CURRENT_USER.ini").constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A file where the folder should be stops every write, whoever runs the test.
TEST_F(Registry, UnusableFolderIsAccessDenied) {
  ASSERT_TRUE(QDir().mkpath(m_config.path() + "/ombrix"));
  // The path exists, so the store skips making the folder, and opening the INI file beneath a
  // plain file then fails. This does not depend on permissions, so it holds for root too.
  QFile blocker(Folder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetNumber(HKEY_CURRENT_USER, L"x", 1), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, NullArguments) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(nullptr, L"x", &key), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"x", nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(nullptr, L"x", REG_BINARY, nullptr, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(nullptr, L"x", nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  std::uint8_t byte = 0;
  // A buffer without a size is refused before any lookup, since its length is unknown.
  EXPECT_EQ(RegQueryValueEx(HKEY_CURRENT_USER, L"x", nullptr, &byte, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_PARAMETER);
  // The roots are static objects, so closing one must not delete it.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << "a root stays usable";
  EXPECT_EQ(SetNumber(HKEY_CURRENT_USER, L"atroot", 1), ERROR_SUCCESS);
}

// Two threads write their own values into one file: neither loses the other's.
TEST_F(Registry, TwoThreadsKeepEachOthersValues) {
  constexpr std::uint32_t kEach = 40;
  // Each thread has its own handle, but both write the same file. Every set reads, changes and
  // syncs the file under one lock; without it, one thread could write back a copy that lacks the
  // other's latest value.
  const auto writer = [](const wchar_t* prefix) {
    HKEY key = Create(HKEY_CURRENT_USER, L"software\\Ombrix");
    for (std::uint32_t i = 0; i < kEach; ++i) {
      const std::wstring name = prefix + std::to_wstring(i);
      EXPECT_EQ(SetNumber(key, name.c_str(), i), ERROR_SUCCESS);
    }
    RegCloseKey(key);
  };
  std::thread a(writer, L"a");
  std::thread b(writer, L"b");
  a.join();
  b.join();
  HKEY key = Create(HKEY_CURRENT_USER, L"software\\Ombrix");
  for (const wchar_t* prefix : {L"a", L"b"}) {
    for (std::uint32_t i = 0; i < kEach; ++i) {
      const std::wstring name = prefix + std::to_wstring(i);
      // A start value outside 0 to 39 makes a read that leaves number untouched fail the
      // comparison.
      std::uint32_t number = 0xFFFF;
      std::uint32_t size = sizeof number;
      ASSERT_EQ(RegQueryValueEx(key, name.c_str(), nullptr,
                                reinterpret_cast<std::uint8_t*>(&number), &size),
                ERROR_SUCCESS)
          << QString::fromStdWString(name).toStdString();
      EXPECT_EQ(number, i);
    }
  }
  RegCloseKey(key);
}

}  // namespace
