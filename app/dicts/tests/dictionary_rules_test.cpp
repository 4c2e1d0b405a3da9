// The name and number rules the data-dictionary dialogs check by.
#include <gtest/gtest.h>

#include "dicts/dictionary_rules.h"

namespace {

// For "整型" only ASCII digits pass; for "浮点型" points pass too and are not counted, so "1.2.3" and
// "." are accepted. Signs, exponents, commas and full-width digits fail. Empty text passes for
// both, which lets a field go without a default value, and the other types listed here are not
// held to the number rule.
TEST(DictionaryRules, NumberRuleByFieldType) {
  const struct {
    const wchar_t* type;
    const wchar_t* text;
    bool passes;
  } cases[] = {
      {L"整型", L"12", true},      {L"整型", L"123", true},     {L"整型", L"1.5", false},
      {L"整型", L"-1", false},     {L"整型", L"+1", false},     {L"整型", L"１２", false},
      {L"整型", L"", true},        {L"整型", L"1 2", false},    {L"浮点型", L"1.5", true},
      {L"浮点型", L"1.2.3", true}, {L"浮点型", L".", true},     {L"浮点型", L"-1", false},
      {L"浮点型", L"1e5", false},  {L"浮点型", L"1,5", false},  {L"浮点型", L"", true},
      {L"字符型", L"-x.y", true},  {L"照片型", L"a.jpg", true}, {L"日期型", L"2026-12-14", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValueOfFieldType(c.text, c.type), c.passes)
        << Geo_string(c.type).toMultiByte() << " " << Geo_string(c.text).toMultiByte();
  }
}

TEST(DictionaryRules, NumberRuleMessageNamesTheTypeTwice) {
  EXPECT_EQ(FieldValueRuleMessage(L"整型"), L"该字段类型为整型，缺省值或值域也必须是整型");
  EXPECT_EQ(FieldValueRuleMessage(L"浮点型"), L"该字段类型为浮点型，缺省值或值域也必须是浮点型");
}

// Only the first character counts, so "路1" and " 1" are no digit names, and neither the full-width
// "１" nor an empty name is one.
TEST(DictionaryRules, NamesMayNotBeginWithAnAsciiDigit) {
  const struct {
    const wchar_t* name;
    bool digitFirst;
  } cases[] = {{L"0路", true},   {L"9", true}, {L"路1", false}, {L"a1", false},
               {L"１路", false}, {L"", false}, {L" 1", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(BeginsWithDigit(c.name), c.digitFirst) << Geo_string(c.name).toMultiByte();
  }
}

}  // namespace
