#pragma once
// A scripted simulator of tools/ (a Python program) as the peer of a test:
// started with "--port 0 --log <log> --script <script>" after the script
// steps are written, one JSON object per line; its port is the one it
// prints first ("listening <port>"). Ended and reaped with the object.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ombrix_test {

class ScriptedServer {
 public:
  // Throws std::runtime_error naming `what` when the program does not
  // report a port. `extraArguments` follow the usual ones.
  ScriptedServer(const std::string& program, const std::string& logPath,
                 const std::string& scriptPath, const std::vector<std::string>& script,
                 const std::string& what, const std::vector<std::string>& extraArguments = {});
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  uint16_t port() const { return m_port; }
  pid_t pid() const { return m_child; }

 private:
  pid_t m_child = -1;
  uint16_t m_port = 0;
};

// The value of a key in one compact JSON line the simulators write: the
// number, the list, or the string without quotes (their strings hold no
// quotes or escapes); empty when the key is absent.
std::string JsonField(const std::string& line, const std::string& key);

}  // namespace ombrix_test
