// The narrow string object.

#include <gtest/gtest.h>

#include <cstring>

#include "core_test_util.h"
#include "itf_ansistring.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::Make;
using korvath_map::test::NewStream;
using korvath_map::test::StreamOf;

namespace {

// Two hex digits stand for one byte: the 14 digits for "abc" are 7 bytes, 4 of length and 3 of
// text.
TEST(AnsiString, SaveAndLoad) {
  struct Case {
    const char* text;
    std::string hex;
  } cases[] = {{"", "00000000"}, {"abc", "03000000616263"}};
  for (const Case& c : cases) {
    auto s = Make<ITF_AnsiString>(L"Gis_AnsiString", L"ITF_AnsiString");
    s->Set(c.text);
    EXPECT_EQ(s->GetLength(), std::strlen(c.text));
    auto stream = NewStream();
    EXPECT_EQ(s->Save(stream.get(), nullptr), c.hex.size() / 2);
    EXPECT_EQ(Hex(stream.get()), c.hex);

    auto back = Make<ITF_AnsiString>(L"Gis_AnsiString", L"ITF_AnsiString");
    // Saving leaves the position behind the record, so it must go back before the load.
    stream->Seek(0, kSeekBegin);
    EXPECT_EQ(back->Load(stream.get(), nullptr), c.hex.size() / 2);
    EXPECT_STREQ(back->Get(), c.text);
  }
}

TEST(AnsiString, EmptyRecordKeepsTheText) {
  auto s = Make<ITF_AnsiString>(L"Gis_AnsiString", L"ITF_AnsiString");
  s->Set("abc");
  auto stream = StreamOf("00000000");
  EXPECT_EQ(s->Load(stream.get(), nullptr), 4u);
  EXPECT_STREQ(s->Get(), "abc");
}

TEST(AnsiString, SetWithItsOwnText) {
  auto s = Make<ITF_AnsiString>(L"Gis_AnsiString", L"ITF_AnsiString");
  s->Set("abc");
  // The argument points into the text being replaced, so Set must not lose the old characters
  // before it has taken the new ones.
  s->Set(s->Get());
  EXPECT_STREQ(s->Get(), "abc");
  // Here the source starts one byte into the old text, so source and target may overlap.
  s->Set(s->Get() + 1);  // a tail of itself
  EXPECT_STREQ(s->Get(), "bc");
}

}  // namespace
