// Error texts, exceptions, the thread's last error, and an exception that
// crosses a library loaded with dlopen.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <thread>

#include "geo_error.h"

TEST(GeoError, TableTexts) {
  struct Case {
    int code;
    const wchar_t* text;
  } cases[] = {
      {0, L"OK."},
      {-1, L"Unknown error."},
      {-20, L"Alloc memory failed."},
      {-30, L"Invalid data header."},
      {-40, L"Insert sql failed."},
      {-41, L"Update sql failed."},
      {-42, L"Select Sql failed."},
      {-43, L"DDL sql failed."},
      {-44, L"Invalid database handle."},
      {-49, L"Unknown sql failed."},
      {-50, L"Has no update package."},
      {-60, L"Get file size failed."},
      {-61, L"Open file failed."},
      {-70, L"WSAStartup failed: invalid version."},
      {-80, L"Argument not exist."},
      {5, L"Unknown error."},
      {-2, L"Unknown error."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Geo_Error::errorText(c.code), c.text);
    const Geo_Error e(static_cast<Geo_ErrorCode>(c.code));
    EXPECT_EQ(e.message, c.text);
    EXPECT_EQ(e.code, c.code);  // the given code, even when not in the table
  }
}

TEST(GeoError, SystemTexts) {
  EXPECT_EQ(Geo_Error::systemErrorText(2), L"SYS-2: No such file or directory");
  EXPECT_EQ(Geo_Error::systemErrorText(-1), L"SYS-4294967295: Unknown error -1");
  EXPECT_EQ(Geo_Error::systemErrorText(2102), L"SYS-2102: Unknown error 2102");
}

// The error of the failing call is kept, even when building the text makes
// further calls that fail.
TEST(GeoError, RuntimeExceptionCarriesTheFailedCall) {
  if (open("/nonexistent/ombrix", O_RDONLY) < 0) Geo_SetLastError(errno);
  close(-1);  // changes errno, not the saved error
  const Geo_Runtime_Exception e;
  EXPECT_EQ(e.code, ENOENT);
  EXPECT_EQ(e.message, Geo_Error::systemErrorText(ENOENT));
  EXPECT_EQ(Geo_Error::lastErrorText(), e.message);
}

TEST(GeoError, LastErrorIsPerThread) {
  Geo_SetLastError(11);
  int other = -1;
  std::thread([&] {
    Geo_SetLastError(22);
    other = Geo_GetLastError();
  }).join();
  EXPECT_EQ(other, 22);
  EXPECT_EQ(Geo_GetLastError(), 11);
}

TEST(GeoError, CaughtAcrossDlopenedLibrary) {
  void* library = dlopen(OMBRIX_BIN_DIR "/libcommon_test_throw.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto* throwError = reinterpret_cast<void (*)(int)>(dlsym(library, "common_test_throw_error"));
  ASSERT_NE(throwError, nullptr);
  bool caught = false;
  try {
    throwError(GEO_ERR_WSA_VERSION);
  } catch (Geo_Exception& e) {
    caught = true;
    EXPECT_EQ(e.code, -70);
    EXPECT_EQ(e.message, L"WSAStartup failed: invalid version.");
  }
  EXPECT_TRUE(caught);
  dlclose(library);
}
