// The font description of a symbol record (little-endian, packed): the
// first 60 bytes of the handheld's LOGFONTW, whose face name is UTF-16.
//
//   offset  size   field
//        0     4   i32 lfHeight
//        4     4   i32 lfWidth
//        8     4   i32 lfEscapement
//       12     4   i32 lfOrientation
//       16     4   i32 lfWeight
//       20     8   u8 each: lfItalic, lfUnderline, lfStrikeOut, lfCharSet,
//                  lfOutPrecision, lfClipPrecision, lfQuality,
//                  lfPitchAndFamily
//       28    32   the face name's first 16 UTF-16 units, zero-padded (a
//                  longer name is cut, no terminator then)
//
// The handheld's description is 92 bytes; the face name's units 16 to 31
// are not stored, so a name of more than 16 units does not survive a save
// and a load into a new symbol.

#include "display/font_record.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>

#include "core/stream_io.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

constexpr uint32_t kFaceUnits = 16;
constexpr uint32_t kFaceBytes = kFaceUnits * 2;

// The fields before the face, in record order, of a font or a const one.
template <class Font>
auto Numbers(Font& f) {
  return std::array{&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight};
}
template <class Font>
auto Flags(Font& f) {
  return std::array{&f.lfItalic,       &f.lfUnderline,     &f.lfStrikeOut, &f.lfCharSet,
                    &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality,   &f.lfPitchAndFamily};
}

}  // namespace

void WriteFontRecord(ITF_StreamX* stream, const LOGFONTW& font) {
  for (const LONG* n : Numbers(font)) WriteI32(stream, *n);
  for (const BYTE* b : Flags(font)) WriteU8(stream, *b);
  const size_t length = wcsnlen(font.lfFaceName, LF_FACESIZE);
  std::string face = Geo_ToUTF16LE(std::wstring_view(font.lfFaceName, length));
  face.resize(kFaceBytes, '\0');
  WriteBytes(stream, face.data(), kFaceBytes);
}

bool ReadFontRecord(ITF_StreamX* stream, LOGFONTW& font) {
  if (Remaining(stream) < kFontRecordBytes) return false;
  for (LONG* n : Numbers(font)) ReadI32(stream, *n);
  for (BYTE* b : Flags(font)) ReadU8(stream, *b);
  char bytes[kFaceBytes];
  ReadBytes(stream, bytes, kFaceBytes);
  const std::wstring face = Geo_FromUTF16LE(bytes, kFaceBytes);
  // The name ends at its first zero unit; what follows that in the record
  // is not part of it. Sixteen units never decode to more characters.
  const size_t length = std::min<size_t>(wcsnlen(face.c_str(), face.size()), kFaceUnits);
  std::fill(std::copy_n(face.begin(), length, font.lfFaceName), font.lfFaceName + kFaceUnits,
            L'\0');
  // A name of 16 units runs on into the units kept from before, which
  // need not end.
  if (wcsnlen(font.lfFaceName, LF_FACESIZE) == LF_FACESIZE)
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  return true;
}

}  // namespace korvath_map
