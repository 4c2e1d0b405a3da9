#pragma once
// Reads a caster's answer to the source-table request as it streams in and
// keeps the table bytes, at most kRawSourceTableSize of them.
//
// A version 1 answer ("SOURCETABLE 200 OK", or anything that does not begin
// "HTTP/") is kept as it arrives, header lines included: they hold no STR
// line. A version 2 answer begins with an HTTP status line; its header (at
// most kMaxHeaderBytes, lines ending in LF or CR LF, ended by an empty line)
// is skipped, and a body sent with "Transfer-Encoding: chunked" is
// de-chunked on the fly: each chunk is a hexadecimal size line (at most
// kMaxSizeLineBytes, extensions after ";" ignored), the data, and CR LF; a
// size of 0 ends the body. Sizes are only counted down, never allocated.
//
// The table is complete when "ENDSOURCETABLE" has gone by in the table
// bytes (also past the kept size), when a Content-Length body or the last
// chunk is complete, or when the caster closes the connection.

#include <cstddef>
#include <cstdint>
#include <string>

#include "source_table.h"

class TableReplyReader {
 public:
  static constexpr std::size_t kMaxHeaderBytes = 8192;
  static constexpr std::size_t kMaxSizeLineBytes = 64;

  enum class Status {
    More,    // the table goes on
    Done,    // the table is complete
    Failed,  // the answer is malformed
  };

  // Takes the next bytes of the answer. Once Done or Failed, the status
  // stays and further bytes are ignored.
  Status feed(const char* data, std::size_t size);
  // The caster closed the connection: Done, unless the answer is malformed
  // or its version 2 header never ended.
  Status close();

  const std::string& table() const { return m_table; }

 private:
  enum class Stage { Start, Header, Body, ChunkSize, ChunkData, ChunkEnd, Finished, Broken };

  void take(char c);
  void startHeader(char c);
  void headerByte(char c);
  void headerLine();
  void chunkSizeByte(char c);
  void tableByte(char c);

  Stage m_stage = Stage::Start;
  std::string m_start;  // the first bytes, until the version is known
  std::string m_line;   // the header or size line being read
  std::size_t m_headerBytes = 0;
  bool m_chunked = false;
  bool m_hasLength = false;
  std::uint64_t m_remaining = 0;  // bytes left of the body or of the chunk
  int m_chunkEndSeen = 0;         // bytes of the chunk's CR LF read
  bool m_endSeen = false;         // "ENDSOURCETABLE" has gone by
  std::string m_table;            // the kept table bytes
  std::string m_tail;             // the last table bytes, for the end marker
};
