// The transformation record: its bytes, a round trip, the object record,
// and the records Load refuses.

#include <gtest/gtest.h>

#include <string>

#include "core_test_util.h"
#include "display/gis_display_trans.h"

using namespace korvath_map;
using korvath_map::test::Hex;
using korvath_map::test::NewStream;

namespace {

// The fixed part of a new object's record, field by field.
const std::string kFreshFixedPart =
    "000000000000f03f"  // f 1.0
    "0000000000000000"  // centre x
    "0000000000000000"  // centre y
    "00000000"          // frame left
    "00000000"          // frame top
    "20030000"          // frame right 800
    "58020000"          // frame bottom 600
    "00000000"          // degrees
    "60000000"          // dpi x 96
    "60000000"          // dpi y 96
    "0000000000000000"  // no reference scale
    "64000000";         // text of 100 bytes follows

TEST(DisplayTransRecord, FreshRecordIs164Bytes) {
  Gis_DisplayTrans trans;
  auto stream = NewStream();
  EXPECT_EQ(trans.Save(stream.get(), nullptr), 164u);
  ASSERT_EQ(stream->GetSize(), 164u);
  EXPECT_EQ(Hex(stream.get()).substr(0, 2 * 64), kFreshFixedPart);
  std::string text(static_cast<const char*>(stream->GetBuffer()) + 64, 100);
  EXPECT_EQ(text, Gis_DisplayTrans::kDefaultCoordSys);
}

TEST(DisplayTransRecord, RoundTripKeepsThePersistedView) {
  Gis_DisplayTrans saved;
  const double s = 12345, ref = 5000, centre[2] = {500000.5, 3400000.25}, min = 10;
  RECT frame{0, 0, 480, 640};
  saved.SetMapUnits(kUnitsMetre);
  saved.SetDPI(192, 180);
  saved.SetDeviceFrame(&frame);
  saved.SetScale(&s);
  saved.SetCenter(centre);
  saved.SetReferenceScale(&ref);
  saved.SetMinScale(&min);
  saved.SetCoordSys(
      "\xb1\xb1\xbe\xa9"
      "54");
  auto stream = NewStream();
  uint32_t written = saved.Save(stream.get(), nullptr);
  EXPECT_EQ(written, 60u + 4 + 6);

  stream->Seek(0, kSeekBegin);
  Gis_DisplayTrans loaded;
  EXPECT_EQ(loaded.Load(stream.get(), nullptr), written);
  auto again = NewStream();
  loaded.Save(again.get(), nullptr);
  EXPECT_EQ(Hex(again.get()), Hex(stream.get()));
  EXPECT_DOUBLE_EQ(loaded.GetScale(nullptr), 12345);
  double kept = 0;
  loaded.GetMinScale(&kept);
  EXPECT_EQ(kept, 50.0);  // the minimum is not persisted
}

int g_calls = 0;
int Count(const Gis_EnvelopeRect*) { return ++g_calls; }

TEST(DisplayTransRecord, LoadRemovesTheCallbackAndDoesNotFire) {
  Gis_DisplayTrans source;
  auto stream = NewStream();
  source.Save(stream.get(), nullptr);
  stream->Seek(0, kSeekBegin);

  Gis_DisplayTrans trans;
  g_calls = 0;
  trans.SetChangeCallback(Count);
  trans.Load(stream.get(), nullptr);
  EXPECT_EQ(g_calls, 0);
  const double centre[2] = {1, 1};
  trans.SetCenter(centre);
  EXPECT_EQ(g_calls, 0);
}

TEST(DisplayTransRecord, TravelsAsAnObjectRecord) {
  Gis_ObjPtr<ITF_Obj> made;
  CreateObjectByName(L"Gis_DisplayTrans", &made);
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  trans.QueryFrom(made.get(), L"ITF_DisplayTrans");
  const double s = 777;
  trans->SetScale(&s);
  auto stream = NewStream();
  // id, 16 UTF-16 units of the class name, the record.
  EXPECT_EQ(trans->SaveObject(stream.get()), 4u + 4 + 32 + 164);

  stream->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  EXPECT_EQ(LoadObjectWithFreshContext(stream, &loaded), stream->GetSize());
  Gis_ObjPtr<ITF_DisplayTrans> back;
  ASSERT_TRUE(back.QueryFrom(loaded.get(), L"ITF_DisplayTrans"));
  EXPECT_DOUBLE_EQ(back->GetScale(nullptr), 777);
}

// A record that would leave the view undrawable, or one cut short, changes
// nothing: the object keeps its view and the stream goes back to the start
// of the record.
TEST(DisplayTransRecord, RefusesUndrawableAndShortRecords) {
  struct Case {
    const char* what;
    uint32_t offset;  // where to patch an i32, or the length to cut to
    int32_t value;
    bool cut;
  } cases[] = {
      {"units 9", 40, 9, false},       {"units -1", 40, -1, false},
      {"zero height", 36, 0, false},   {"zero width", 32, 0, false},
      {"fixed part cut", 59, 0, true}, {"text length cut", 62, 0, true},
  };
  Gis_DisplayTrans fresh;
  auto good = NewStream();
  fresh.Save(good.get(), nullptr);
  for (const Case& c : cases) {
    auto stream = NewStream();
    const auto* bytes = static_cast<const unsigned char*>(good->GetBuffer());
    stream->WriteRaw(bytes, c.cut ? c.offset : good->GetSize());
    if (!c.cut) {
      unsigned char le[4] = {
          static_cast<unsigned char>(c.value), static_cast<unsigned char>(c.value >> 8),
          static_cast<unsigned char>(c.value >> 16), static_cast<unsigned char>(c.value >> 24)};
      stream->Seek(c.offset, kSeekBegin);
      stream->WriteRaw(le, 4);
    }
    stream->Seek(0, kSeekBegin);

    Gis_DisplayTrans trans;
    const double s = 4000, centre[2] = {7, 8};
    trans.SetMapUnits(kUnitsFoot);
    trans.SetScale(&s);
    trans.SetCenter(centre);
    EXPECT_EQ(trans.Load(stream.get(), nullptr), 0u) << c.what;
    EXPECT_EQ(stream->GetPosition(), 0u) << c.what;
    EXPECT_EQ(trans.GetMapUnits(), kUnitsFoot) << c.what;
    EXPECT_DOUBLE_EQ(trans.GetScale(nullptr), 4000) << c.what;
    RECT frame{};
    trans.GetDeviceFrame(&frame);
    EXPECT_EQ(frame.right, 800) << c.what;
    EXPECT_EQ(frame.bottom, 600) << c.what;
  }
}

// Values that do not stop the view from drawing are taken as they stand.
TEST(DisplayTransRecord, TakesOtherValuesAsTheyStand) {
  Gis_DisplayTrans fresh;
  auto stream = NewStream();
  fresh.Save(stream.get(), nullptr);
  const unsigned char zeroDpi[4] = {0, 0, 0, 0};
  stream->Seek(44, kSeekBegin);
  stream->WriteRaw(zeroDpi, 4);
  stream->Seek(0, kSeekBegin);
  Gis_DisplayTrans trans;
  EXPECT_EQ(trans.Load(stream.get(), nullptr), 164u);
  int32_t x = -1, y = -1;
  trans.GetDPI(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 96);
}

}  // namespace
