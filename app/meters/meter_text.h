#pragma once
// The texts of a meter record, each a fixed field in the system code page
// (GBK): zero-padded, without a terminator when full.

#include <cstddef>

#include "geo_string.h"

// The field's text, read no further than its width. Bytes that are no GBK
// text (a character cut by a careless sender) read as "?".
Geo_string MeterFieldText(const char* field, std::size_t width);

template <std::size_t N>
Geo_string MeterFieldText(const char (&field)[N]) {
  return MeterFieldText(field, N);
}
