#pragma once
// A font description inside a symbol record: the first 60 bytes of the
// handheld's LOGFONTW, described in font_record.cpp.

#include <gdi/gdi_types.h>

#include "itf_streamx.h"

namespace korvath_map {

constexpr uint32_t kFontRecordBytes = 60;

void WriteFontRecord(ITF_StreamX* stream, const LOGFONTW& font);
// Overwrites the fields the record holds and leaves the rest of `font`
// (the face name from its 17th character on) as it was. False, with `font`
// untouched, when the remaining bytes do not hold the record whole.
bool ReadFontRecord(ITF_StreamX* stream, LOGFONTW& font);

}  // namespace korvath_map
