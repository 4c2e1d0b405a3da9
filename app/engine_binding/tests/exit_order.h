#pragma once
// The file in the program folder where the binding's probe program and the
// fake engine library note, line by line, what ended at process exit.

#include <cstdio>
#include <cstdlib>
#include <string>

inline void AppendExitOrder(const char* line) {
  const char* folder = std::getenv("OMBRIX_PROGRAM_DIR");
  const std::string path = std::string(folder ? folder : ".") + "/exit_order";
  if (FILE* file = std::fopen(path.c_str(), "a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}
