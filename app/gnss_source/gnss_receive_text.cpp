/*
 * Holds back an unfinished line between reads: "A\r\nB" returns "A\r\n" and keeps "B".
 */
#include "gnss_source/gnss_receive_text.h"

std::string GnssReceiveText::Add(std::string_view bytes) {
  m_text.append(bytes);
  std::string lines;
  const std::size_t lineEnd = m_text.rfind("\r\n");
  if (lineEnd != std::string::npos) {
    lines = m_text.substr(0, lineEnd + 2);
    m_text.erase(0, lineEnd + 2);
  }
  if (m_text.size() > kCapacity) {
    // The last "$" may begin a sentence still arriving; without one, everything goes.
    const std::size_t start = m_text.rfind('$');
    m_text.erase(0, start == std::string::npos ? m_text.size() : start);
    if (m_text.size() > kCapacity) m_text.clear();
  }
  return lines;
}
