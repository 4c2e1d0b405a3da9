// The caster's answer to the session request, in pieces whose sizes the
// input chooses, through the session's reply reader: no read or write
// outside the answer, never more data than bytes given, and no data from
// an answer that was not accepted.

#include <cstddef>
#include <cstdint>
#include <string>

#include "session_reply_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets the piece size; 0 means all at once.
  const std::size_t piece = data[0] == 0 ? size : data[0];
  const char* reply = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;
  SessionReplyReader reader;
  std::string corrections;
  for (std::size_t i = 0; i < length; i += piece) {
    reader.feed(reply + i, length - i < piece ? length - i : piece, corrections);
  }
  if (reader.close() == SessionReplyReader::Status::Accepted) __builtin_trap();
  const bool accepted = reader.statusLine().find("200 OK") != std::string::npos;
  if (!accepted && !corrections.empty()) __builtin_trap();
  if (corrections.size() > length) __builtin_trap();
  if (reader.statusLine().size() > SessionReplyReader::kMaxStatusBytes) __builtin_trap();
  return 0;
}
