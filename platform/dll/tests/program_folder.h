#pragma once
// A temporary program folder for the duration of a test: libraries are
// looked for in it by their handheld names.

#include <stdlib.h>

#include <filesystem>
#include <string>

class ProgramFolder {
public:
  // `pattern` names the folder, ending in XXXXXX for mkdtemp.
  explicit ProgramFolder(std::string pattern) {
    path = mkdtemp(pattern.data());
    setenv("OMBRIX_PROGRAM_DIR", path.c_str(), 1);
  }
  ~ProgramFolder() {
    unsetenv("OMBRIX_PROGRAM_DIR");
    std::filesystem::remove_all(path);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  std::string path;
};
