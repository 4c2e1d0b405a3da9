// The text form of the vector layer's binary columns, against the bytes
// the encoding rules give by hand.

#include <gtest/gtest.h>

#include <random>

#include "layers/blob_codec.h"

using namespace korvath_map;

namespace {

std::string Encoded(const std::vector<uint8_t>& bytes) {
  return EncodeBinary(bytes.data(), bytes.size());
}

TEST(BlobCodec, EmptyInputIsX) {
  EXPECT_EQ(EncodeBinary(nullptr, 0), "x");
  std::vector<uint8_t> out{9};
  EXPECT_TRUE(DecodeBinary("x", out));
  EXPECT_TRUE(out.empty());
}

// Every byte once: each offset meets three bytes, so the first, 1, wins;
// 1 and 2 (0 and 1 after the offset) and 40 (the quote) are escaped.
TEST(BlobCodec, EveryByteInOrder) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
  const std::string text = Encoded(all);
  ASSERT_EQ(text.size(), 260u);
  EXPECT_EQ(text.substr(0, 8), std::string("\x01\xFF\x01\x01\x01\x02\x02\x03", 8));
  // Byte 40 follows 0 to 39, two of which took two bytes: at 1 + 40 + 2.
  EXPECT_EQ(text.substr(43, 2), std::string("\x01\x03", 2));
  EXPECT_EQ(text.find('\''), std::string::npos);
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(BlobCodec, OffsetAvoidsTheBytesPresent) {
  // Bytes 1, 2 and 40 rule out offsets 1, 2, 40 and those reaching them
  // by +1 or +39: 3 meets none of them.
  EXPECT_EQ(Encoded({1, 2, 40}), std::string("\x03\xFE\xFF\x25", 4));
}

TEST(BlobCodec, RandomRoundTrips) {
  std::mt19937 random(25);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes(random() % 300);
    for (uint8_t& b : bytes) b = uint8_t(random() % (round % 2 ? 256 : 4));
    std::vector<uint8_t> back;
    ASSERT_TRUE(DecodeBinary(Encoded(bytes), back));
    EXPECT_EQ(back, bytes);
  }
}

TEST(BlobCodec, BadTextsRefused) {
  struct Case {
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {std::string("\x05\x01\x04", 3), "escape of 4"},
      {std::string("\x05\x01\x00", 3), "escape of 0"},
      {std::string("\x05\x07\x01", 3), "escape cut at the end"},
      {"", "no offset"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(DecodeBinary(c.text, out)) << c.why;
  }
}

}  // namespace
