#pragma once
// A started program tied to the program that started it, so that it ends
// with its starter unless the starter lets it go: for a program that could
// otherwise outlive its starter with nobody knowing of it.
//
// The tie is a pipe. The starter holds the write end (close-on-exec, so no
// other program it starts holds it too) and hands the read end to the
// program as its descriptor Geo_StartedProgram::kHandedDescriptor, named
// by the program's argument "--starter-pipe=<descriptor>". One byte on the
// pipe lets the program go: it runs on by itself and no longer watches.
// The end of the pipe without that byte means the starter is gone (the
// system closes a process's descriptors as it ends, however it ends): the
// program ends.

#include <optional>
#include <vector>

#include "geo_string.h"

// The starter's end.
class Geo_StarterTether {
 public:
  // Opens the pipe; without one (no descriptor left) the tether is empty:
  // nothing is handed and nothing ties the program.
  Geo_StarterTether();
  // A program not let go ends with the write end closed here.
  ~Geo_StarterTether();
  Geo_StarterTether(Geo_StarterTether&& other) noexcept;
  Geo_StarterTether& operator=(Geo_StarterTether&& other) noexcept;
  Geo_StarterTether(const Geo_StarterTether&) = delete;
  Geo_StarterTether& operator=(const Geo_StarterTether&) = delete;

  // The descriptor to hand the program (Geo_StartedProgram::Start) and the
  // arguments that name it there; -1 and none when empty.
  int ProgramEnd() const { return m_read; }
  std::vector<Geo_string> Arguments() const;
  // After the start: the starter's copy of the program's end is closed.
  void Started();
  // Lets the program outlive the starter.
  void LetGo();

 private:
  void Close();

  int m_read = -1;
  int m_write = -1;
};

// The program's end: the descriptor its arguments name; none when they
// name none.
std::optional<int> Geo_StarterPipeOf(int argc, const char* const* argv);

enum class Geo_StarterWatch {
  LetGo,    // the starter let the program go
  Gone,     // the starter ended without
  Stopped,  // `stop` turned readable first
};
// Waits on the starter's pipe until the starter lets the program go or is
// gone, or until the descriptor `stop` turns readable; the pipe is closed
// then.
Geo_StarterWatch Geo_WatchStarter(int pipe, int stop);
