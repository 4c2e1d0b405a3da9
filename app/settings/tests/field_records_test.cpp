/*
 * Checks how a comma-separated value domain is split and trimmed, and how a layer is found by
 * name. Empty values survive in front and in between but not at the end.
 */
#include <gtest/gtest.h>

#include "settings/field_records.h"
#include "settings/value_domain.h"

namespace {

using Values = std::vector<Geo_string>;

TEST(ValueDomainTest, SplitDropsTrailingSeparatorsAndKeepsEmptyValues) {
  const struct {
    const wchar_t* text;
    Values values;
  } cases[] = {
      {L"红,,绿,", {L"红", L"", L"绿"}},
      {L"a,b,,,", {L"a", L"b"}},
      {L",a", {L"", L"a"}},
      {L"单值", {L"单值"}},
      {L",", {}},
      {L"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_string(c.text).toMultiByte());
    EXPECT_EQ(SplitValueDomain(c.text), c.values);
  }
  EXPECT_EQ(TrimValueDomain(L"1,2,,"), Geo_string(L"1,2"));
}

TEST(FieldRecordsTest, FindLayerItemGivesTheFirstOfTheName) {
  std::vector<LayerItem> items(3);
  items[0].name = L"a";
  items[1].name = L"b";
  items[2].name = L"b";
  // Indexes 1 and 2 both hold "b"; a distance of 1 shows the search stops at the first.
  EXPECT_EQ(FindLayerItem(items, L"b") - items.begin(), 1);
  EXPECT_EQ(FindLayerItem(items, L"c"), items.end());
}

}  // namespace
