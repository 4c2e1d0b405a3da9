// Texts for the NTRIP client library's fields: code-page bytes cut at a
// character boundary, or refused without a code-page form.
#include <gtest/gtest.h>

#include "receiver/ansi_field.h"

namespace {

TEST(AnsiField, CutAtACharacterBoundaryOrRefused) {
  const struct {
    const wchar_t* text;
    std::size_t fieldSize;
    bool converted;
    std::string bytes;
  } cases[] = {
      {L"caster", 32, true, "caster"},
      {L"", 32, true, ""},
      {L"abcdefgh", 8, true, "abcdefg"},
      {L"用户", 64, true, "\xD3\xC3\xBB\xA7"},
      {L"用户", 4, true, "\xD3\xC3"},  // the second character would leave no room for the zero
      {L"用户", 5, true, "\xD3\xC3\xBB\xA7"},
      {L"a用户", 5, true, "a\xD3\xC3"},
      {L"a用户", 1, true, ""},
      {L"user\U0001F600", 64, false, ""},
      {L"\u20AC\u00E9", 64, true, "\x80\xA8\xA6"},  // GBK's euro sign is one byte
  };
  for (const auto& c : cases) {
    std::string bytes = "old";
    EXPECT_EQ(ToAnsiField(c.text, c.fieldSize, bytes), c.converted) << c.fieldSize;
    EXPECT_EQ(bytes, c.bytes) << c.fieldSize;
  }
}

}  // namespace
