#pragma once
// Peer programs of the tests (reference tools from Debian packages, the
// Python readers and simulators of tools/ and tests/), started through
// posix_spawn with an argument vector: never a shell, so no argument is
// ever quoted or split. A program named without a "/" is looked for on PATH.

#include <sys/types.h>

#include <string>
#include <vector>

namespace ombrix_test {

struct ProgramRun {
  int status = -1;     // exit status; -1 when it could not start or was killed
  std::string output;  // its standard output
  std::string errors;  // its standard error
};

// Runs argv[0] with `argv` to its end, `input` on its standard input, in
// `folder` (empty: this process's working folder). Input and output pass
// through files, so a peer that reads slowly or writes much never blocks.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input = {},
                      const std::string& folder = {});

// A peer that keeps running beside the test: its process and the read end
// of a pipe on its standard output. The caller reads, closes, ends and
// reaps it.
struct StartedProgram {
  pid_t pid = -1;
  int output = -1;
};
// Throws std::runtime_error when it cannot start.
StartedProgram StartProgram(const std::vector<std::string>& argv);

// The path of an executable of that name on PATH; empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace ombrix_test
