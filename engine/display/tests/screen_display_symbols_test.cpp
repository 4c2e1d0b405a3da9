// The screen display's caches drawing with their own symbols: the overlay
// cache's selection symbols, the copies of the display's symbols every new
// cache starts with, and what a record keeps of them. The view is 480 x 640
// pixels at one pixel per map unit, map (0, 0) in the middle: device (x, y)
// is map (x - 240, 320 - y).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gis_class_registry.h"
#include "geometry/geometry_stream.h"
#include "geometry_test_util.h"
#include "itf_area_text_symbols.h"
#include "itf_line_symbols.h"
#include "itf_multi_symbols.h"
#include "itf_point_symbols.h"
#include "screen_display_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr QRgb kSelection = 0xFF0000;  // COLORREF 255, as a pixel

XY At(double x, double y) { return XY{x - 240, 320 - y}; }

// A square ring of device pixels from (x, y) of side `side`.
Gis_ObjPtr<ITF_Geometry> DeviceSquare(double x, double y, double side) {
  return RingOf({At(x, y), At(x + side, y), At(x + side, y + side), At(x, y + side), At(x, y)})
      .get();
}

Gis_ObjPtr<ITF_Symbol> SymbolOf(ITF_DisplayCache* caches, int32_t id, int32_t kind) {
  Gis_ObjPtr<ITF_Symbol> symbol;
  caches->GetCacheSymbol(id, kind, &symbol);
  return symbol;
}

std::wstring ClassOf(ITF_Symbol* symbol) { return symbol ? symbol->GetClassName() : L"(none)"; }

// The overlay cache draws the selection: red points, lines and texts,
// areas hatched in pink with a red outline.
TEST(ScreenDisplaySymbols, TheOverlayCacheHoldsTheSelectionSymbols) {
  Screen s;
  const int32_t overlay = s.display->GetOverlayCacheId();
  const wchar_t* classes[] = {L"Gis_SimplePointSymbol", L"Gis_SimpleLineSymbol",
                              L"Gis_SimpleFillSymbol", L"Gis_SimpleTextSymbol"};
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind) {
    Gis_ObjPtr<ITF_Symbol> symbol = SymbolOf(s.caches.get(), overlay, kind);
    ASSERT_TRUE(symbol) << kind;
    EXPECT_EQ(ClassOf(symbol.get()), classes[kind - 1]);
    EXPECT_EQ(symbol->GetId(), -1);
  }
  COLORREF colour = 0;
  double width = 0;
  Gis_ObjPtr<ITF_SimpleLineSymbol> line;
  ASSERT_TRUE(line.QueryFrom(SymbolOf(s.caches.get(), overlay, kSymbolLine).get(),
                             L"ITF_SimpleLineSymbol"));
  line->GetColor(&colour);
  line->GetWidth(&width);
  EXPECT_EQ(colour, 255u);
  EXPECT_EQ(width, 0.5);

  Gis_ObjPtr<ITF_SimpleFillSymbol> fill;
  ASSERT_TRUE(fill.QueryFrom(SymbolOf(s.caches.get(), overlay, kSymbolFill).get(),
                             L"ITF_SimpleFillSymbol"));
  int32_t style = -1, hatch = -1;
  fill->GetColor(&colour);
  EXPECT_EQ(colour, 0xC080FFu);
  fill->GetFillStyle(&style);
  fill->GetHatchStyle(&hatch);
  EXPECT_EQ(style, kFillHatched);
  EXPECT_EQ(hatch, kHatchRising);
  fill->GetOutlineColor(&colour);
  fill->GetOutlineWidth(&width);
  EXPECT_EQ(colour, 255u);
  EXPECT_EQ(width, 0.5);

  SymbolOf(s.caches.get(), overlay, kSymbolText)->GetColor(&colour);
  EXPECT_EQ(colour, 255u);
}

// Every other cache starts with copies of the display's own symbols: equal
// records, separate objects.
TEST(ScreenDisplaySymbols, NewCachesStartWithCopiesOfTheDisplaysSymbols) {
  Screen s;
  const int32_t made = s.caches->CreateCache(0xFFFFFF, 255, 0, SRCAND);
  const wchar_t* classes[] = {L"Gis_MultiPointSymbol", L"Gis_MultiLineSymbol",
                              L"Gis_MultiFillSymbol", L"Gis_SimpleTextSymbol"};
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind) {
    SCOPED_TRACE(kind);
    Gis_ObjPtr<ITF_Symbol> own;
    ASSERT_EQ(s.display->GetSymbol(kind, &own), 1);
    EXPECT_EQ(ClassOf(own.get()), classes[kind - 1]);
    Gis_ObjPtr<ITF_Symbol> top = SymbolOf(s.caches.get(), s.display->GetTopOverlayCacheId(), kind);
    Gis_ObjPtr<ITF_Symbol> layer = SymbolOf(s.caches.get(), s.display->GetCacheId(), kind);
    Gis_ObjPtr<ITF_Symbol> later = SymbolOf(s.caches.get(), made, kind);
    for (ITF_Symbol* copy : {top.get(), layer.get(), later.get()}) {
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(SavedBody(copy), SavedBody(own.get()));
    }
    EXPECT_NE(top.get(), layer.get());
    EXPECT_NE(layer.get(), later.get());
  }
}

TEST(ScreenDisplaySymbols, AFillSymbolReplacesOnlyTheCachesFill) {
  Screen s;
  const int32_t layer = s.display->GetCacheId();
  std::vector<ITF_Symbol*> before;
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind)
    before.push_back(SymbolOf(s.caches.get(), layer, kind).get());
  auto fill = CreateObjectAs<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
  ASSERT_TRUE(fill);
  ASSERT_EQ(s.caches->SetCacheSymbol(layer, fill), 1);
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind) {
    ITF_Symbol* now = SymbolOf(s.caches.get(), layer, kind).get();
    if (kind == kSymbolFill) {
      EXPECT_EQ(ClassOf(now), L"Gis_SimpleFillSymbol");
      EXPECT_NE(now, fill.get());  // a copy
    } else {
      EXPECT_EQ(now, before[size_t(kind - 1)]);
    }
  }
}

// The symbol GetCacheSymbol gives is the cache's own: a new colour shows
// in the next drawing of that cache.
TEST_F(ScreenTest, ChangingTheCachesFillSymbolChangesItsNextDrawing) {
  Attach();
  const int32_t layer = m_screen.display->GetCacheId();
  auto solid = CreateObjectAs<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
  ASSERT_TRUE(solid);
  solid->SetColor(0x00FF00);
  ASSERT_EQ(m_screen.caches->SetCacheSymbol(layer, solid), 1);
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  const auto square = DeviceSquare(100, 100, 40);
  const int live = GdiLiveObjectCount();
  ASSERT_EQ(m_screen.caches->DrawGeometryInCache(layer, square), 1);
  EXPECT_EQ(m_screen.CachePicture(layer).pixel(120, 120) & 0xFFFFFF, 0x00FF00u);
  SymbolOf(m_screen.caches.get(), layer, kSymbolFill)->SetColor(0xFF0000);
  ASSERT_EQ(m_screen.caches->DrawGeometryInCache(layer, square), 1);
  EXPECT_EQ(m_screen.CachePicture(layer).pixel(120, 120) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(GdiLiveObjectCount(), live);
  m_screen.display->FinishDrawing();
}

// The selection drawn into the overlay cache shows over the base image.
TEST_F(ScreenTest, TheSelectionShowsOverTheBaseImage) {
  Attach();
  const int32_t overlay = m_screen.display->GetOverlayCacheId();
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  ASSERT_EQ(m_screen.caches->DrawGeometryInCache(overlay, DeviceSquare(100, 100, 60)), 1);
  Gis_ObjPtr<ITF_Geometry> path = PathOf({At(300, 50), At(400, 50)}).get();
  ASSERT_EQ(m_screen.caches->DrawGeometryInCache(overlay, path), 1);
  m_screen.display->FinishDrawing();
  ASSERT_EQ(m_screen.display->Refresh(), 1);

  // What shows lies on the square or the line: the rest of the overlay
  // was white and is left out.
  const PixelSet hatch = OfColour(m_window.image, PixelOf(0xC080FF));
  EXPECT_FALSE(hatch.empty());
  EXPECT_EQ(Minus(Shown(), Unite(Box(100, 100, 161, 161), Box(300, 48, 401, 53))), PixelSet{});
  const PixelSet red = OfColour(m_window.image, kSelection);
  EXPECT_TRUE(red.count({100, 130}));  // the outline
  EXPECT_TRUE(red.count({350, 50}));   // the line
}

// Records held in memory pick the cache's symbol by their type: an
// envelope the fill symbol, a polyline the line symbol; a type beyond 9
// draws nothing.
TEST_F(ScreenTest, RecordsInMemoryPickTheCachesSymbolByType) {
  Attach();
  const int32_t layer = m_screen.display->GetCacheId();
  auto solid = CreateObjectAs<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
  auto line = CreateObjectAs<ITF_Symbol>(L"Gis_SimpleLineSymbol", L"ITF_Symbol");
  ASSERT_TRUE(solid && line);
  solid->SetColor(0x00FF00);
  line->SetColor(0xFF0000);
  m_screen.caches->SetCacheSymbol(layer, solid);
  m_screen.caches->SetCacheSymbol(layer, line);

  Gis_ObjPtr<Gis_Envelope> envelope(new Gis_Envelope());
  const XY low = At(50, 90), high = At(90, 50);
  envelope->SetMinX(&low.x);
  envelope->SetMinY(&low.y);
  envelope->SetMaxX(&high.x);
  envelope->SetMaxY(&high.y);
  Gis_ObjPtr<ITF_Geometry> polyline = PolylineOf({{At(200, 300), At(300, 300)}}).get();
  auto records = NewStream();
  GeometryToStream(envelope.get(), records);
  const uint32_t second = records->GetSize();
  GeometryToStream(polyline, records);
  const auto* bytes = static_cast<const unsigned char*>(records->GetBuffer());

  EXPECT_EQ(m_screen.caches->DrawGeometryBytesInCache(layer, bytes), 0);  // idle
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  EXPECT_EQ(m_screen.caches->DrawGeometryBytesInCache(layer, bytes), 1);
  EXPECT_EQ(m_screen.caches->DrawGeometryBytesInCache(layer, bytes + second), 1);
  const unsigned char unknown[4] = {10, 0, 0, 0};
  EXPECT_EQ(m_screen.caches->DrawGeometryBytesInCache(layer, unknown), 0);
  m_screen.display->FinishDrawing();
  const QImage picture = m_screen.CachePicture(layer);
  EXPECT_EQ(picture.pixel(70, 70) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(picture.pixel(250, 300) & 0xFFFFFF, 0x0000FFu);
}

// Texts go through the cache's text symbol and report where they landed.
TEST_F(ScreenTest, TextsInACacheUseItsTextSymbol) {
  Attach();
  const int32_t overlay = m_screen.display->GetOverlayCacheId();
  const double x = 0, y = 0;  // device (240, 320)
  RECT box{};
  EXPECT_EQ(m_screen.caches->DrawTextAtInCache(overlay, &x, &y, L"巡检", &box), 0);  // idle
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  ASSERT_EQ(m_screen.caches->DrawTextAtInCache(overlay, &x, &y, L"巡检", &box), 1);
  m_screen.display->FinishDrawing();
  EXPECT_LT(box.left, box.right);
  EXPECT_LT(box.top, box.bottom);
  const PixelSet red = OfColour(m_screen.CachePicture(overlay), kSelection);
  EXPECT_FALSE(red.empty());
  EXPECT_EQ(Minus(red, Box(box.left, box.top, box.right, box.bottom)), PixelSet{});
}

// A round trip keeps every cache's symbols and the display's own.
TEST_F(ScreenTest, ARoundTripKeepsEverySymbol) {
  const int32_t layer = m_screen.display->GetCacheId();
  SymbolOf(m_screen.caches.get(), layer, kSymbolLine)->SetColor(0x123456);
  auto fill = CreateObjectAs<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
  ASSERT_TRUE(fill);
  m_screen.display->SetSymbol(fill);
  Gis_ObjPtr<ITF_Display> back = Reloaded<ITF_Display>(m_screen.display.get(), L"ITF_Display");
  ASSERT_TRUE(back);
  Gis_ObjPtr<ITF_DisplayCache> caches;
  ASSERT_TRUE(caches.QueryFrom(back.get(), L"ITF_DisplayCache"));
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind) {
    SCOPED_TRACE(kind);
    Gis_ObjPtr<ITF_Symbol> mine, theirs;
    ASSERT_EQ(m_screen.display->GetSymbol(kind, &mine), 1);
    ASSERT_EQ(back->GetSymbol(kind, &theirs), 1);
    EXPECT_EQ(SavedBody(theirs.get()), SavedBody(mine.get()));
    for (int32_t id : {0, 1, 2}) {
      Gis_ObjPtr<ITF_Symbol> a = SymbolOf(m_screen.caches.get(), id, kind);
      Gis_ObjPtr<ITF_Symbol> b = SymbolOf(caches.get(), id, kind);
      ASSERT_TRUE(a && b) << id;
      EXPECT_EQ(ClassOf(b.get()), ClassOf(a.get()));
      EXPECT_EQ(SavedBody(b.get()), SavedBody(a.get())) << id;
    }
  }
}

// The display itself draws with its own symbols onto the base image,
// which the next picture shows.
TEST_F(ScreenTest, TheDisplaysOwnSymbolsDrawOnTheBaseImage) {
  Attach();
  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{0, 0, 0}));  // device (240, 320)
  ASSERT_EQ(m_screen.display->DrawGeometry(point), 1);
  m_screen.display->FinishDrawing();
  EXPECT_EQ(Painted(m_window.image, kUnwritten), PixelSet{});  // not presented yet
  ASSERT_EQ(m_screen.display->Refresh(), 1);
  EXPECT_EQ(m_window.At(240, 320), PixelOf(0xC81E1E));
}

}  // namespace
