// Starting programs from a temporary program folder: the argument vector
// arrives unsplit, the child is reaped without anyone waiting on it, and a
// missing or non-executable file is refused.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "geo_error.h"
#include "platform_proc.h"
#include "program_folder.h"

namespace {

using ombrix_test::ProgramFolder;

// Waits up to ten seconds for a condition that another process makes true.
template <class Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(StartProgram, MapsHandheldNamesIntoTheProgramFolder) {
  const ProgramFolder folder;
  const Geo_string base(folder.path());
  EXPECT_EQ(Geo_ProgramPath(L"gnss_bridge.exe"), base + L"/gnss_bridge");
  EXPECT_EQ(Geo_ProgramPath(L"Capture.EXE"), base + L"/Capture");
  EXPECT_EQ(Geo_ProgramPath(L"tool"), base + L"/tool");
}

// Each argument is one line of the output, blanks and quotes included; the
// finished child is gone from the process table without a wait here.
TEST(StartProgram, PassesTheArgumentVectorAndReapsTheChild) {
  const ProgramFolder folder;
  const std::string out = folder.join("args.txt");
  WriteFile(folder.join("echoer"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ECHO_TO.part\"\n"
            "mv \"$ECHO_TO.part\" \"$ECHO_TO\"\n",
            0700);
  setenv("ECHO_TO", out.c_str(), 1);
  const pid_t child = Geo_StartProgram(L"echoer.exe", {L"a b", L"\"c\"", L"", L"用户"});
  unsetenv("ECHO_TO");
  ASSERT_GT(child, 0);
  ASSERT_TRUE(Eventually([&] { return !ReadFile(out).empty(); }));
  EXPECT_EQ(ReadFile(out), "a b\n\"c\"\n\n用户\n");
  EXPECT_TRUE(Eventually([&] { return kill(child, 0) != 0 && errno == ESRCH; }));
}

TEST(StartProgram, RefusesMissingAndNonExecutableFiles) {
  const ProgramFolder folder;
  EXPECT_EQ(Geo_StartProgram(L"absent.exe", {}), -1);
  EXPECT_EQ(Geo_GetLastError(), ENOENT);
  WriteFile(folder.join("plain"), "#!/bin/sh\nexit 0\n", 0600);
  EXPECT_EQ(Geo_StartProgram(L"plain.exe", {}), -1);
  EXPECT_EQ(Geo_GetLastError(), EACCES);
}
