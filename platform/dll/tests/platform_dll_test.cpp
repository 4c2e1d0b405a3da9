// Loading libraries by their handheld names from the program folder.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "geo_error.h"
#include "platform_dll.h"
#include "program_folder.h"

using ombrix_test::ProgramFolder;

// Checks the name mapping, then a full load, lookup, call and release, and last the error codes.
// Each test has its own program folder, which must exist before a path is built or a library
// loaded.
TEST(PlatformDll, MapsHandheldNamesIntoTheProgramFolder) {
  const ProgramFolder folder;
  const Geo_string base = Geo_string(folder.path());
  EXPECT_EQ(Geo_LibraryPath(L"msgcodec_ce.dll"), base + L"/libmsgcodec_ce.so");
  // The suffix matches in any case, while the rest of the name keeps its capitals.
  EXPECT_EQ(Geo_LibraryPath(L"NtripAgent.DLL"), base + L"/libNtripAgent.so");
  EXPECT_EQ(Geo_LibraryPath(L"resource"), base + L"/libresource.so");
}

TEST(PlatformDll, LoadsResolvesAndFrees) {
  const ProgramFolder folder;
  // The library is copied under its mapped name, because the loader looks for "answer.dll" as
  // libanswer.so.
  std::filesystem::copy_file(TEST_LIB_PATH, folder.path() + "/libanswer.so");
  HMODULE module = LoadLibrary(L"answer.dll");
  ASSERT_NE(module, nullptr);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, "question"), nullptr);
  EXPECT_EQ(Geo_GetLastError(), ENOENT);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(PlatformDll, MissingOrBrokenLibraries) {
  const ProgramFolder folder;
  EXPECT_EQ(LoadLibrary(L"absent.dll"), nullptr);
  EXPECT_EQ(Geo_GetLastError(), ENOENT);
  // A file that is no library.
  FILE* f = std::fopen((folder.path() + "/libbroken.so").c_str(), "w");
  // The file exists, so the failure comes from dlopen and gives ENOEXEC, not ENOENT.
  std::fputs("not a library", f);
  std::fclose(f);
  EXPECT_EQ(LoadLibrary(L"broken.dll"), nullptr);
  EXPECT_EQ(Geo_GetLastError(), ENOEXEC);
}
