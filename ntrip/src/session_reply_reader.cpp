/*
 * Splits a caster's answer into its status line and the correction data behind it. Bytes gather in
 * m_start across calls until judge decides; feed then passes on the rest of the same piece,
 * directly or through m_body. m_status carries the outcome from call to call.
 */
#include "session_reply_reader.h"

#include <string_view>

namespace {

bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The order matters: "ERROR - Bad Password" also holds "ERROR" and would otherwise come out as
// kConnectNone.
CasterConnectStatus RefusalOf(std::string_view line) {
  if (Has(line, "ERROR - Bad Password")) return kConnectBadPassword;
  if (Has(line, "ERROR")) return kConnectNone;
  if (Has(line, "Unauthorized")) return kConnectUnauthorized;
  return kConnectOtherReply;
}

}  // namespace

SessionReplyReader::Status SessionReplyReader::feed(const char* bytes, std::size_t size,
                                                    std::string& data) {
  std::size_t i = 0;
  for (; i < size && m_status == Status::Awaiting; ++i) {
    m_start.push_back(bytes[i]);
    if (bytes[i] == '\n' || m_start.size() == kMaxStatusBytes) judge(data);
  }
  if (m_status != Status::Accepted) return m_status;
  if (!m_http) {
    // Here i stands just past the status line, so none of its bytes reach the data.
    data.append(bytes + i, size - i);
    return m_status;
  }
  for (; i < size && !m_body.finished() && !m_body.broken(); ++i) m_body.take(bytes[i], data);
  if (m_body.broken()) m_status = Status::Broken;
  if (m_body.finished()) m_status = Status::Ended;
  return m_status;
}

SessionReplyReader::Status SessionReplyReader::close() {
  if (m_status == Status::Awaiting && m_start.size() >= kMinReplyBytes) {
    std::string none;
    judge(none);
  }
  // Even a line accepted just above becomes Ended, since nothing can follow it.
  if (m_status == Status::Awaiting || m_status == Status::Accepted) m_status = Status::Ended;
  return m_status;
}

void SessionReplyReader::judge(std::string& data) {
  m_statusLine = m_start;
  while (!m_statusLine.empty() && (m_statusLine.back() == '\n' || m_statusLine.back() == '\r')) {
    m_statusLine.pop_back();
  }
  if (!Has(m_statusLine, "200 OK")) {
    m_refusal = RefusalOf(m_statusLine);
    m_status = Status::Refused;
    return;
  }
  m_status = Status::Accepted;
  m_http = m_statusLine.rfind("HTTP/", 0) == 0;
  if (m_http) {
    // The HTTP reader starts at the status line, so the gathered bytes are replayed into it first.
    for (char c : m_start) m_body.take(c, data);
  }
}
