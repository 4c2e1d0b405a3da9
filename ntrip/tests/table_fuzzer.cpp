// The caster's answer, in pieces whose sizes the input chooses, through the
// reply reader and the parser: no read or write outside the table, whatever
// the bytes.

#include <cstddef>
#include <cstdint>

#include "source_table.h"
#include "table_reply_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets the piece size; 0 means all at once.
  const std::size_t piece = data[0] == 0 ? size : data[0];
  const char* reply = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;
  TableReplyReader reader;
  TableReplyReader::Status status = TableReplyReader::Status::More;
  for (std::size_t i = 0; i < length && status == TableReplyReader::Status::More; i += piece) {
    status = reader.feed(reply + i, length - i < piece ? length - i : piece);
  }
  if (status == TableReplyReader::Status::More) reader.close();
  if (reader.table().size() > kRawSourceTableSize) __builtin_trap();
  static SourceTableEntries entries;
  ParseSourceTable(reader.table().data(), reader.table().size(), entries);
  ParseSourceTable(reply, length, entries);
  return 0;
}
