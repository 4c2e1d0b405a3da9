// The dash template: what the setters accept, its record, the records Load
// refuses, and the drawability test the drawing code asks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core_test_util.h"
#include "display/gis_line_template.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::NewStream;
using korvath_map::test::SavedBody;
using korvath_map::test::StreamOf;

namespace {

// Dashes 3, 1, starts with a gap, 0.5 mm per unit.
const std::string kThreeOneRecord =
    "02000000"           // two dashes
    "03000000"           // 3 units
    "01000000"           // 1 unit
    "00"                 // starts with a gap
    "000000000000e03f";  // 0.5 mm

// The setter calls mirror kThreeOneRecord field by field and the tests compare the two byte for
// byte, so a value changed in one must change in the other.
Gis_ObjPtr<Gis_LineSimpleTemplate> ThreeOne() {
  Gis_ObjPtr<Gis_LineSimpleTemplate> t(new Gis_LineSimpleTemplate());
  t->AddDash(3);
  t->AddDash(1);
  t->SetStartsWithMark(0);
  t->SetDashScale(0.5);
  return t;
}

TEST(LineTemplate, SettersKeepTheirRanges) {
  Gis_LineSimpleTemplate t;
  // The accepted range is 1 to 100 with both ends included. The refused 0, -1 and 101 must add
  // nothing, which the count of 2 below confirms.
  struct {
    int32_t units;
    int accepted;
  } dashes[] = {{0, 0}, {-1, 0}, {101, 0}, {1, 1}, {100, 1}};
  for (const auto& d : dashes) EXPECT_EQ(t.AddDash(d.units), d.accepted) << d.units;
  int32_t count = 0;
  t.GetDashCount(&count);
  EXPECT_EQ(count, 2);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // After these five refusals the scale still reads the 1.0 of a new template. 0.01 is accepted
  // further down, while 0.005 falls below the limit.
  for (double refused : {0.005, 0.0, -1.0, nan, inf}) EXPECT_EQ(t.SetDashScale(refused), 0);
  double scale = 0;
  t.GetDashScale(&scale);
  EXPECT_EQ(scale, 1.0);
  EXPECT_EQ(t.SetDashScale(0.01), 1);

  // The 7 is a marker that survives the three refused reads, so those calls leave the output
  // alone. Index 1 then gives 100, because 1 and 100 were the units accepted above.
  int32_t dash = 7;
  EXPECT_EQ(t.GetDash(2, &dash), 0);  // index equal to the count
  EXPECT_EQ(t.GetDash(-1, &dash), 0);
  EXPECT_EQ(t.GetDash(0, nullptr), 0);
  EXPECT_EQ(dash, 7);
  EXPECT_EQ(t.GetDash(1, &dash), 1);
  EXPECT_EQ(dash, 100);
}

TEST(LineTemplate, RecordIsTwentyOneBytesAndRoundTrips) {
  auto t = ThreeOne();
  auto s = NewStream();
  // The 21 bytes are 4 for the count, 2 x 4 for the dashes, 1 for the starting flag and 8 for the
  // scale.
  EXPECT_EQ(t->Save(s.get(), nullptr), 21u);
  EXPECT_EQ(Hex(s.get()), kThreeOneRecord);

  Gis_LineSimpleTemplate back;
  s->Seek(0, kSeekBegin);
  EXPECT_EQ(back.Load(s.get(), nullptr), 21u);
  EXPECT_EQ(SavedBody(&back), kThreeOneRecord);
  test::ExpectRecordRoundTrips({t.get()});

  // Clone hands over a reference that the caller must release. QueryFrom takes its own, so copy
  // stays valid after raw->Release().
  ITF_Obj* raw = nullptr;
  ASSERT_EQ(t->Clone(&raw), 1);
  Gis_ObjPtr<ITF_Persist> copy;
  copy.QueryFrom(raw, L"ITF_Persist");
  raw->Release();
  EXPECT_EQ(SavedBody(copy.get()), kThreeOneRecord);
  EXPECT_EQ(t->Clone(nullptr), 0);
}

TEST(LineTemplate, LoadKeepsValuesTheSettersRefuse) {
  // 0 and 500 units, 0.001 mm: drawing copes, so nothing is corrected.
  const std::string record = "02000000 00000000 f4010000 01 fca9f1d24d62503f";
  Gis_LineSimpleTemplate t;
  auto s = StreamOf(record);
  EXPECT_EQ(t.Load(s.get(), nullptr), 21u);
  int32_t dash = 0;
  t.GetDash(1, &dash);
  EXPECT_EQ(dash, 500);
  EXPECT_FALSE(DashTemplateDrawable(&t));

  // A count of 0 or below reads no dashes.
  s = StreamOf("ffffffff 01 000000000000f03f");
  // ffffffff is -1 as a signed count, so the record is 4 + 1 + 8 = 13 bytes. The template still
  // held two dashes from the first Load; a count of 0 shows that Load replaces the list instead of
  // adding to it.
  EXPECT_EQ(t.Load(s.get(), nullptr), 13u);
  int32_t count = -1;
  t.GetDashCount(&count);
  EXPECT_EQ(count, 0);
}

TEST(LineTemplate, RefusesRecordsThatDoNotFit) {
  const std::string before = SavedBody(ThreeOne().get());
  std::vector<std::string> refused = {
      "ffffff7f 01 000000000000e03f",                           // count far beyond the bytes left
      "03000000 01000000 02000000 03000000 01 000000000000e0",  // scale cut short
  };
  // Two hex digits make one byte, so a step of 2 cuts at byte boundaries, leaving 0 to 20 of the
  // 21 bytes.
  for (size_t cut = 0; cut < kThreeOneRecord.size(); cut += 2)
    refused.push_back(kThreeOneRecord.substr(0, cut));
  for (const std::string& record : refused) {
    SCOPED_TRACE(record);
    // Each record meets a template that already holds values, so a Load that stored part of a
    // short record before refusing it would differ from the saved body.
    auto t = ThreeOne();
    auto s = StreamOf(record);
    EXPECT_EQ(t->Load(s.get(), nullptr), 0u);
    EXPECT_EQ(s->GetPosition(), 0u);
    EXPECT_EQ(SavedBody(t.get()), before);
  }
  EXPECT_EQ(ThreeOne()->Load(nullptr, nullptr), 0u);
}

TEST(LineTemplate, DrawableOnlyAsTheSettersWouldMakeIt) {
  EXPECT_FALSE(DashTemplateDrawable(nullptr));
  EXPECT_TRUE(DashTemplateDrawable(ThreeOne().get()));
  Gis_LineSimpleTemplate empty;
  EXPECT_TRUE(DashTemplateDrawable(&empty));

  const char* undrawable[] = {
      "01000000 65000000 01 000000000000f03f",  // 101 units
      "01000000 ffffffff 01 000000000000f03f",  // -1 units
      "01000000 01000000 01 000000000000f07f",  // infinite scale
      "01000000 01000000 01 000000000000f87f",  // NaN scale
      "01000000 01000000 01 0000000000000000",  // scale 0
  };
  for (const char* record : undrawable) {
    Gis_LineSimpleTemplate t;
    auto s = StreamOf(record);
    // Load has to accept the record first. A refused one would leave the template empty, which
    // counts as drawable, and the next check would then fail for the wrong reason.
    ASSERT_GT(t.Load(s.get(), nullptr), 0u) << record;
    EXPECT_FALSE(DashTemplateDrawable(&t)) << record;
  }
}

}  // namespace
