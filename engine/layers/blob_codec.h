#pragma once
// The text form in which the vector layer keeps binary values (a box, a
// geometry) in its database, so that they travel as quoted text.
//
// An empty input is the text "x". Otherwise the text is an offset byte e,
// then each input byte x as y = (x - e) mod 256, written as the two bytes
// 01 01 when y is 0, 01 02 when y is 1, 01 03 when y is 39 (the single
// quote), else as y itself. e is chosen among 1 to 255 except 39 as the
// value for which the fewest input bytes equal e, e + 1 or e + 39 (mod
// 256), the lowest on a tie, stopping at the first that no byte meets; so
// the text is never much longer than the input.

#include <cstdint>
#include <string>
#include <vector>

namespace korvath_map {

std::string EncodeBinary(const uint8_t* bytes, size_t count);
// False for a text that no encoding gives (an escape other than 01 01,
// 01 02 or 01 03, an empty text); `out` then holds what came before.
bool DecodeBinary(const std::string& text, std::vector<uint8_t>& out);

}  // namespace korvath_map
