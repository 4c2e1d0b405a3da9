/*
 * Steps through a workbook stream record by record and decodes strings that spill over into
 * CONTINUE records. RecordCursor gathers a body and its continuations as views, and
 * ContinuedReader reads such a list across the joins. The bodies are not copied, so the stream's
 * bytes must outlive both.
 */
#include "biff_records.h"

#include <algorithm>

#include "geo_string.h"

namespace YExcel {

namespace {

constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint8_t kHighByte = 0x01, kPhonetic = 0x04, kRichText = 0x08;

}  // namespace

RecordCursor::RecordCursor(std::string_view stream, std::size_t offset)
    : m_stream(stream), m_next(offset) {}

bool RecordCursor::next() {
  if (m_next >= m_stream.size()) return false;
  m_type = m_stream.u16(m_next);
  const std::uint16_t length = m_stream.u16(m_next + 2);
  m_body = ByteView(m_stream.bytes(m_next + 4, length));
  m_next += 4 + std::size_t{length};
  return true;
}

std::vector<std::string_view> RecordCursor::bodyWithContinues() {
  std::vector<std::string_view> bodies{m_body.bytes(0, m_body.size())};
  // Fewer than 4 bytes left end the list here without a throw. Each step replaces the current
  // record, so type() and body() afterwards describe the last CONTINUE taken.
  while (m_stream.holds(m_next, 4) && m_stream.u16(m_next) == kContinue) {
    next();
    bodies.push_back(m_body.bytes(0, m_body.size()));
  }
  return bodies;
}

ContinuedReader::ContinuedReader(std::vector<std::string_view> segments, std::size_t offset)
    : m_segments(std::move(segments)), m_offset(offset) {}

std::string_view ContinuedReader::available() {
  // A loop, because segments may be empty and the offset may overshoot: offset 10 over segments of
  // 8 and 20 bytes becomes offset 2 in the second. The view returned is never empty, as u8 and
  // skip require.
  while (m_segment < m_segments.size() && m_offset >= m_segments[m_segment].size()) {
    m_offset -= m_segments[m_segment].size();
    ++m_segment;
  }
  if (m_segment >= m_segments.size()) throw XlsFormatError("string runs past its records");
  return m_segments[m_segment].substr(m_offset);
}

void ContinuedReader::skip(std::size_t count) {
  while (count > 0) {
    const std::size_t step = std::min(count, available().size());
    m_offset += step;
    count -= step;
  }
}

std::uint8_t ContinuedReader::u8() {
  const std::uint8_t value = static_cast<std::uint8_t>(available()[0]);
  ++m_offset;
  return value;
}

std::uint16_t ContinuedReader::u16() {
  // Read in its own statement because the operands of | have no fixed order of evaluation.
  const std::uint16_t low = u8();
  return static_cast<std::uint16_t>(low | u8() << 8);
}

std::uint32_t ContinuedReader::u32() {
  const std::uint32_t low = u16();
  return low | std::uint32_t{u16()} << 16;
}

void ContinuedReader::appendUnicodeString(std::wstring& text) {
  std::size_t characters = u16();
  const std::uint8_t flags = u8();
  const std::size_t runs = (flags & kRichText) ? u16() : 0;
  const std::size_t phonetic = (flags & kPhonetic) ? u32() : 0;
  bool highByte = flags & kHighByte;
  m_utf16.clear();
  while (characters > 0) {
    // Checked before available() is called below, which would cross the join silently and let the
    // flag byte pass for a character.
    if (m_offset >= m_segments[m_segment].size()) {
      // The characters go on in the next body, behind their own flags.
      available();
      highByte = u8() & kHighByte;
    }
    const std::string_view bytes = available();
    const std::size_t width = highByte ? 2 : 1;
    // With 5 bytes left, 16-bit text takes 2 characters; the odd byte then makes the next count 0
    // and throws.
    const std::size_t count = std::min(characters, bytes.size() / width);
    if (count == 0) throw XlsFormatError("a character split between records");
    if (highByte) {
      m_utf16.append(bytes.substr(0, 2 * count));
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        m_utf16.push_back(bytes[i]);
        m_utf16.push_back('\0');
      }
    }
    m_offset += width * count;
    characters -= count;
  }
  // Runs take 4 bytes each, so 3 runs and a 10-byte phonetic block skip 22, leaving the reader
  // just past the string.
  skip(4 * runs + phonetic);
  // Converted only once complete, so a surrogate pair parted by a join is whole again.
  Geo_AppendFromUTF16LE(text, m_utf16.data(), m_utf16.size());
}

}  // namespace YExcel
