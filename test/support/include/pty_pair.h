#pragma once
// Two pseudo-terminals joined by socat ("pty,raw,echo=0" both ends): the
// session writes to one end as its receiver port, the test reads what
// arrives at the other.

#include <sys/types.h>

#include <string>

#include "temp_folder.h"

namespace ombrix_test {

class PtyPair {
 public:
  // Throws std::runtime_error when socat is missing or makes no ends.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The end that stands for the receiver's port.
  const std::string& portPath() const { return m_portPath; }
  // Everything that has arrived at the other end so far.
  const std::string& received();

 private:
  const TempFolder m_folder;
  const std::string m_portPath = m_folder.join("port");
  pid_t m_socat = -1;
  int m_peer = -1;
  std::string m_received;
};

}  // namespace ombrix_test
