// The screen display's record: what a round trip keeps, and the records a
// display refuses whole, changing nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/stream_io.h"
#include "display/gis_display_trans.h"
#include "display/gis_mini_display.h"
#include "display/gis_simple_point_symbol.h"
#include "geo_string.h"
#include "geometry/gis_point.h"
#include "screen_display_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Checks what a screen display's record holds by loading records and comparing ids, answers and
// saved bodies. Round trips go through the fixture's Reloaded. Hand-made bodies come from
// DisplayBody, whose chained calls append to one stream in the order Load reads: the base
// display's record, the number of caches, one entry per cache and the next id to give out. Bad
// bodies must leave both the stream's position and the display's saved body as they were. Ids
// walks the caches by index until GetCacheIdAt answers 0, which gives their ids in order.
std::vector<int32_t> Ids(ITF_DisplayCache* caches) {
  std::vector<int32_t> ids;
  int32_t id = 0;
  for (int32_t i = 0; caches->GetCacheIdAt(i, &id); ++i) ids.push_back(id);
  return ids;
}

// Caches 0, 1, 2 and 5, each set apart, and a view of its own.
void SetApart(Screen& s) {
  // A new display holds 0, 1 and 2, so these get 3, 4 and 5. Removing 3 and 4 leaves a gap, which
  // a load that numbered the caches afresh would close. The helper has to return void, as
  // ASSERT_EQ leaves it with a plain return.
  ASSERT_EQ(s.caches->CreateCache(0x123456, 7, 1, SRCPAINT), 3);
  ASSERT_EQ(s.caches->CreateCache(0x000000, 0, 0, SRCCOPY), 4);
  ASSERT_EQ(s.caches->CreateCache(0x654321, 9, 0, SRCINVERT), 5);
  s.caches->RemoveCache(3);
  s.caches->RemoveCache(4);
  s.caches->SetCacheFixedSize(5, 1);
  s.caches->SetCacheBackColor(1, 0x00FF00);
  Gis_ObjPtr<Gis_SimplePointSymbol> dot(new Gis_SimplePointSymbol());
  dot->SetColor(0x0A0B0C);
  ASSERT_EQ(s.caches->SetCacheSymbolPtr(5, dot.get()), 1);
  const double scale = 25000, centre[2] = {100, 200};
  s.Trans()->SetMapUnits(kUnitsMetre);
  s.Trans()->SetScale(&scale);
  s.Trans()->SetCenter(centre);
}

TEST_F(ScreenTest, ARoundTripKeepsCachesViewAndSymbolsAndNeedsAWindow) {
  SetApart(m_screen);
  // The source has a window when it is saved, so the missing window of the loaded display below
  // shows that the record does not carry it.
  Attach();
  Gis_ObjPtr<ITF_StreamX> saved;
  Gis_ObjPtr<ITF_Display> back =
      Reloaded<ITF_Display>(m_screen.display.get(), L"ITF_Display", &saved);
  ASSERT_TRUE(back);
  // Screen comes with a display of its own. All three pointers have to be moved to the loaded one,
  // or the checks would ask the fresh display's caches.
  Screen loaded;
  loaded.display = back;
  loaded.caches.QueryFrom(back.get(), L"ITF_DisplayCache");
  loaded.browser.QueryFrom(back.get(), L"ITF_ScreenBrowser");

  EXPECT_EQ(Ids(loaded.caches.get()), (std::vector<int32_t>{0, 1, 2, 5}));
  // Comparing the saved bodies covers every field the record holds, but would not show a field
  // that saving leaves out. The getters below check the values SetApart chose.
  EXPECT_EQ(SavedBody(back.get()), SavedBody(m_screen.display.get()));
  COLORREF colour = 0;
  uint8_t fixed = 0;
  ASSERT_EQ(loaded.caches->GetCacheBackColor(1, &colour), 1);
  EXPECT_EQ(colour, 0x00FF00u);
  ASSERT_EQ(loaded.caches->GetCacheFixedSize(5, &fixed), 1);
  EXPECT_EQ(fixed, 1);
  Gis_ObjPtr<ITF_Symbol> dot;
  ASSERT_EQ(loaded.caches->GetCacheSymbol(5, kSymbolPoint, &dot), 1);
  dot->GetColor(&colour);
  EXPECT_EQ(colour, 0x0A0B0Cu);
  EXPECT_EQ(SavedBody(loaded.Trans().get()), SavedBody(m_screen.Trans().get()));
  // An equal view but a separate object: moving one display must not move the other.
  EXPECT_NE(loaded.Trans().get(), m_screen.Trans().get());

  EXPECT_EQ(back->IsDrawing(), 0);
  HDC dc = nullptr;
  EXPECT_EQ(back->GetDC(&dc), 0);
  // The cache exists, so the answer is 1, but its context stays null until there is a window.
  EXPECT_EQ(loaded.caches->GetCacheDC(2, &dc), 1);
  EXPECT_EQ(dc, nullptr);
  EXPECT_EQ(loaded.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 6);
  EXPECT_EQ(back->GetOverlayCacheId(), 0);
  EXPECT_EQ(back->GetCacheId(), 2);
}

// Loading into an attached display detaches it: it shows nothing until it
// has a window and a frame again.
TEST_F(ScreenTest, LoadingDetachesTheDisplay) {
  Screen source;
  SetApart(source);
  auto stream = NewStream();
  source.display->Save(stream.get(), nullptr);
  Attach();
  const POINT down{10, 10};
  // A pan is under way when the load comes, so that EndPan below can show that the load ended it.
  ASSERT_EQ(m_screen.browser->BeginPan(&down), 1);
  // Saving left the stream at its end. Load reads from the current position and returns the bytes
  // it took, here the whole stream.
  stream->Seek(0, kSeekBegin);
  ASSERT_EQ(m_screen.display->Load(stream.get(), nullptr), stream->GetSize());
  HDC dc = nullptr;
  EXPECT_EQ(m_screen.display->GetDC(&dc), 0);
  // Refresh answers 1 even without a window, so only the untouched window image proves that
  // nothing was shown.
  EXPECT_EQ(m_screen.display->Refresh(), 1);
  EXPECT_EQ(Painted(m_window.image, kUnwritten), PixelSet{});
  EXPECT_EQ(m_screen.browser->EndPan(), 0);  // the pan ended with the load
  Attach();
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  EXPECT_EQ(m_window.At(0, 0), PixelOf(kBack));
}

// A display body written field by field.
class DisplayBody {
 public:
  // An object record without a context (id 0), so none refers to another.
  DisplayBody& Object(ITF_Persist* object) {
    SaveObjectRecord(object, m_stream.get(), nullptr);
    return *this;
  }
  // The head of an object record of `className`, its body to follow.
  DisplayBody& Head(const wchar_t* className) {
    const std::string name = Geo_ToUTF16LE(className);
    // The length counts UTF-16 units, not bytes: "Gis_MiniDisplay" is 30 bytes and is written as
    // 15.
    return U32(0).U32(uint32_t(name.size() / 2)).Bytes(name);
  }
  DisplayBody& Nothing() { return U32(0).U32(0); }  // a record without a class
  // Only the id differs between entries. One entry takes 47 bytes: 4 + 4 + 4 + 1 + 1, then four
  // empty records of 8 bytes each, then 1.
  DisplayBody& Entry(int32_t id) {
    WriteI32(m_stream.get(), id);
    WriteI32(m_stream.get(), 0xFFFFFF);
    WriteU32(m_stream.get(), SRCCOPY);
    WriteU8(m_stream.get(), 1);
    WriteU8(m_stream.get(), 255);
    Nothing().Nothing().Nothing().Nothing();
    WriteU8(m_stream.get(), 0);
    return *this;
  }
  DisplayBody& U32(uint32_t v) {
    WriteU32(m_stream.get(), v);
    return *this;
  }
  DisplayBody& Bytes(const std::string& bytes) {
    WriteBytes(m_stream.get(), bytes.data(), uint32_t(bytes.size()));
    return *this;
  }
  // The first `count` bytes (all when more), positioned at the start.
  Gis_ObjPtr<ITF_StreamX> Stream(size_t count = SIZE_MAX) const {
    // Each call fills a new stream, so loading one does not move the position of another made from
    // the same body.
    auto out = NewStream();
    const std::vector<unsigned char> bytes = BytesOf(m_stream.get());
    out->WriteRaw(bytes.data(), uint32_t(std::min(count, bytes.size())));
    out->Seek(0, kSeekBegin);
    return out;
  }
  size_t Size() const { return m_stream->GetSize(); }

 private:
  // Copies of a DisplayBody share this stream, so appending to one appends to the other.
  Gis_ObjPtr<ITF_StreamX> m_stream = NewStream();
};

// Two caches with a gap between their ids, and 8 as the next id, the lowest that Load takes after
// 7.
DisplayBody GoodBody() {
  Gis_ObjPtr<ITF_Display> base(new Gis_MiniDisplay());
  DisplayBody body;
  body.Object(base.get()).U32(2).Entry(0).Entry(7).U32(8);
  return body;
}

TEST_F(ScreenTest, AGoodBodyReplacesTheCaches) {
  const DisplayBody body = GoodBody();
  auto stream = body.Stream();
  ASSERT_EQ(m_screen.display->Load(stream.get(), nullptr), body.Size());
  EXPECT_EQ(Ids(m_screen.caches.get()), (std::vector<int32_t>{0, 7}));
  // The next id comes from the record: neither the free ids 1 to 6 nor the number of caches
  // decides it.
  EXPECT_EQ(m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 8);
}

// Refused whole: the stream goes back to where the body began, and the
// display (attached, with its three caches) stays as it was.
TEST_F(ScreenTest, LoadRefusesBadBodiesAndChangesNothing) {
  Attach();
  Gis_ObjPtr<ITF_Display> base(new Gis_MiniDisplay());
  Gis_ObjPtr<ITF_DisplayTrans> notADisplay(new Gis_DisplayTrans());
  struct Case {
    std::string name;
    DisplayBody body;
  };
  // Sizing the vector constructs each case by itself, so each body gets its own stream.
  std::vector<Case> cases(7);
  cases[0].name = "base of another class";
  cases[0].body.Object(notADisplay.get()).U32(0).U32(0);
  cases[1].name = "base of no class";
  cases[1].body.Nothing().U32(0).U32(0);
  cases[2].name = "count beyond the bytes left";
  // Two entries and the next id are 98 bytes, far from enough for 1000 entries.
  cases[2].body.Object(base.get()).U32(1000).Entry(0).Entry(1).U32(2);
  cases[3].name = "repeated id";
  // The next id 4 is above 3, so the repetition is all that is wrong here.
  cases[3].body.Object(base.get()).U32(2).Entry(3).Entry(3).U32(4);
  cases[4].name = "negative id";
  cases[4].body.Object(base.get()).U32(1).Entry(-1).U32(0);
  cases[5].name = "next id not above";
  cases[5].body.Object(base.get()).U32(2).Entry(0).Entry(7).U32(7);
  cases[6].name = "next id 0 after ids";
  cases[6].body.Object(base.get()).U32(1).Entry(0).U32(0);
  const DisplayBody good = GoodBody();
  std::vector<std::pair<std::string, Gis_ObjPtr<ITF_StreamX>>> streams;
  for (const Case& c : cases) streams.emplace_back(c.name, c.body.Stream());
  // Every length short of the whole is tried, from 0 up, so the cut falls at each field's edge and
  // inside each field. The full length is left out because it would load.
  for (size_t cut = 0; cut < good.Size(); ++cut)
    streams.emplace_back("cut to " + std::to_string(cut) + " bytes", good.Stream(cut));

  const std::string before = SavedBody(m_screen.display.get());
  for (const auto& [name, stream] : streams) {
    SCOPED_TRACE(name);
    EXPECT_EQ(m_screen.display->Load(stream.get(), nullptr), 0u);
    EXPECT_EQ(stream->GetPosition(), 0u);
    EXPECT_EQ(SavedBody(m_screen.display.get()), before);
    HDC dc = nullptr;
    EXPECT_EQ(m_screen.display->GetDC(&dc), 1);
  }

  // While drawing, even the good body is refused, and its stream goes back to the start too.
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  auto stream = good.Stream();
  EXPECT_EQ(m_screen.display->Load(stream.get(), nullptr), 0u);
  EXPECT_EQ(stream->GetPosition(), 0u);
  m_screen.display->FinishDrawing();
  EXPECT_EQ(Ids(m_screen.caches.get()), (std::vector<int32_t>{0, 1, 2}));
  // None of the refused bodies moved the next id.
  EXPECT_EQ(m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND), 3);
}

// A base display whose transformation record holds no transformation is
// taken with that place empty: everything that needs the transformation
// answers 0 after it, and the display saves and loads as it is.
TEST_F(ScreenTest, ABaseWithoutATransformationAnswersZero) {
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{1, 2, 3}));
  Gis_ObjPtr<ITF_Persist> persist;
  // Object takes an ITF_Persist, so the point is asked for that interface first.
  ASSERT_TRUE(persist.QueryFrom(point.get(), L"ITF_Persist"));
  DisplayBody body;
  // The head is written by hand so that a point, a whole record of the wrong class, can stand
  // where the transformation belongs.
  body.Head(L"Gis_MiniDisplay").Object(persist.get()).Nothing().Nothing().Nothing().Nothing();
  // With no caches there is no id for the next one to clash with; the 3 comes back from
  // CreateCache below.
  body.U32(0).U32(3);
  auto stream = body.Stream();
  ASSERT_EQ(m_screen.display->Load(stream.get(), nullptr), body.Size());

  Gis_ObjPtr<ITF_DisplayTrans> trans;
  ITF_DisplayTrans* raw = nullptr;
  EXPECT_EQ(m_screen.display->GetDisplayTrans(&trans), 0);
  EXPECT_EQ(m_screen.display->GetDisplayTransPtr(&raw), 0);
  ASSERT_EQ(m_screen.display->SetDC(m_window.dc), 1);
  RECT frame{0, 0, kWindowWidth, kWindowHeight};
  EXPECT_EQ(m_screen.display->SetDeviceFrame(&frame), 0);
  EXPECT_EQ(m_screen.display->GetDeviceFrame(&frame), 0);
  EXPECT_EQ(m_screen.display->Refresh(), 0);
  EXPECT_EQ(m_screen.display->EraseEnvelope(nullptr), 0);
  const int32_t id = m_screen.caches->CreateCache(0xFFFFFF, 255, 1, SRCCOPY);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(m_screen.caches->EraseCacheEnvelope(id, nullptr), 0);
  EXPECT_EQ(m_screen.caches->DrawCache(m_window.dc, id), 0);
  const double scale = 1000, xy[2] = {0, 0};
  const Gis_EnvelopeRect envelope{0, 10, 10, 0};
  EXPECT_EQ(m_screen.browser->SetScale(&scale), 0);
  EXPECT_EQ(m_screen.browser->CenterAt(xy), 0);
  EXPECT_EQ(m_screen.browser->ZoomInToEnvelope(&envelope), 0);
  const POINT down{0, 0};
  // Panning answers 1 throughout, so unlike the browser calls above it does not need the
  // transformation.
  ASSERT_EQ(m_screen.browser->BeginPan(&down), 1);
  EXPECT_EQ(m_screen.browser->PanTo(&down), 1);
  EXPECT_EQ(m_screen.browser->EndPan(), 1);
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  m_screen.display->FinishDrawing();
  EXPECT_EQ(Painted(m_window.image, kUnwritten), PixelSet{});

  Gis_ObjPtr<ITF_Display> again = Reloaded<ITF_Display>(m_screen.display.get(), L"ITF_Display");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetDisplayTrans(&trans), 0);
  // A new transformation is enough to make the display work again; the context set above is still
  // in place.
  ASSERT_EQ(m_screen.display->SetDisplayTransPtr(new Gis_DisplayTrans()), 1);
  ASSERT_EQ(m_screen.display->SetDeviceFrame(&frame), 1);
  EXPECT_EQ(m_screen.display->Refresh(), 1);
}

}  // namespace
