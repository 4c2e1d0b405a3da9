#pragma once
// A program of the program folder started for a caller that later asks
// whether it has ended and how: the handheld's process record, polled
// without blocking.
//
// Started as Geo_StartProgram starts programs (posix_spawn, an argument
// vector, never a shell). The program gets the standard streams and no
// other descriptor of the starter, whoever opened it (a library, a stream,
// the shell that started the starter): a program left running holds none
// of the starter's files. The handle reaps its child when a poll finds it
// ended; a child still running when the handle goes is left to the reaper
// of programs nobody waits on, so no zombie outlives either.

#include <sys/types.h>

#include <optional>
#include <vector>

#include "geo_string.h"

class Geo_StartedProgram {
 public:
  Geo_StartedProgram() = default;
  ~Geo_StartedProgram();
  Geo_StartedProgram(Geo_StartedProgram&& other) noexcept;
  Geo_StartedProgram& operator=(Geo_StartedProgram&& other) noexcept;
  Geo_StartedProgram(const Geo_StartedProgram&) = delete;
  Geo_StartedProgram& operator=(const Geo_StartedProgram&) = delete;

  // Starts "X.exe" of the program folder (Geo_ProgramPath) with `arguments`
  // after its own name. False, with the calling thread's last error set,
  // when it could not be started (ENOENT: no such file, EACCES: not
  // executable). A handle that already holds a program leaves that one to
  // the reaper first. A `handed` descriptor (not -1) becomes the program's
  // kHandedDescriptor.
  bool Start(const Geo_string& fileName, const std::vector<Geo_string>& arguments, int handed = -1);

  // The number a handed descriptor has in the started program: the first
  // after the standard streams.
  static constexpr int kHandedDescriptor = 3;

  // The child's process id; -1 before a successful start.
  pid_t ProcessId() const { return m_pid; }

  // Never blocks: none while the program runs (or none was started), else
  // its exit code, or 128 plus the signal's number when a signal ended it,
  // or -1 when the child was reaped elsewhere (a SIGCHLD set to ignore).
  // Asking again after the end gives the same code.
  std::optional<int> PollExit();

 private:
  void LeaveToReaper();

  pid_t m_pid = -1;               // the child, until it is reaped or left to the reaper
  std::optional<int> m_exitCode;  // set once a poll has reaped the child
};
