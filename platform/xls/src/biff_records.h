#pragma once
// The record stream of a BIFF8 workbook and the strings inside records.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_view.h"

namespace YExcel {

// Walks the records from an offset of the stream: each a type (2 bytes),
// a body length (2 bytes) and the body.
class RecordCursor {
 public:
  RecordCursor(std::string_view stream, std::size_t offset);

  // Steps to the next record; false at the end of the stream. Throws when
  // a record runs past the end.
  bool next();
  std::uint16_t type() const { return m_type; }
  const ByteView& body() const { return m_body; }
  // The current body followed by the bodies of the CONTINUE records that
  // come after it, which the cursor then steps past.
  std::vector<std::string_view> bodyWithContinues();

 private:
  ByteView m_stream;
  std::size_t m_next;  // offset of the next record's header
  std::uint16_t m_type = 0;
  ByteView m_body;
};

// Reads across a record body and its CONTINUE bodies as across one run of
// bytes, except for string characters: a string's characters that go on
// in the next body restart there with a flag byte of their own, saying
// whether they are 8-bit or 16-bit.
class ContinuedReader {
 public:
  ContinuedReader(std::vector<std::string_view> segments, std::size_t offset);

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  void skip(std::size_t count);
  // A Unicode string: character count (2 bytes), flags (1 byte: 16-bit
  // characters, rich-text runs, phonetic block), the run count and the
  // phonetic size where the flags say, the characters, the runs and the
  // phonetic block. 8-bit characters are the low half of UTF-16, that is
  // Latin-1. Appended to `text`.
  void appendUnicodeString(std::wstring& text);

 private:
  // The bytes left in the current segment, moving to the next one first
  // when it is used up; throws when nothing is left at all.
  std::string_view available();

  std::vector<std::string_view> m_segments;
  std::size_t m_segment = 0;  // the current one
  std::size_t m_offset;       // in the current one
  std::string m_utf16;        // the string being read, kept for the next one's room
};

}  // namespace YExcel
