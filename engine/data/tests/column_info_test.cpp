// The column descriptor's fixed 100-byte record.

#include <gtest/gtest.h>

#include "core_test_util.h"
#include "data/gis_column_info.h"

using namespace korvath_map;
using namespace korvath_map::test;

// Checks the column descriptor through its bytes and its accessors: a fresh object must save a
// known record, values set must read back, and an arbitrary record must pass through ReadBody,
// Clone and Save unchanged.
TEST(ColumnInfo, DefaultRecord) {
  auto info = Make<ITF_ColumnInfo>(L"Gis_ColumnInfo", L"ITF_ColumnInfo");
  auto s = NewStream();
  EXPECT_EQ(info->Save(s.get(), nullptr), Gis_ColumnInfo::RecordSize);
  // Twelve zero bytes, the double 2000.0 at byte 12, 32 zero bytes, 0.01 at byte 52 and 40 zero
  // bytes: 12 + 8 + 32 + 8 + 40 = 100.
  EXPECT_EQ(Hex(s.get()), std::string(24, '0') + "0000000000409f40" + std::string(64, '0') +
                              "7b14ae47e17a843f" + std::string(80, '0'));
}

TEST(ColumnInfo, SettersAndGetters) {
  auto info = Make<ITF_ColumnInfo>(L"Gis_ColumnInfo", L"ITF_ColumnInfo");
  info->SetGeometryKind(3);
  info->SetScaleMode(-1);
  info->SetMeasureCode(8);
  info->SetReferenceScale(500.0);
  info->SetExtraPair(1.0, 2.0);
  info->SetExtraValue(0.5);
  double a = 0, b = 0, r = 0, e = 0;
  info->GetExtraPair(&a, &b);
  info->GetReferenceScale(&r);
  info->GetExtraValue(&e);
  EXPECT_EQ(info->GetGeometryKind(), 3);
  EXPECT_EQ(info->GetScaleMode(), -1);
  EXPECT_EQ(info->GetMeasureCode(), 8);
  EXPECT_EQ(r, 500.0);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.0);
  EXPECT_EQ(e, 0.5);
}

TEST(ColumnInfo, RecordReproducedByteForByteWithReservedFields) {
  std::vector<uint8_t> bytes(100);
  // 37 is odd, so the 100 byte values all differ and a reserved byte that is dropped or moved
  // shows up in the comparison.
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  const std::string record = ombrix_test::HexOf(bytes);
  auto in = StreamOf(record);
  Gis_ObjPtr<Gis_ColumnInfo> info(new Gis_ColumnInfo());
  EXPECT_EQ(info->ReadBody(in), 100u);
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(info->Clone(&raw), 1);
  Gis_ObjPtr<ITF_Obj> held;
  held.Adopt(raw);
  Gis_ObjPtr<ITF_Persist> copy;
  copy.QueryFrom(held.get(), L"ITF_Persist");
  auto out = NewStream();
  EXPECT_EQ(copy->Save(out.get(), nullptr), 100u);
  EXPECT_EQ(Hex(out.get()), record);
  // A record cut short changes nothing.
  auto shortIn = StreamOf(record.substr(0, 20));
  Gis_ObjPtr<Gis_ColumnInfo> fresh(new Gis_ColumnInfo());
  // Twenty hex digits are ten bytes; the count returned is what was consumed, not the size of a
  // full record.
  EXPECT_EQ(fresh->ReadBody(shortIn), 10u);
  EXPECT_EQ(fresh->GetGeometryKind(), 0);
}
