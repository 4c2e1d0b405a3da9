// Starting programs with posix_spawn; each started child is reaped by a
// detached thread of its own, so no zombie outlives it and the process's
// SIGCHLD handling stays untouched for those who wait on their children.

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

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

}  // namespace

Geo_string Geo_ProgramPath(const Geo_string& fileName) {
  Geo_string base = fileName;
  const std::wstring exe = L".exe";
  if (base.size() > exe.size() &&
      Geo_string(base.substr(base.size() - exe.size())).toLower() == exe)
    base.resize(base.size() - exe.size());
  return Geo_JoinPath(Geo_GetProgramFolder(), base);
}

pid_t Geo_StartProgram(const Geo_string& fileName, const std::vector<Geo_string>& arguments) {
  std::vector<std::string> texts{Geo_PathToNative(Geo_ProgramPath(fileName))};
  // Arguments reach the program in UTF-8, as paths do.
  for (const Geo_string& argument : arguments) texts.push_back(Geo_PathToNative(argument));
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Geo_SetLastError(error);
    return -1;
  }
  ReapWhenEnded(child);
  return child;
}
