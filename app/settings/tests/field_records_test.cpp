#include <gtest/gtest.h>

#include "field_records.h"
#include "gps_config.h"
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

TEST(FieldRecordsTest, CopiedLayerItemOwnsItsFields) {
  LayerItem original;
  original.name = L"电杆";
  original.fields.push_back({L"编号", L"字符型", L"", L"A,B"});
  LayerItem copy = original;
  copy.fields[0].domain = L"C";
  copy.fields.push_back({});
  ASSERT_EQ(original.fields.size(), 1u);
  EXPECT_EQ(original.fields[0].domain, Geo_string(L"A,B"));
}

TEST(FieldRecordsTest, FindLayerItemGivesTheFirstOfTheName) {
  std::vector<LayerItem> items(3);
  items[0].name = L"a";
  items[1].name = L"b";
  items[2].name = L"b";
  EXPECT_EQ(FindLayerItem(items, L"b") - items.begin(), 1);
  EXPECT_EQ(FindLayerItem(items, L"c"), items.end());
}

TEST(GpsConfigTest, DefaultRecord) {
  const GpsConfig config;
  EXPECT_EQ(config.HardType, 2);
  EXPECT_EQ(config.ReciverType, 24);
  EXPECT_EQ(config.Port, 4);
  EXPECT_EQ(config.Baud, 4800);
  EXPECT_EQ(config.DGPSIP, Geo_string(L"127.0.0.1"));
  for (int value : {config.Glonass, config.DGPSSource, config.DGPSPort, config.DGPSSourceBase,
                    config.DGPServerType, config.DGPStationID})
    EXPECT_EQ(value, 0);
  for (const Geo_string* text :
       {&config.DGPSNtripServerName, &config.DGPSUserName, &config.DGPSPassWord})
    EXPECT_TRUE(text->empty());
}

}  // namespace
