#pragma once
// The built gnss_bridge run as a process from a temporary program folder
// (a link to build/bin/gnss_bridge), with a scenario for its simulated
// receiver, a port of its own, and its standard error in a file; clients
// on 127.0.0.1 that read its sentences. Waits and free ports are the GNSS
// client tests' own.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "free_port.h"
#include "geo_socket.h"
#include "program_folder.h"
#include "wait_until.h"

extern char** environ;

namespace bridge_test {

// Waits up to 20 seconds for what the bridge makes true; the bound only
// keeps a broken test from hanging.
template <class Condition>
bool Eventually(Condition condition) {
  return ombrix_test::WaitUntil(condition, std::chrono::seconds(20));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::size_t CountOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// The bridge's logs are in the system code page.
inline std::string Gbk(const wchar_t* text) { return Geo_string(text).toMultiByte(); }

// A connection to the bridge and the bytes it sent so far.
class Client {
 public:
  explicit Client(std::uint16_t port) { m_connected = m_socket.connectTcp(L"127.0.0.1", port); }
  ~Client() { m_socket.close(false); }
  bool connected() const { return m_connected; }
  void Send(const std::string& bytes) {
    m_socket.sendAll(bytes.data(), static_cast<std::int32_t>(bytes.size()), 0);
  }
  // Reads what arrives within `milliseconds`; false once the stream ended.
  bool Pump(int milliseconds = 50) {
    if (m_ended || m_socket.waitReadable(milliseconds * 1000LL) <= 0) return !m_ended;
    char buffer[4096];
    const int n = m_socket.recv(buffer, sizeof buffer, 0);
    if (n <= 0) {
      m_ended = true;
    } else {
      m_bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return !m_ended;
  }
  // Reads until `condition` holds of the bytes or the stream ends.
  template <class Condition>
  bool ReadUntil(Condition condition) {
    return Eventually([&] { return condition(m_bytes) || !Pump(); }) && condition(m_bytes);
  }
  bool ReadUntilEnd() {
    return Eventually([&] { return !Pump(); });
  }
  const std::string& bytes() const { return m_bytes; }
  // The complete lines starting with `prefix`, without CR LF.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = m_bytes.find("\r\n", at)) != std::string::npos;
         at = end + 2) {
      const std::string line = m_bytes.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  void Close() { m_socket.close(false); }

 private:
  Geo_Socket m_socket;
  bool m_connected = false;
  bool m_ended = false;
  std::string m_bytes;
};

inline const std::string kOpen = "test$GPCMD,opengps,$GPENDtest";
inline const std::string kExit = "$GPCMD,svrexit,$GPEND";

class BridgeProcess {
 public:
  BridgeProcess() : m_port(ombrix_test::FreePort(SOCK_STREAM)) {
    symlink(OMBRIX_BIN_DIR "/gnss_bridge", m_folder.join("gnss_bridge").c_str());
  }
  ~BridgeProcess() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }

  const ombrix_test::ProgramFolder& folder() const { return m_folder; }
  std::uint16_t port() const { return m_port; }
  pid_t pid() const { return m_pid; }
  std::string Log(const std::string& name = "gpsLog.txt") const {
    return ReadFile(m_folder.join(name));
  }
  std::string Errors() const { return ReadFile(m_folder.join("bridge.err")); }

  // Starts the bridge playing `scenario`, with the extra variables set
  // while it starts.
  void Start(const std::string& scenario,
             const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    std::ofstream(m_folder.join("scenario.txt"), std::ios::binary) << scenario;
    setenv("OMBRIX_RECEIVER_SCENARIO", m_folder.join("scenario.txt").c_str(), 1);
    setenv("OMBRIX_GNSS_BRIDGE_PORT", std::to_string(m_port).c_str(), 1);
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errors = m_folder.join("bridge.err");
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string program = m_folder.join("gnss_bridge");
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("OMBRIX_RECEIVER_SCENARIO");
    unsetenv("OMBRIX_GNSS_BRIDGE_PORT");
    for (const auto& variable : variables) unsetenv(variable.first.c_str());
  }
  // Started and listening, judged by its log (a log left by an earlier
  // run ends with the exit line).
  bool StartServing(const std::string& scenario,
                    const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    Start(scenario, variables);
    return Eventually([&] {
      const std::string log = Log();
      return log.find(Gbk(L"创建监听和接收线程成功！")) != std::string::npos &&
             log.find(Gbk(L"服务器成功退出！")) == std::string::npos;
    });
  }
  // The exit status once the process ended; -1 when it did not end in time.
  int WaitExit() {
    int status = -1;
    const bool ended = Eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; });
    if (!ended) return -1;
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool Listening() const {
    Geo_Socket probe;
    const bool reached = probe.connectTcp(L"127.0.0.1", m_port);
    probe.close(false);
    return reached;
  }

 private:
  const ombrix_test::ProgramFolder m_folder;
  const std::uint16_t m_port;
  pid_t m_pid = -1;
};

}  // namespace bridge_test
