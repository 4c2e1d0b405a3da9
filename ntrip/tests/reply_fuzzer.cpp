// A caster's answer, in pieces whose sizes the input chooses, through both
// reply readers and the table parser: no read or write outside the answer,
// whatever the bytes; the table stays within its size; the session reader
// never hands out more bytes than it was given, nor any from an answer it
// did not accept.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "session_reply_reader.h"
#include "source_table.h"
#include "table_reply_reader.h"

namespace {

// Hands `feed` the answer in pieces of `piece` bytes while it returns true.
void InPieces(const char* reply, std::size_t length, std::size_t piece,
              const std::function<bool(const char*, std::size_t)>& feed) {
  for (std::size_t i = 0; i < length; i += piece) {
    if (!feed(reply + i, length - i < piece ? length - i : piece)) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets the piece size; 0 means all at once.
  const std::size_t piece = data[0] == 0 ? size : data[0];
  const char* reply = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;

  TableReplyReader table;
  TableReplyReader::Status status = TableReplyReader::Status::More;
  InPieces(reply, length, piece, [&](const char* bytes, std::size_t count) {
    status = table.feed(bytes, count);
    return status == TableReplyReader::Status::More;
  });
  if (status == TableReplyReader::Status::More) table.close();
  if (table.table().size() > kRawSourceTableSize) __builtin_trap();
  static SourceTableEntries entries;
  ParseSourceTable(table.table().data(), table.table().size(), entries);
  ParseSourceTable(reply, length, entries);

  SessionReplyReader session;
  std::string corrections;
  InPieces(reply, length, piece, [&](const char* bytes, std::size_t count) {
    session.feed(bytes, count, corrections);
    return true;
  });
  if (session.close() == SessionReplyReader::Status::Accepted) __builtin_trap();
  const bool accepted = session.statusLine().find("200 OK") != std::string::npos;
  if ((!accepted && !corrections.empty()) || corrections.size() > length ||
      session.statusLine().size() > SessionReplyReader::kMaxStatusBytes) {
    __builtin_trap();
  }
  return 0;
}
