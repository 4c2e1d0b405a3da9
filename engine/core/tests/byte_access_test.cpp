// The engine's byte access: fixed-order loads and stores at any address,
// and the bounded reader that moves nothing on a short read.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_access.h"

using namespace korvath_map;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads `bytes` both ways and writes `little` back, one byte off an
// aligned address, as a field inside a packed record lies.
template <class U>
void ExpectOrders(const Bytes& bytes, U little, U big) {
  // Nine bytes hold the offset of one plus the widest value of eight. The alignment of the array
  // makes the address one past its start misaligned for every type wider than a byte.
  alignas(8) unsigned char in[9] = {};
  std::memcpy(in + 1, bytes.data(), sizeof(U));
  EXPECT_EQ(LoadLE<U>(in + 1), little);
  EXPECT_EQ(LoadBE<U>(in + 1), big);
  alignas(8) unsigned char out[9] = {};
  StoreLE(out + 1, little);
  EXPECT_EQ(Bytes(out + 1, out + 1 + sizeof(U)), bytes);
}

// The bytes within a value all differ, so a swapped pair shows. The last one has its top bit set,
// which would expose a sign extension while the value is put together: 01 80 is 0x8001
// little-endian and 0x0180 big-endian.
TEST(ByteAccess, LoadsAndStoresInTheirOrder) {
  ExpectOrders<uint8_t>({0xA5}, 0xA5, 0xA5);
  ExpectOrders<uint16_t>({0x01, 0x80}, 0x8001, 0x0180);
  ExpectOrders<uint32_t>({0x01, 0x02, 0x03, 0xF4}, 0xF4030201, 0x010203F4);
  ExpectOrders<uint64_t>({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8}, 0xF807060504030201,
                         0x01020304050607F8);
}

// The expected bytes follow from the bit patterns: -2 is FFFE in 16 bits, and 1.5 is 3FC00000 as a
// float and 3FF8000000000000 as a double, each stored lowest byte first except in the big-endian
// array.
TEST(ByteAccess, SignedAndFloatingValuesKeepTheirBits) {
  const Bytes minusTwo16 = {0xFE, 0xFF};
  const Bytes minusTwo32 = {0xFE, 0xFF, 0xFF, 0xFF};
  const Bytes oneAndAHalf32 = {0x00, 0x00, 0xC0, 0x3F};
  const Bytes oneAndAHalf64 = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
  const Bytes oneAndAHalf64Big = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(LoadLE<int16_t>(minusTwo16.data()), -2);
  EXPECT_EQ(LoadLE<int32_t>(minusTwo32.data()), -2);
  EXPECT_EQ(LoadLE<float>(oneAndAHalf32.data()), 1.5f);
  EXPECT_EQ(LoadLE<double>(oneAndAHalf64.data()), 1.5);
  EXPECT_EQ(LoadBE<double>(oneAndAHalf64Big.data()), 1.5);

  unsigned char out[8] = {};
  StoreLE(out, int16_t{-2});
  EXPECT_EQ(Bytes(out, out + 2), minusTwo16);
  StoreLE(out, 1.5f);
  EXPECT_EQ(Bytes(out, out + 4), oneAndAHalf32);
  StoreLE(out, 1.5);
  EXPECT_EQ(Bytes(out, out + 8), oneAndAHalf64);
}

TEST(ByteReader, ReadsInEitherOrderAndMovesNothingOnAShortRead) {
  const Bytes block = {
      0x07,                                            // u8
      0x01, 0x00, 0x00, 0x00,                          // u32 1
      0xEE, 0xEE,                                      // skipped
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // f64 1.5
      0xAA,                                            // u8, then nothing
  };
  ByteReader in(block.data(), block.size());
  uint8_t u8 = 0;
  uint32_t u32 = 0;
  double f64 = 0;
  // These steps take 1 + 4 + 2 + 8 = 15 of the 16 bytes, which leaves one for the short reads
  // below.
  ASSERT_TRUE(in.U8(u8) && in.U32(u32) && in.Skip(2) && in.F64(f64));
  EXPECT_EQ(u8, 0x07);
  EXPECT_EQ(u32, 1u);
  EXPECT_EQ(f64, 1.5);
  EXPECT_EQ(in.Offset(), 15u);
  EXPECT_EQ(in.Left(), 1u);

  // New values, so that a refused read that still wrote to its target would be noticed.
  u32 = 99;
  f64 = 2.5;
  EXPECT_FALSE(in.U32(u32));
  EXPECT_FALSE(in.F64(f64));
  EXPECT_FALSE(in.Skip(2));
  EXPECT_EQ(in.Take(2), nullptr);
  EXPECT_EQ(u32, 99u);
  EXPECT_EQ(f64, 2.5);
  EXPECT_EQ(in.Offset(), 15u);
  // The last byte can still be read after four refusals, and only then is the block used up.
  EXPECT_TRUE(in.U8(u8));
  EXPECT_EQ(u8, 0xAA);
  EXPECT_FALSE(in.U8(u8));

  const Bytes bigOne = {0x00, 0x00, 0x00, 0x01};
  ByteReader big(bigOne.data(), bigOne.size());
  // The order is a setting of the reader; in little-endian order the same four bytes would give
  // 16777216.
  big.SetBigEndian(true);
  ASSERT_TRUE(big.U32(u32));
  EXPECT_EQ(u32, 1u);
}

TEST(ByteReader, CountsAreCheckedWithoutOverflow) {
  const Bytes block(16);
  ByteReader in(block.data(), block.size());
  // Two items of 8 bytes fill the 16 exactly and are accepted; three would need 24.
  EXPECT_TRUE(in.Holds(2, 8));
  EXPECT_FALSE(in.Holds(3, 8));
  // 2^61 items of 8 bytes wrap to 0 in 64 bits; the check must not.
  EXPECT_FALSE(in.Holds(uint64_t{1} << 61, 8));
  EXPECT_FALSE(in.Skip(UINT64_MAX));
  EXPECT_EQ(in.Offset(), 0u);
}

TEST(ByteReader, TextNeedsItsTerminatorInsideTheBlock) {
  // The explicit length keeps the zero bytes inside the text. The block ends with "cd", and the
  // terminator std::string adds lies outside the size given to the reader.
  const std::string twoTexts("ab\0\0cd", 6);
  ByteReader in(reinterpret_cast<const unsigned char*>(twoTexts.data()), twoTexts.size());
  size_t length = 99;
  const char* text = in.Text(length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, length), "ab");
  // A zero byte straight away is an empty text: a valid pointer with length 0, unlike the null of
  // a failure.
  text = in.Text(length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(length, 0u);
  length = 99;
  EXPECT_EQ(in.Text(length), nullptr);
  EXPECT_EQ(length, 99u);
  // "ab" and its terminator took 3 bytes and the empty text 1; the refused third text moved
  // nothing.
  EXPECT_EQ(in.Offset(), 4u);
}

}  // namespace
