// The defect text: eight levels joined by "*#*" and split back, and the
// level texts that could not make that round trip.

#include <gtest/gtest.h>

#include "defects/fault_record.h"

namespace {

using Parts = std::vector<Geo_string>;

TEST(FaultText, SplittingKeepsEveryPartEmptyOnesIncluded) {
  const struct {
    const wchar_t* text;
    Parts parts;
  } cases[] = {
      {L"", {L""}},
      {L"*#**#**#**#**#**#**#*", Parts(8)},
      {L"线路*#*杆塔", {L"线路", L"杆塔"}},
      {L"*#*a*#*", {L"", L"a", L""}},
      {L"a*#b", {L"a*#b"}},
      {L"a*#*#*b", {L"a", L"#*b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitFaultText(c.text), c.parts) << c.text;
}

TEST(FaultText, EightLevelsComeBackAsTheyWent) {
  FaultRecord record;
  EXPECT_EQ(JoinFaultText(record), L"*#**#**#**#**#**#**#*");
  SetFaultLevels(record, {L"线路", L"杆塔", L"横担's", L"", L"左\"侧", L"锈蚀", L"", L"一般"});
  const Geo_string text = JoinFaultText(record);
  EXPECT_EQ(text, L"线路*#*杆塔*#*横担's*#**#*左\"侧*#*锈蚀*#**#*一般");
  FaultRecord back;
  SetFaultLevels(back, SplitFaultText(text));
  EXPECT_EQ(JoinFaultText(back), text);
  // A text of other than eight parts fills levels 1 to 8 and no more.
  SetFaultLevels(back, SplitFaultText(L"a*#*b"));
  EXPECT_EQ(JoinFaultText(back), L"a*#*b*#**#**#**#**#**#*");
  SetFaultLevels(back, SplitFaultText(L"1*#*2*#*3*#*4*#*5*#*6*#*7*#*8*#*9"));
  EXPECT_EQ(back.defectLevel, L"8");
}

TEST(FaultText, ALevelTextMustHoldNoSeparatorAndHaveAGbkForm) {
  const struct {
    const wchar_t* text;
    bool storable;
  } cases[] = {{L"", true},     {L"断股'3股", true}, {L"a*#b", true},   {L"a*#*b", false},
               {L"*#*", false}, {L"한국", false},    {L"断股한", false}};
  for (const auto& c : cases) EXPECT_EQ(IsStorableLevelText(c.text), c.storable) << c.text;
}

}  // namespace
