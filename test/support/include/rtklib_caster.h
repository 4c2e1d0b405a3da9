#pragma once
// rtklib's str2str (Debian package rtklib) as an NTRIP caster on
// 127.0.0.1: one mount point "MOUNT" for the user "user" with the password
// "pass", whose stream is what the test writes into the caster's input, a
// TCP port of its own. Clients connected at the time receive each write.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace ombrix_test {

class RtklibCaster {
 public:
  // Starts the caster on `port` and waits (at most 10 s) until it listens;
  // throws std::runtime_error when str2str is missing or never listens.
  explicit RtklibCaster(std::uint16_t port);
  // Killed outright: its orderly stop can wait for ever on a client
  // connection the test has already let go of.
  ~RtklibCaster();
  RtklibCaster(const RtklibCaster&) = delete;
  RtklibCaster& operator=(const RtklibCaster&) = delete;

  std::uint16_t port() const { return m_port; }
  // Writes `bytes` into the caster's input, connecting to it first when
  // needed; false when that fails.
  bool Feed(const std::string& bytes);

 private:
  void End();

  const std::uint16_t m_port;
  const std::uint16_t m_input;
  pid_t m_program = -1;
  int m_output = -1;  // the caster's standard output
  int m_feed = -1;    // the connection to its input
};

// True when something accepts a TCP connection on 127.0.0.1:`port`.
bool CanConnect(std::uint16_t port);

}  // namespace ombrix_test
