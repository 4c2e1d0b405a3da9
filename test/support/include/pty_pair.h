#pragma once
// Two pseudo-terminals joined by socat, as a serial cable joins two ports:
// bytes written to one terminal are read at the other. The test gives one
// end to the code under test and reads or writes the other.

#include <sys/types.h>

#include <string>

#include "temp_folder.h"

namespace ombrix_test {

class PtyPair {
 public:
  // Throws std::runtime_error when socat is missing or its terminals do not
  // appear within 10 s.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The terminals' device paths ("/dev/pts/N").
  const std::string& first() const { return m_first; }
  const std::string& second() const { return m_second; }

  // Opens a terminal for reading and writing in raw mode, without making it
  // the controlling terminal: -1 on failure.
  static int OpenRaw(const std::string& device, bool nonBlocking = false);

 private:
  void EndSocat();

  const TempFolder m_folder;
  pid_t m_socat = -1;
  std::string m_first, m_second;
};

}  // namespace ombrix_test
