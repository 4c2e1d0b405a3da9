/*
 * Starts other programs through posix_spawnp in two ways: run to the end with files as the
 * standard streams, or left running with standard output on a pipe. Both fill a set of file
 * actions and pass it to one spawn helper, which searches PATH and hands on the environment. A
 * program that cannot start gives an untouched result in the first way and an exception in the
 * second.
 */
#include "peer_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "temp_folder.h"

extern char** environ;

namespace ombrix_test {

namespace {

// Owns the file actions of one spawn.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&m_actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &m_actions; }

 private:
  posix_spawn_file_actions_t m_actions;
};

// The child's pid, or -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& argv, FileActions& actions) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlive the spawn; the null after them ends the
  // list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input,
                      const std::string& folder) {
  // With files in place of pipes the child can fill both outputs while the parent only waits, and
  // neither blocks the other. The folder must live until both files are read back.
  const TempFolder scratch;
  const std::string in = scratch.join("in"), out = scratch.join("out"), err = scratch.join("err");
  // The unnamed stream closes at the end of this statement, so the input is written out before the
  // child opens it.
  std::ofstream(in, std::ios::binary) << input;
  FileActions actions;
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProgramRun run;
  const pid_t pid = Spawn(argv, actions);
  if (pid < 0) return run;
  int status = 0;
  // A program ended by a signal leaves the status at its initial value, but its output is still
  // collected.
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.output = ReadAll(out);
  run.errors = ReadAll(err);
  return run;
}

StartedProgram StartProgram(const std::vector<std::string>& argv) {
  int fds[2];
  // Close-on-exec keeps both ends out of the started programs; the dup2 action gives the child a
  // standard output without that flag.
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
  FileActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), fds[1], STDOUT_FILENO);
  const pid_t pid = Spawn(argv, actions);
  // The reader sees end-of-file only when no write end is left, so the parent's copy has to go.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + (argv.empty() ? std::string("a program") : argv[0]));
  }
  // The caller now owns both: it has to reap the pid and close the read end.
  return {pid, fds[0]};
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty entry in PATH means the current folder: "/a::/b" is searched as /a, then ".", then
    // /b.
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace ombrix_test
