#pragma once
// What the settings tests share: a temporary program folder, whole-file
// reads and writes, and the reference tools (xmllint, iconv, python3) they
// run as peers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "peer_program.h"
#include "program_folder.h"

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

using ombrix_test::RunProgram;

// A fresh folder that the settings code takes as the program folder.
class TempFolderTest : public ::testing::Test {
 protected:
  const ombrix_test::ProgramFolder programFolder;
  const fs::path folder{programFolder.path()};
};

}  // namespace settings_test
