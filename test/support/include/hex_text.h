#pragma once
// Bytes as hex text and back: the form expected bytes are written in beside
// a test case, and the form the peers (the data-server simulator, the
// golden-frame generator, the index reader) print them in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix_test {

// Two lower-case digits a byte, no separators.
std::string HexOf(const void* data, std::size_t size);
std::string HexOf(const std::vector<std::uint8_t>& bytes);

// The bytes of hex text in either case; spaces between bytes are skipped.
// Throws std::invalid_argument on anything else, or on an odd digit.
std::vector<std::uint8_t> BytesOfHex(const std::string& hex);

}  // namespace ombrix_test
