#include <gtest/gtest.h>

#include "field_records.h"
#include "photo_extension.h"
#include "value_domain.h"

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

TEST(PhotoExtensionTest, TheLastExtensionCountsInAnyLetterCase) {
  const struct {
    const wchar_t* name;
    bool page;    // jpg, bmp, png
    bool upload;  // jpg, bmp
  } cases[] = {
      {L"道路_1_照片.jpg", true, true}, {L"a.JPG", true, true},
      {L"a.Bmp", true, true},           {L"a.png", true, false},
      {L"a.png.jpeg", false, false},    {L"a.jpg.txt", false, false},
      {L"jpg", false, false},           {L"a.", false, false},
      {L".png", true, false},           {L"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_string(c.name).toMultiByte());
    EXPECT_EQ(HasPhotoExtension(c.name, {L"jpg", L"bmp", L"png"}), c.page);
    EXPECT_EQ(HasPhotoExtension(c.name, {L"jpg", L"bmp"}), c.upload);
  }
}

TEST(FieldRecordsTest, FindLayerItemGivesTheFirstOfTheName) {
  std::vector<LayerItem> items(3);
  items[0].name = L"a";
  items[1].name = L"b";
  items[2].name = L"b";
  EXPECT_EQ(FindLayerItem(items, L"b") - items.begin(), 1);
  EXPECT_EQ(FindLayerItem(items, L"c"), items.end());
}

}  // namespace
