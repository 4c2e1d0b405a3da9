#pragma once
// rtklib's stream server (Debian package rtklib) as an NTRIP caster on
// 127.0.0.1: the mount point MOUNT of user "user" with password "pass" on
// `port`, fed from a TCP server port of its own; the clients connected at
// the time receive each write into it.

#include <cstdint>
#include <string>

#include "peer_program.h"

namespace ombrix_test {

class Str2Str {
 public:
  // Throws std::runtime_error when str2str is missing. It listens a moment
  // after the start (CanConnect).
  explicit Str2Str(std::uint16_t port);
  // Killed outright: its orderly stop can wait for ever on a client
  // connection the test has already let go of.
  ~Str2Str();
  Str2Str(const Str2Str&) = delete;
  Str2Str& operator=(const Str2Str&) = delete;
  // The port whose bytes become the stream.
  std::uint16_t inputPort() const { return m_input; }
  // Writes `bytes` into that port, connecting to it the first time; false
  // when that fails.
  bool Feed(const std::string& bytes);

 private:
  std::uint16_t m_input = 0;
  StartedProgram m_program;
  int m_feed = -1;  // the connection to the input port
};

// Whether something listens on the port of 127.0.0.1.
bool CanConnect(std::uint16_t port);

}  // namespace ombrix_test
