// The map's record: what a saved map brings back, and the records that
// are refused whole (the map keeps its display, layers, name and history)
// or loaded without the entries that are not layers.

#include <gtest/gtest.h>

#include <functional>

#include "core/engine_text.h"
#include "core/gis_ansi_string.h"
#include "core/gis_persist_context.h"
#include "core/string_record.h"
#include "map_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

using Names = std::vector<std::wstring>;

// A map record written piece by piece, as a saved map lays it out.
class RecordWriter {
 public:
  RecordWriter() : m_stream(NewStream()) {}
  // Every writing step returns the writer, so a chain of calls reads in the order of the bytes in
  // the stream.
  RecordWriter& Object(ITF_Persist* object) {
    object->SaveObject(m_stream.get(), &m_context);
    return *this;
  }
  RecordWriter& Display() {
    // The temporary pointer lives until the whole expression ends, which keeps the display alive
    // while it is being saved.
    return Object(Make<ITF_Persist>(L"Gis_ScreenDisplay", L"ITF_Persist").get());
  }
  RecordWriter& Name(const std::string& name) {
    WriteString(m_stream.get(), name);
    return *this;
  }
  RecordWriter& U32(uint32_t value) {
    WriteU32(m_stream.get(), value);
    return *this;
  }
  RecordWriter& Layer(const wchar_t* name, COLORREF colour = 0xFF) {
    return Object(static_cast<ITF_Layer*>(NewLayer(name, colour).get()));
  }
  // Rewinds, so that a load starts at the record's first byte. The stream is shared and not
  // copied: it outlives a temporary writer, and a test may go on writing to it.
  Gis_ObjPtr<ITF_StreamX> Done() {
    m_stream->Seek(0, kSeekBegin);
    return m_stream;
  }

 private:
  Gis_ObjPtr<ITF_StreamX> m_stream;
  // One context serves all the objects of a record; LoadInto reads with a context of its own.
  Gis_PersistContext m_context;
};

// Loads into a map that already exists, so the record starts with the display. Returns the number
// of bytes read, or 0 when the record is refused.
uint32_t LoadInto(Gis_GeoMap* map, ITF_StreamX* stream) {
  Gis_PersistContext context;
  return map->Load(stream, &context);
}

// A map with a name, two layers, an operation in its history, attached.
class MapRecord : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    AttachMap();
    m_map->SetName("before");
    // The layer added later is listed first, so the names read back as old A, old B.
    Add(L"old B", 0xFF, {0, 0, 10, 10});
    Add(L"old A", 0xFF00, {0, 0, 10, 10});
    // Gives the history a second entry beside the starting one, so a history begun again, with one
    // entry, can be told from one left alone.
    m_map->AddOperation("edit");
  }
  // What a refused load must leave as it was.
  void ExpectUnchanged() {
    EXPECT_STREQ(m_map->GetName(), "before");
    EXPECT_EQ(LayerNames(m_map.get()), (Names{L"old A", L"old B"}));
    Gis_ObjPtr<ITF_Display> display;
    m_map->GetDisplay(&display);
    // Compares addresses: the map must keep the very same display, not one like it.
    EXPECT_EQ(display.get(), m_screen.display.get());
    EXPECT_EQ(m_map->History().Names().size(), 2u);
    EXPECT_EQ(m_map->IsAttached(), 1);
  }
};

TEST_F(MapRecord, ASavedMapComesBackWithItsNameLayersAndReservedValueAndAFreshHistory) {
  const std::string name = WideToAnsi(L"管网巡检");
  m_map->SetName(name.c_str());
  auto saved = NewStream();
  const uint32_t written = m_map->SaveObject(saved.get());
  // The reserved value is the record's last four bytes; nothing sets it
  // but a record.
  const uint8_t reserved[4] = {0x78, 0x56, 0x34, 0x12};
  // SaveObject returned the record's length, so written - 4 is where the last value begins.
  // Overwriting it in place leaves the length as it was.
  saved->Seek(written - 4, kSeekBegin);
  saved->WriteRaw(reserved, 4);
  saved->Seek(0, kSeekBegin);

  Gis_ObjPtr<ITF_Obj> loaded;
  // Builds a new map from the record, unlike LoadInto, which fills an existing one.
  ASSERT_EQ(LoadObjectWithFreshContext(saved, &loaded), written);
  Gis_ObjPtr<ITF_Map> back;
  ASSERT_TRUE(back.QueryFrom(loaded.get(), L"ITF_Map"));
  EXPECT_EQ(std::string(back->GetName()), name);
  EXPECT_EQ(LayerNames(back.get()), (Names{L"old A", L"old B"}));
  // The saved map had an operation in its history; the loaded one has nothing to undo.
  EXPECT_EQ(back->CanUndo(), 0);
  Gis_ObjPtr<ITF_ActiveView> view;
  view.QueryFrom(loaded.get(), L"ITF_ActiveView");
  EXPECT_EQ(view->IsAttached(), 0);

  auto again = NewStream();
  ASSERT_EQ(back->SaveObject(again.get()), written);
  // Hex gives two digits for each byte, so the text from 2 * (written - 4) on is the last four
  // bytes.
  EXPECT_EQ(Hex(again.get()).substr(2 * (written - 4)), "78563412");
  EXPECT_EQ(Hex(again.get()), Hex(saved.get()));
}

TEST_F(MapRecord, LoadReplacesEverythingDetachesAndStartsTheHistoryAgain) {
  // The order of a map record: display, name, number of layers, the layers, reserved value.
  auto record = RecordWriter().Display().Name("after").U32(1).Layer(L"new").U32(0).Done();
  // The full size as the answer shows that the reserved value at the end was read too.
  EXPECT_EQ(LoadInto(m_map.get(), record.get()), record->GetSize());
  EXPECT_STREQ(m_map->GetName(), "after");
  EXPECT_EQ(LayerNames(m_map.get()), (Names{L"new"}));
  EXPECT_EQ(m_map->IsAttached(), 0);
  EXPECT_EQ(m_map->History().Names(), std::vector<std::string>{"\xBF\xAA\xB8\xE3"});
  Gis_ObjPtr<ITF_Display> display;
  m_map->GetDisplay(&display);
  EXPECT_NE(display.get(), m_screen.display.get());
}

TEST_F(MapRecord, AMapRecordWithoutLayersLoadsAnEmptyList) {
  // An empty name and a count of 0 are valid, but the reserved value must still follow.
  auto record = RecordWriter().Display().Name("").U32(0).U32(0).Done();
  EXPECT_EQ(LoadInto(m_map.get(), record.get()), record->GetSize());
  EXPECT_EQ(m_map->GetLayerCount(), 0u);
  EXPECT_STREQ(m_map->GetName(), "");
}

// Refused whole: 0, the stream back where the record began, the map as it
// was.
TEST_F(MapRecord, RefusesARecordItCannotReadWhole) {
  // An object that can be saved and loaded but is no display, so the refusal is about its kind.
  Gis_ObjPtr<ITF_Persist> text(new Gis_AnsiString("not a display"));
  struct Case {
    const char* what;
    std::function<Gis_ObjPtr<ITF_StreamX>()> record;
  } cases[] = {
      {"led by a text",
       [&] { return RecordWriter().Object(text.get()).Name("x").U32(0).U32(0).Done(); }},
      {"led by a layer", [&] { return RecordWriter().Layer(L"L").Name("x").U32(0).U32(0).Done(); }},
      {"a layer count beyond the stream",
       [&] {
         return RecordWriter().Display().Name("x").U32(0xFFFFFFFF).Layer(L"L").U32(0).Done();
       }},
      {"fewer layers than counted",
       [&] { return RecordWriter().Display().Name("x").U32(2).Layer(L"L").U32(0).Done(); }},
      {"no reserved value", [&] { return RecordWriter().Display().Name("x").U32(0).Done(); }},
      {"a layer of an unknown class",
       [&] {
         // The count promises one layer, which is then written by hand after the end, since no
         // object of that class exists to save itself.
         auto s = RecordWriter().Display().Name("x").U32(1).Done();
         s->Seek(0, kSeekEnd);
         const std::string head = "00000000" + NameHex(L"NoSuchLayer") + "00000000";
         for (uint8_t byte : ombrix_test::BytesOfHex(head)) s->WriteRaw(&byte, 1);
         // Writing at the end moved the position, so the stream is rewound again for the load.
         s->Seek(0, kSeekBegin);
         return s;
       }},
      {"empty", [&] { return RecordWriter().Done(); }},
  };
  // The same map meets each record in turn, and is checked after each so that a failure names its
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Gis_ObjPtr<ITF_StreamX> record = c.record();
    EXPECT_EQ(LoadInto(m_map.get(), record.get()), 0u);
    EXPECT_EQ(record->GetPosition(), 0u);
    ExpectUnchanged();
  }
}

// Every record cut short, wherever the cut falls, is refused.
TEST_F(MapRecord, RefusesEveryCutOfAGoodRecord) {
  auto whole =
      RecordWriter().Display().Name("after").U32(2).Layer(L"one").Layer(L"two").U32(7).Done();
  const auto* start = static_cast<const uint8_t*>(whole->GetBuffer());
  const std::vector<uint8_t> bytes(start, start + whole->GetSize());
  // Stops one byte short of the full length, because the whole record would load. A cut of 0 gives
  // an empty stream.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    auto record = NewStream();
    record->WriteRaw(bytes.data(), static_cast<uint32_t>(cut));
    record->Seek(0, kSeekBegin);
    ASSERT_EQ(LoadInto(m_map.get(), record.get()), 0u) << "cut at " << cut;
  }
  // Nothing in the loop restores the map, so one check at the end covers the cuts before it.
  ExpectUnchanged();
}

// A record of a known class that is not a layer is stepped over.
TEST_F(MapRecord, SkipsARecordAmongTheLayersThatIsNotALayer) {
  Gis_ObjPtr<ITF_Persist> text(new Gis_AnsiString("not a layer"));
  // The count of 3 includes the text: it counts the records that follow, not the layers that will
  // be kept.
  auto record = RecordWriter()
                    .Display()
                    .Name("after")
                    .U32(3)
                    .Layer(L"first")
                    .Object(text.get())
                    .Layer(L"second")
                    .U32(0)
                    .Done();
  // The skipped record's bytes count as read, so the layer after it and the reserved value are
  // found in their places.
  EXPECT_EQ(LoadInto(m_map.get(), record.get()), record->GetSize());
  EXPECT_EQ(LayerNames(m_map.get()), (Names{L"first", L"second"}));
  EXPECT_EQ(m_map->GetLayerCount(), 2u);
}

}  // namespace
