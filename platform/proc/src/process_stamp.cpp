// Processes are reached through a pidfd opened before the stamp is checked:
// the descriptor keeps naming the process it was opened on, so a signal
// can never reach another that took its id in between. /proc/<pid> is read
// through its folder, opened once, for the same reason: what is read there
// is of the process it was opened on, or nothing once that one is gone.

#include "process_stamp.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "geo_path.h"
#include "geo_read_bytes.h"
#include "platform_proc.h"

namespace {

namespace fs = std::filesystem;

std::string BootId() {
  std::string id;
  std::ifstream("/proc/sys/kernel/random/boot_id") >> id;
  return id;
}

// /proc/<pid> of one process.
class ProcFolder {
 public:
  explicit ProcFolder(pid_t pid)
      : m_fd(pid > 0 ? ::open(("/proc/" + std::to_string(pid)).c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                     : -1) {}
  ~ProcFolder() {
    if (m_fd >= 0) ::close(m_fd);
  }
  ProcFolder(const ProcFolder&) = delete;
  ProcFolder& operator=(const ProcFolder&) = delete;

  // The whole of its file `name`; none when it cannot be read.
  std::optional<std::string> Read(const char* name) const {
    const int fd = m_fd < 0 ? -1 : ::openat(m_fd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    const bool read = Geo_ReadUpTo(fd, text.max_size(), text);
    ::close(fd);
    if (!read) return std::nullopt;
    return text;
  }
  // A path to its entry `name` that leads through the opened folder.
  fs::path Entry(const char* name) const {
    return fs::path("/proc/self/fd") / std::to_string(m_fd) / name;
  }

 private:
  int m_fd;
};

// The state letter and the start time of a process from its stat line, in
// which the name in parentheses may hold blanks and parentheses itself.
struct StatFields {
  char state = 0;
  unsigned long long startTicks = 0;
};
std::optional<StatFields> ReadStat(const ProcFolder& process) {
  const std::optional<std::string> line = process.Read("stat");
  if (!line) return std::nullopt;
  const std::size_t nameEnd = line->rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line->substr(nameEnd + 1));
  StatFields stat;
  fields >> stat.state;
  // Fields 4 to 21 (parent, group, ... the interval timer), then field 22.
  std::string skipped;
  for (int field = 4; field <= 21; ++field) fields >> skipped;
  fields >> stat.startTicks;
  if (!fields) return std::nullopt;
  return stat;
}

bool HasEnded(char state) { return state == 'Z' || state == 'X'; }

bool RunsAsStamped(const ProcFolder& process, unsigned long long startTicks,
                   const std::string& bootId) {
  const std::optional<StatFields> stat = ReadStat(process);
  return stat && !HasEnded(stat->state) && stat->startTicks == startTicks && bootId == BootId();
}

// The path of the file the process runs, as it was when the process
// started: /proc writes " (deleted)" after the path of a file removed or
// replaced since.
struct ProgramFile {
  fs::path path;
  bool replaced = false;
};
std::optional<ProgramFile> ProgramFileOf(const ProcFolder& process) {
  constexpr std::string_view kRemoved = " (deleted)";
  std::error_code error;
  const std::string text = fs::read_symlink(process.Entry("exe"), error).native();
  if (error) return std::nullopt;
  if (!text.ends_with(kRemoved)) return ProgramFile{text, false};
  return ProgramFile{text.substr(0, text.size() - kRemoved.size()), true};
}

// The program folder the process takes for its own, as Geo_GetProgramFolder
// finds it in the process: OMBRIX_PROGRAM_DIR of the environment it started
// with (the first one, as the C library finds it) when not empty, taken
// from its working folder when relative; else the folder of its program
// file. None while the environment reads empty: a process between its exec
// and its start already shows its new program file, but the system writes
// its environment only after that, so an empty one may hide a variable
// that names another folder.
std::optional<fs::path> ProgramFolderOf(const ProcFolder& process, const fs::path& programFile) {
  constexpr std::string_view kVariable = "OMBRIX_PROGRAM_DIR=";
  const std::optional<std::string> environment = process.Read("environ");
  if (!environment || environment->empty()) return std::nullopt;
  for (std::size_t at = 0; at < environment->size();) {
    const std::size_t end = std::min(environment->find('\0', at), environment->size());
    const std::string_view entry = std::string_view(*environment).substr(at, end - at);
    if (entry.starts_with(kVariable)) {
      const std::string_view folder = entry.substr(kVariable.size());
      if (!folder.empty()) return process.Entry("cwd") / folder;
      break;
    }
    at = end + 1;
  }
  return programFile.parent_path();
}

// The calls themselves: the C library's declarations of them lack C
// linkage in this Debian's version.
int OpenPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
void SendSignal(int pidfd, int signal) {
  ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

// Readable once the process ended.
bool EndsWithin(int pidfd, std::chrono::milliseconds wait) {
  pollfd ended{pidfd, POLLIN, 0};
  return ::poll(&ended, 1, static_cast<int>(wait.count())) > 0;
}

}  // namespace

std::optional<Geo_ProcessStamp> Geo_ProcessStamp::Of(pid_t pid) {
  const std::optional<StatFields> stat = ReadStat(ProcFolder(pid));
  if (!stat || HasEnded(stat->state)) return std::nullopt;
  Geo_ProcessStamp stamp;
  stamp.m_pid = pid;
  stamp.m_startTicks = stat->startTicks;
  stamp.m_bootId = BootId();
  return stamp;
}

std::optional<Geo_ProcessStamp> Geo_ProcessStamp::FromText(const std::string& text) {
  std::istringstream fields(text);
  Geo_ProcessStamp stamp;
  if (!(fields >> stamp.m_pid >> stamp.m_startTicks >> stamp.m_bootId) || stamp.m_pid <= 0)
    return std::nullopt;
  return stamp;
}

std::string Geo_ProcessStamp::ToText() const {
  return std::to_string(m_pid) + " " + std::to_string(m_startTicks) + " " + m_bootId + "\n";
}

bool Geo_ProcessStamp::IsRunning() const {
  return RunsAsStamped(ProcFolder(m_pid), m_startTicks, m_bootId);
}

bool Geo_ProcessStamp::IsProgramOfThisFolder(const Geo_string& fileName) const {
  const ProcFolder process(m_pid);
  if (!RunsAsStamped(process, m_startTicks, m_bootId)) return false;
  const std::optional<ProgramFile> started = ProgramFileOf(process);
  if (!started) return false;
  const fs::path program = Geo_PathToNative(Geo_ProgramPath(fileName));
  std::error_code error;
  // A file removed since the start is compared by the path it had: the
  // process is still the program whose place a newer file took (the
  // program updated), and none when no file took it.
  const fs::path running = started->replaced ? started->path : process.Entry("exe");
  if (!fs::equivalent(running, program, error)) return false;
  const std::optional<fs::path> folder = ProgramFolderOf(process, started->path);
  return folder && fs::equivalent(*folder, Geo_PathToNative(Geo_GetProgramFolder()), error);
}

bool Geo_ProcessStamp::End(std::chrono::milliseconds grace) const {
  const int pidfd = OpenPidfd(m_pid);
  if (pidfd < 0) return errno == ESRCH;  // no process of that id is left
  bool ended = !IsRunning();
  if (!ended) {
    SendSignal(pidfd, SIGTERM);
    ended = EndsWithin(pidfd, grace);
  }
  if (!ended) {
    SendSignal(pidfd, SIGKILL);
    ended = EndsWithin(pidfd, grace);
  }
  ::close(pidfd);
  return ended;
}
