// Processes are reached through a pidfd opened before the stamp is checked:
// the descriptor keeps naming the process it was opened on, so a signal
// can never reach another that took its id in between.

#include "process_stamp.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

std::string BootId() {
  std::string id;
  std::ifstream("/proc/sys/kernel/random/boot_id") >> id;
  return id;
}

// The state letter and the start time of a process from its stat line, in
// which the name in parentheses may hold blanks and parentheses itself.
struct StatFields {
  char state = 0;
  unsigned long long startTicks = 0;
};
std::optional<StatFields> ReadStat(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(nameEnd + 1));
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
  const std::optional<StatFields> stat = pid > 0 ? ReadStat(pid) : std::nullopt;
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
  const std::optional<StatFields> stat = ReadStat(m_pid);
  return stat && !HasEnded(stat->state) && stat->startTicks == m_startTicks && m_bootId == BootId();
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
