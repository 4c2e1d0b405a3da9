// Fixed-width GBK fields: cut at a character boundary, padded, read back.

#include <gtest/gtest.h>

#include <string>

#include "geo_gbk_field.h"

namespace {

TEST(GbkField, CutsAtACharacterBoundaryAndPadsWithZeros) {
  const struct {
    const wchar_t* text;
    std::size_t width;
    std::size_t limit;
    std::string bytes;  // the whole field
    std::size_t used;   // of them text
  } cases[] = {
      {L"任务一", 8, 8, std::string("\xC8\xCE\xCE\xF1\xD2\xBB\0\0", 8), 6},
      // Twelve bytes exactly: no terminator.
      {L"外业测量员甲", 12, 12, "\xCD\xE2\xD2\xB5\xB2\xE2\xC1\xBF\xD4\xB1\xBC\xD7", 12},
      // The thirteenth byte would split a character: it is left out.
      {L"a外业测量员甲", 12, 12, std::string("a\xCD\xE2\xD2\xB5\xB2\xE2\xC1\xBF\xD4\xB1\0", 12),
       11},
      {L"ab外业测量员甲", 12, 12, "ab\xCD\xE2\xD2\xB5\xB2\xE2\xC1\xBF\xD4\xB1", 12},
      // A limit below the width: the rest of the field stays zero.
      {L"0123456789", 8, 6, std::string("012345\0\0", 8), 6},
      {L"一二三四", 8, 5, std::string("\xD2\xBB\xB6\xFE\0\0\0\0", 8), 4},
      // What GBK cannot hold becomes '?'.
      {L"x\U0001F600y", 4, 4, std::string("x?y\0", 4), 3},
      {L"", 3, 3, std::string(3, '\0'), 0},
  };
  for (const auto& c : cases) {
    std::string field(c.width, '\x7f');
    const std::size_t used = Geo_FillGbkField(field.data(), c.width, c.text, c.limit);
    EXPECT_EQ(field, c.bytes) << c.width << " " << c.limit;
    EXPECT_EQ(used, c.used);
  }
}

TEST(GbkField, ReadsUpToTheFirstZeroAndRefusesBrokenText) {
  const struct {
    std::string field;
    bool valid;
    const wchar_t* text;
  } cases[] = {
      {std::string("\xC8\xCE\xCE\xF1\xD2\xBB\0\0", 8), true, L"任务一"},
      {"ab\xCD\xE2", true, L"ab外"},  // full: no terminator needed
      {std::string("ab\0cd", 5), true, L"ab"},
      {std::string("ab\xCD\0", 4), false, L"kept"},  // a lead byte without its trail
      {"\xFF\x41", false, L"kept"},                  // not a GBK character
      {std::string(2, '\0'), true, L""},
  };
  for (const auto& c : cases) {
    Geo_string text = L"kept";
    EXPECT_EQ(Geo_ReadGbkField(c.field.data(), c.field.size(), text), c.valid) << c.field;
    EXPECT_EQ(text, Geo_string(c.text)) << c.field;
  }
}

}  // namespace
