#pragma once
// Reads a caster's answer to the correction request as it streams in.
//
// The status line is judged once its line end has come, or once
// kMaxStatusBytes have come without one, or when the caster closes after at
// least kMinReplyBytes. A line with "200 OK" accepts the session: after
// "ICY 200 OK" (or any accepting line that does not begin "HTTP/") every
// later byte is correction data, the bytes that came in the same piece as
// the line included; after an HTTP status line HttpBodyReader skips the
// header and de-chunks the body. Any other line refuses the session, and
// nothing of that answer is correction data.

#include <cstddef>
#include <string>

#include "caster_session.h"
#include "http_body_reader.h"

class SessionReplyReader {
 public:
  static constexpr std::size_t kMaxStatusBytes = 256;
  static constexpr std::size_t kMinReplyBytes = 4;

  enum class Status {
    Awaiting,  // the status line goes on
    Accepted,  // correction data follows
    Refused,   // the status line refuses the session (see connectStatus)
    Ended,     // the answer ended: closed too early, body complete
    Broken,    // the HTTP header or the chunking is malformed
  };

  // Takes the next bytes of the answer; correction bytes are appended to
  // `data`. Once Refused, Ended or Broken, the status stays.
  Status feed(const char* bytes, std::size_t size, std::string& data);
  // The caster closed the connection.
  Status close();

  // The judged status line without its line end; empty until judged.
  const std::string& statusLine() const { return m_statusLine; }
  // What a refusing line means: kConnectBadPassword, kConnectNone (another
  // "ERROR"), kConnectUnauthorized or kConnectOtherReply.
  CasterConnectStatus connectStatus() const { return m_refusal; }

 private:
  void judge(std::string& data);

  Status m_status = Status::Awaiting;
  std::string m_start;  // the bytes of the status line so far
  std::string m_statusLine;
  bool m_http = false;
  HttpBodyReader m_body;
  CasterConnectStatus m_refusal = kConnectNone;
};
