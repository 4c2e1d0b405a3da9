#pragma once
// A process found again after the program that started it died: its id
// with the moment it started and the boot it started in, as /proc tells
// them. An id the system has given to another process since (after the
// stamped one ended, or after a restart) never matches, so nothing is
// ever done to a process the stamp does not name.
//
// Its text, kept in a file by whoever must find the process again, is one
// line: the process id, its start time in clock ticks after the boot, and
// the boot's id (/proc/sys/kernel/random/boot_id), separated by blanks.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "geo_string.h"

class Geo_ProcessStamp {
 public:
  // The process `pid` as it runs now; none when no such process runs.
  static std::optional<Geo_ProcessStamp> Of(pid_t pid);
  // The stamp its text gives; none when the text is no stamp.
  static std::optional<Geo_ProcessStamp> FromText(const std::string& text);
  std::string ToText() const;

  pid_t ProcessId() const { return m_pid; }
  // Whether the stamped process runs (one that ended and waits for its
  // parent to reap it does not).
  bool IsRunning() const;
  // Whether the stamped process runs as the program `fileName` of this
  // program folder (Geo_ProgramPath) started for this program folder, as
  // /proc tells them of it: its program file is that file, or was, when
  // that file has been replaced since it started; and the program folder
  // it takes for its own (the OMBRIX_PROGRAM_DIR of its environment when
  // set, else the folder of its program file) is this one. False when
  // /proc does not tell: a process of another user, or one whose
  // environment reads empty, as it does between its exec and its start
  // (ask again once it runs).
  bool IsProgramOfThisFolder(const Geo_string& fileName) const;
  // Asks the stamped process to end (SIGTERM) and ends it (SIGKILL) when
  // it has not within `grace`; true once it no longer runs.
  bool End(std::chrono::milliseconds grace) const;

 private:
  pid_t m_pid = -1;
  unsigned long long m_startTicks = 0;  // after the boot, as /proc/<pid>/stat says
  std::string m_bootId;
};
