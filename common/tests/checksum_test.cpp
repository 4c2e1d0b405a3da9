// The frame checksum in every mode, and the CRC-16.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geo_checksum.h"

TEST(GeoChecksum, Modes) {
  const unsigned char bytes[] = {0x0F, 0xF0};
  struct Case {
    int mode;
    std::uint8_t value;
  } cases[] = {{0, 0xFF}, {3, 0xFF}, {2, 0xFF}, {1, 0x00}, {7, 0xFF}};
  for (const auto& c : cases) EXPECT_EQ(ByteChecksum(bytes, 2, c.mode), c.value) << c.mode;
  const unsigned char same[] = {0x3C, 0x3C, 0xFC};
  EXPECT_EQ(ByteChecksum(same, 3, 1), 0x3C);
  EXPECT_EQ(ByteChecksum(same, 3, 3), static_cast<std::uint8_t>(0x3C + 0x3C + 0xFC));
  EXPECT_EQ(ByteChecksum(bytes, 0, 0), 0);
  EXPECT_EQ(ByteChecksum(bytes, -5, 0), 0);
}

// The checksum folds several bytes at a time: every mode must still give
// what a byte-by-byte fold gives, at every length and alignment.
TEST(GeoChecksum, MatchesByteByByteFold) {
  std::vector<unsigned char> bytes(300);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 73 + 29);
  auto byByte = [](const unsigned char* p, int n, int mode) {
    unsigned v = mode == 1 ? 0xFF : 0;
    for (int i = 0; i < n; ++i) {
      if (mode == 1)
        v &= p[i];
      else if (mode == 2)
        v |= p[i];
      else if (mode == 3)
        v += p[i];
      else
        v ^= p[i];
    }
    return static_cast<std::uint8_t>(v);
  };
  for (int mode : {0, 1, 2, 3, 9})
    for (int start = 0; start < 8; ++start)
      for (int n : {1, 2, 7, 8, 9, 15, 16, 17, 24, 63, 64, 65, 255, 291})
        EXPECT_EQ(ByteChecksum(bytes.data() + start, n, mode),
                  byByte(bytes.data() + start, n, mode))
            << "mode " << mode << " start " << start << " length " << n;
  // AND over whole words of all-ones bits but one byte.
  std::vector<unsigned char> ones(40, 0xFF);
  ones[21] = 0x7E;
  EXPECT_EQ(ByteChecksum(ones.data(), 40, 1), 0x7E);
}

TEST(GeoChecksum, Crc16) {
  struct Case {
    const char* text;
    std::uint32_t length;
    std::uint16_t crc;
  } cases[] = {{"abc", 3, 0x4957}, {"123456789", 9, 0x374B}, {"", 0, 0xFFFF}};
  for (const auto& c : cases) EXPECT_EQ(Geo_CRC16(c.text, c.length), c.crc) << c.text;
  // Every byte counts: a change in the last of 300 bytes changes the value.
  unsigned char bytes[300];
  std::memset(bytes, 0x5A, sizeof bytes);
  const std::uint16_t before = Geo_CRC16(bytes, 300);
  bytes[299] ^= 1;
  EXPECT_NE(Geo_CRC16(bytes, 300), before);
  EXPECT_EQ(Geo_CRC16(bytes, 299), Geo_CRC16(bytes, 299));
}
