/*
 * Runs a Python server as a child process and learns its port from the first line it prints. The
 * constructor writes the steps to the script file, starts the server on port 0 and blocks until
 * that line arrives; the destructor sends SIGTERM and reaps the child. A separate helper takes
 * single values out of JSON lines by text search.
 */
#include "scripted_server.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "peer_program.h"

namespace ombrix_test {

ScriptedServer::ScriptedServer(const std::string& program, const std::string& logPath,
                               const std::string& scriptPath,
                               const std::vector<std::string>& script, const std::string& what,
                               const std::vector<std::string>& extraArguments) {
  {
    // The enclosing block closes the file, so the whole script is written before the server
    // starts.
    std::ofstream out(scriptPath);
    for (const std::string& step : script) out << step << "\n";
  }
  std::vector<std::string> argv = {"/usr/bin/python3", program,   "--port", "0", "--log", logPath,
                                   "--script",         scriptPath};
  argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
  const StartedProgram started = StartProgram(argv);
  m_child = started.pid;
  // The stream takes over the descriptor, so fclose also closes the pipe.
  FILE* out = fdopen(started.output, "r");
  char line[128] = {};
  unsigned port = 0;
  // A server that exits early closes its end of the pipe, and fgets then returns null instead of
  // waiting on.
  const bool listening =
      out && std::fgets(line, sizeof line, out) && std::sscanf(line, "listening %u", &port) == 1;
  if (out) std::fclose(out);
  if (!listening) {
    kill(m_child, SIGTERM);
    waitpid(m_child, nullptr, 0);
    throw std::runtime_error(what + " did not start");
  }
  m_port = static_cast<uint16_t>(port);
}

ScriptedServer::~ScriptedServer() {
  kill(m_child, SIGTERM);
  int status = 0;
  waitpid(m_child, &status, 0);
}

std::string JsonField(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = line.find(tag);
  if (at == std::string::npos) return {};
  const std::size_t start = at + tag.size();
  if (line[start] == '"') {
    const std::size_t end = line.find('"', start + 1);
    return line.substr(start + 1, end - start - 1);
  }
  if (line[start] == '[') return line.substr(start, line.find(']', start) - start + 1);
  return line.substr(start, line.find_first_of(",}", start) - start);
}

}  // namespace ombrix_test
