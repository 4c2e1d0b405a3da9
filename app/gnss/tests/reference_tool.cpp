/*
 * Runs an external program for a test and returns the numbers it prints, one row per output line.
 * RunReferenceTool hands over input and output through two temporary files, and ArgvOf makes its
 * argument list from a command line. Trouble is reported as a test failure with an empty result.
 */
#include "reference_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

namespace {
// A temporary file removed when it goes out of scope.
struct TempFile {
  TempFile() {
    char pattern[] = "/tmp/ombrix_gnss_ref_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) {
      close(fd);
      path = pattern;
    }
  }
  ~TempFile() {
    if (!path.empty()) unlink(path.c_str());
  }
  std::string path;
};
}  // namespace

std::vector<std::vector<double>> RunReferenceTool(const std::vector<std::string>& argv,
                                                  const std::string& input) {
  std::vector<std::vector<double>> rows;
  // Files rather than pipes: a large input cannot block on a full pipe.
  TempFile in, out;
  if (in.path.empty() || out.path.empty()) {
    ADD_FAILURE() << "no temporary file";
    return rows;
  }
  // The unnamed stream closes at the end of this statement, so the whole input is in the file
  // before the child opens it.
  std::ofstream(in.path) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.path.c_str(), O_WRONLY | O_TRUNC, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  // posix_spawn does not search PATH, so argv[0] must be the path of the program.
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return rows;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << argv[0] << " failed";
    return rows;
  }

  std::ifstream result(out.path);
  std::string line;
  while (std::getline(result, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    // Stops at the first field that is no number: "1.5 2 m 3" gives {1.5, 2}, and a line starting
    // with a word gives no row.
    for (double v; fields >> v;) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> ArgvOf(const char* commandLine) {
  std::istringstream in(commandLine);
  std::vector<std::string> argv;
  // Quotes do not group: an argument cannot contain a blank.
  for (std::string w; in >> w;) argv.push_back(w);
  return argv;
}
