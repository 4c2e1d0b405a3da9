#pragma once
// The text a GNSS source delivered and that has not been dispatched yet:
// complete lines leave it as soon as they are there, the rest waits for
// the next read. A source that never ends a line would let it grow without
// end, so what waits is bounded.

#include <cstddef>
#include <string>
#include <string_view>

class GnssReceiveText {
 public:
  // The most that waits between reads: many times the longest sentence, so
  // the cap only ever cuts into a stream that has lost its line ends.
  static constexpr std::size_t kCapacity = 64 * 1024;

  // Appends `bytes` and cuts out the text up to and including the last
  // CR LF, which it returns (empty when there is none). When what stays
  // passes the capacity, everything before its last "$" is dropped, and
  // the rest too when it still passes it.
  std::string Add(std::string_view bytes);
  std::size_t Waiting() const { return m_text.size(); }

 private:
  std::string m_text;
};
