#pragma once
// Reads an HTTP answer from its status line on, one byte at a time as it
// streams, and hands out the body bytes. The header (at most
// kMaxHeaderBytes, status line included; lines ending in LF or CR LF, ended
// by an empty line) is skipped. A body sent with "Transfer-Encoding:
// chunked" is de-chunked: each chunk is a hexadecimal size line (at most
// kMaxSizeLineBytes, extensions after ";" ignored), the data, and CR LF; a
// size of 0 ends the body. A body with a Content-Length ends after that
// many bytes (a length of more digits than a count holds is longer than
// any answer); any other body runs until the peer closes. Sizes are only
// counted down, never allocated.

#include <cstddef>
#include <cstdint>
#include <string>

class HttpBodyReader {
 public:
  static constexpr std::size_t kMaxHeaderBytes = 8192;
  static constexpr std::size_t kMaxSizeLineBytes = 64;

  // Takes the next byte of the answer; a body byte is appended to `body`.
  // Once finished or broken, bytes are ignored.
  void take(char c, std::string& body);

  bool inHeader() const { return m_stage == Stage::Header; }
  // The body is complete (last chunk, or Content-Length reached).
  bool finished() const { return m_stage == Stage::Finished; }
  // The header or the chunking is malformed.
  bool broken() const { return m_stage == Stage::Broken; }
  // The body announced its end (a Content-Length, or chunks) and has not
  // reached it: a peer that closes now cut it short.
  bool awaitsEnd() const;

 private:
  enum class Stage { Header, Body, ChunkSize, ChunkData, ChunkEnd, Finished, Broken };

  void headerByte(char c);
  void headerLine();
  void chunkSizeByte(char c);

  Stage m_stage = Stage::Header;
  std::string m_line;  // the header or size line being read
  std::size_t m_headerBytes = 0;
  bool m_chunked = false;
  bool m_hasLength = false;
  std::uint64_t m_remaining = 0;  // bytes left of the body or of the chunk
  int m_chunkEndSeen = 0;         // bytes of the chunk's CR LF read
};
