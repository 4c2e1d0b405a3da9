#pragma once
// Reads a caster's answer to the source-table request as it streams in and
// keeps the table bytes, at most kRawSourceTableSize of them.
//
// A version 1 answer ("SOURCETABLE 200 OK", or anything that does not begin
// "HTTP/") is kept as it arrives, header lines included: they hold no STR
// line. A version 2 answer begins with an HTTP status line; HttpBodyReader
// skips its header and de-chunks its body.
//
// The table is complete when "ENDSOURCETABLE" has gone by in the table
// bytes (also past the kept size), when a Content-Length body or the last
// chunk is complete, or when the caster closes the connection.

#include <cstddef>
#include <string>
#include <string_view>

#include "http_body_reader.h"
#include "source_table.h"

class TableReplyReader {
 public:
  enum class Status {
    More,    // the table goes on
    Done,    // the table is complete
    Failed,  // the answer is malformed
  };

  // Takes the next bytes of the answer. Once Done or Failed, the status
  // stays and further bytes are ignored.
  Status feed(const char* data, std::size_t size);
  // The caster closed the connection: Done, unless the answer is malformed,
  // its version 2 header never ended, or its body stops short of the end
  // that header announced.
  Status close();

  const std::string& table() const { return m_table; }
  // Whether "ENDSOURCETABLE" has gone by in the table bytes.
  bool endSeen() const { return m_endSeen; }

 private:
  enum class Stage { Start, Plain, Http, Finished, Broken };

  void take(char c);
  void startHeader(char c);
  void tableBytes(std::string_view bytes);

  Stage m_stage = Stage::Start;
  std::string m_start;  // the first bytes, until the version is known
  HttpBodyReader m_http;
  std::string m_body;      // body bytes the HTTP reader has just handed out
  bool m_endSeen = false;  // "ENDSOURCETABLE" has gone by
  std::string m_table;     // the kept table bytes
  std::string m_tail;      // the last table bytes, for the end marker
};
