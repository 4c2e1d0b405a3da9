#pragma once
// The byte checksum of the server frames and the splitting of text lines.

#include <cstdint>
#include <vector>

#include "geo_string.h"

// Folds `length` bytes into one: mode 0 (and every mode not listed) XOR,
// 1 AND (starting from 0xFF), 2 OR, 3 sum modulo 256. 0 for length < 1.
std::uint8_t ByteChecksum(const void* bytes, int length, int mode);

// The non-empty lines of text, cut at CR and LF; `lines` is cleared first.
void Geo_SplitLines(std::vector<Geo_string>& lines, const Geo_string& text);
