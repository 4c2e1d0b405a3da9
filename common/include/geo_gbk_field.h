#pragma once
// Fixed-width text fields of records in the system code page (GBK), as the
// server's frames carry them: a name cut to its field at a character
// boundary, zero-padded, with no terminator when the field is full; and
// such a field read back as text.

#include <cstddef>

#include <string>

#include "geo_string.h"

// Bytes of the whole GBK characters at the front of `bytes` that fit in
// `room`: a cut there never splits a double-byte character.
std::size_t Geo_GbkWholeCharacters(const std::string& bytes, std::size_t room);

// Writes `text` in GBK into the `width` bytes of `field`: as many whole
// characters as fit in min(limit, width) bytes, then zeros up to `width`.
// Characters that GBK cannot hold become '?', as the code-page conversion
// makes them. Result: the text bytes written.
std::size_t Geo_FillGbkField(char* field, std::size_t width, const Geo_string& text,
                             std::size_t limit);
inline std::size_t Geo_FillGbkField(char* field, std::size_t width, const Geo_string& text) {
  return Geo_FillGbkField(field, width, text, width);
}

// The text of a field: its bytes up to the first zero or the field's end,
// converted from GBK. False, with `text` unchanged, when those bytes are not
// GBK text (a stray or cut double-byte character).
bool Geo_ReadGbkField(const char* field, std::size_t width, Geo_string& text);
