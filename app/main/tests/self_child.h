#pragma once
// A test of this program run in a child process of its own, so that the
// parent can kill it as a dead battery would and start it again; and the
// server log's reading of the records it uploaded.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scripted_server.h"

extern char** environ;

namespace program_test {

// The tests of this program that `filter` names, started with this
// process's environment, their output appended to `log`; -1 when the
// start failed.
inline pid_t StartSelfChild(const std::string& filter, const std::filesystem::path& log) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> arguments = {program, "--gtest_filter=" + filter};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = -1;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : child;
}

// A started child, killed and reaped once.
class ChildRun {
 public:
  // `limit`: what a wait takes at most; only a broken program takes that long.
  ChildRun(pid_t pid, std::chrono::seconds limit) : m_pid(pid), m_limit(limit) {}
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;
  ~ChildRun() { Kill(); }

  // Waits for `done` while the child lives; false when it ended first (it
  // is reaped then) or the time ran out.
  template <class Condition>
  bool Await(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + m_limit;
    while (!done()) {
      if (m_ended || waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_ended = true;
        return done();
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void Kill() {
    if (m_ended) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
    m_ended = true;
  }
  // Ended by itself, not by the parent's kill or a chosen step's.
  bool EndedByItself() const { return m_ended && !WIFSIGNALED(m_status); }
  bool Killed() const { return m_ended && WIFSIGNALED(m_status) && WTERMSIG(m_status) == SIGKILL; }
  int Status() const { return m_status; }

 private:
  const pid_t m_pid;
  const std::chrono::seconds m_limit;
  bool m_ended = false;
  int m_status = 0;
};

// Where the children's output goes; shown when the test fails.
struct ChildLog {
  std::filesystem::path log;
  ~ChildLog() {
    if (::testing::Test::HasFailure()) std::cout << std::ifstream(log).rdbuf() << "\n";
  }
};

// The lines of a child's progress file: what it did, one line each.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A whole record of `type` the server read and decoded.
inline bool IsWholeRecordOf(const std::string& line, const std::string& type) {
  return ombrix_test::JsonField(line, "dir") == "in" &&
         ombrix_test::JsonField(line, "type") == type &&
         ombrix_test::JsonField(line, "errors") == "[]" &&
         line.find("\"error\"") == std::string::npos;
}

// A whole collected-feature record the server read and decoded.
inline bool IsWholeRecord(const std::string& line) { return IsWholeRecordOf(line, "13"); }

// The feature ids of the whole collected-feature records in the server's
// log, each as often as it arrived.
inline std::multiset<std::uint32_t> ArrivedFeatureIds(const std::vector<std::string>& serverLog) {
  std::multiset<std::uint32_t> ids;
  for (const std::string& line : serverLog)
    if (IsWholeRecord(line))
      ids.insert(std::uint32_t(std::stoul(ombrix_test::JsonField(line, "geoId"))));
  return ids;
}

// The remark of a collected-feature record's attribute text: field name,
// type and value of each field, joined by "*#*".
inline std::string RemarkOf(const std::string& attributes) {
  const std::string separator = "*#*";
  std::size_t at = 0;
  for (int skip = 0; skip < 2 && at != std::string::npos; ++skip) {
    at = attributes.find(separator, at);
    if (at != std::string::npos) at += separator.size();
  }
  if (at == std::string::npos) return {};
  return attributes.substr(at, attributes.find(separator, at) - at);
}

// The number of the last connection the server saw.
inline int LastConnection(const std::vector<std::string>& serverLog) {
  int last = 0;
  for (const std::string& line : serverLog)
    if (ombrix_test::JsonField(line, "event") == "connect")
      last = std::max(last, std::stoi(ombrix_test::JsonField(line, "conn")));
  return last;
}

}  // namespace program_test
