/*
 * Makes a uniquely named folder, under TMPDIR or else /tmp by default, and removes it with its
 * contents in the destructor.
 */
#include "temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace ombrix_test {

namespace {

std::string SystemTemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

TempFolder::TempFolder() : TempFolder(SystemTemporaryFolder()) {}

TempFolder::TempFolder(const std::string& parent) {
  std::string pattern = parent + "/ombrix-test-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so afterwards the pattern is the real
  // path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no temporary folder in " + parent + ": " + std::strerror(errno));
  }
  m_path = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload reports a failed removal here instead of throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace ombrix_test
