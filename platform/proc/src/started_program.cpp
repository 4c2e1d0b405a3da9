// Starting programs with posix_spawn. A child nobody polls to its end is
// reaped by a detached thread of its own, so the process's SIGCHLD
// handling stays untouched for those who wait on their children.

#include "started_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

#include "geo_error.h"
#include "geo_path.h"
#include "platform_proc.h"

extern char** environ;

namespace {

void ReapWhenEnded(pid_t child) {
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

int ExitCodeOf(int status) {
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

Geo_StartedProgram::~Geo_StartedProgram() { LeaveToReaper(); }

Geo_StartedProgram::Geo_StartedProgram(Geo_StartedProgram&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_exitCode(std::exchange(other.m_exitCode, {})) {}

Geo_StartedProgram& Geo_StartedProgram::operator=(Geo_StartedProgram&& other) noexcept {
  if (this != &other) {
    LeaveToReaper();
    m_pid = std::exchange(other.m_pid, -1);
    m_exitCode = std::exchange(other.m_exitCode, {});
  }
  return *this;
}

void Geo_StartedProgram::LeaveToReaper() {
  if (m_pid > 0 && !m_exitCode) ReapWhenEnded(m_pid);
  m_pid = -1;
  m_exitCode.reset();
}

bool Geo_StartedProgram::Start(const Geo_string& fileName, const std::vector<Geo_string>& arguments,
                               int handed) {
  LeaveToReaper();
  std::vector<std::string> texts{Geo_PathToNative(Geo_ProgramPath(fileName))};
  // Arguments reach the program in UTF-8, as paths do.
  for (const Geo_string& argument : arguments) texts.push_back(Geo_PathToNative(argument));
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t descriptors;
  posix_spawn_file_actions_init(&descriptors);
  // The copy loses close-on-exec, even where the handed descriptor is
  // already the one it is copied to.
  if (handed >= 0) posix_spawn_file_actions_adddup2(&descriptors, handed, kHandedDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&descriptors,
                                           handed >= 0 ? kHandedDescriptor + 1 : kHandedDescriptor);
  pid_t child = -1;
  const int error = posix_spawn(&child, argv[0], &descriptors, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&descriptors);
  if (error != 0) {
    Geo_SetLastError(error);
    return false;
  }
  m_pid = child;
  return true;
}

std::optional<int> Geo_StartedProgram::PollExit() {
  if (m_pid <= 0 || m_exitCode) return m_exitCode;
  int status = 0;
  pid_t ended = 0;
  do {
    ended = waitpid(m_pid, &status, WNOHANG);
  } while (ended < 0 && errno == EINTR);
  if (ended == m_pid) m_exitCode = ExitCodeOf(status);
  // Someone else reaped it: ended, with no code to tell.
  if (ended < 0) m_exitCode = -1;
  return m_exitCode;
}
