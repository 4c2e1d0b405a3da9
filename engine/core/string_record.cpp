/*
 * Turns texts into length-prefixed records and back. The wide functions convert and leave the
 * record to the narrow ones, so both kinds of text share one layout.
 */
#include "core/string_record.h"

#include <algorithm>

#include "core/stream_io.h"
#include "geo_string.h"

namespace korvath_map {

uint32_t WriteString(ITF_StreamX* stream, const std::string& text) {
  StreamSpan span(stream);
  // The text follows only a length that was written whole.
  if (WriteI32(stream, static_cast<int32_t>(text.size())) && !text.empty())
    WriteBytes(stream, text.data(), static_cast<uint32_t>(text.size()));
  return span.Moved();
}

uint32_t ReadString(ITF_StreamX* stream, std::string& text) {
  StreamSpan span(stream);
  int32_t length = 0;
  // Negative lengths stop here too, before the cast below could turn -1 into 4294967295.
  if (!ReadI32(stream, length) || length <= 0) return span.Moved();
  // Sized by what the stream still holds, not by the stored length, so a
  // damaged length cannot ask for gigabytes.
  uint32_t wanted = std::min(static_cast<uint32_t>(length), Remaining(stream));
  std::string bytes(wanted, '\0');
  bytes.resize(stream->ReadRaw(bytes.data(), wanted));
  // The bytes "ab\0cd" give "ab", yet all five count as consumed.
  text.assign(bytes.c_str());  // cut at the first zero byte
  return span.Moved();
}

uint32_t WriteWString(ITF_StreamX* stream, const std::wstring& text) {
  return WriteString(stream, Geo_string(text).toMultiByte());
}

uint32_t ReadWString(ITF_StreamX* stream, std::wstring& text) {
  std::string narrow;
  uint32_t moved = ReadString(stream, narrow);
  text = Geo_string(narrow);
  return moved;
}

bool ReadWholeWString(ITF_StreamX* stream, std::wstring& text) {
  const uint32_t start = stream->GetPosition();
  int32_t length = 0;
  const bool whole = ReadI32(stream, length) &&
                     (length <= 0 || static_cast<uint32_t>(length) <= Remaining(stream));
  // Back to the length, since ReadWString reads the record from its start; a cut text still
  // reaches the caller, along with false.
  stream->Seek(start, kSeekBegin);
  ReadWString(stream, text);
  return whole;
}

}  // namespace korvath_map
