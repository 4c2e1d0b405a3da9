#pragma once
// What the settings tests share: a temporary program folder, whole-file
// reads and writes, and running the reference tools (xmllint, python3).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace settings_test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Standard output of a shell command with fixed arguments, and its exit code.
inline std::string RunCommand(const std::string& command, int* exitCode = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return output;
  std::array<char, 4096> buffer;
  std::size_t count;
  while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), count);
  const int status = pclose(pipe);
  if (exitCode)
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// A fresh folder that the settings code takes as the program folder.
class TempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ombrix-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    setenv("OMBRIX_PROGRAM_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("OMBRIX_PROGRAM_DIR");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  fs::path folder;
};

}  // namespace settings_test
