// The map's drawing passes on the screen display of a 480 x 640 window:
// fake layers paint solid squares into the layer cache and commit it onto
// the base image; the order, what stops a pass, the selection pass into
// the overlay cache, presenting, erasing, and the map's cancel object.

#include <gtest/gtest.h>

#include "map_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Not the scale bar's colours, so a count on the window sees the layers only.
constexpr COLORREF kPaintRed = 0x0000C0, kPaintBlue = 0xFF0000, kPaintGreen = 0x00A000,
                   kPaintGrey = 0x808080;
constexpr RECT kLeft{0, 0, 200, 200}, kMiddle{100, 100, 300, 300}, kRight{200, 200, 400, 400};

int Count(const QImage& image, COLORREF colour, RECT box = {0, 0, -1, -1}) {
  return CountOf(image, PixelOf(colour), box);
}

TEST_F(MapTest, IndexZeroIsDrawnLastAndLiesOnTop) {
  AttachMap();
  Add(L"A", kPaintRed, kLeft);
  Add(L"B", kPaintBlue, kMiddle);
  Gis_ObjPtr<ITF_Layer> first;
  m_map->GetLayer(&first, 0);
  EXPECT_STREQ(first->GetName(), L"B");
  EXPECT_EQ(m_map->Refresh(nullptr), kDrawn);
  m_map->Draw();
  for (const QImage& picture : {Base(), Window()}) {
    EXPECT_EQ(Count(picture, kPaintBlue, kMiddle), 200 * 200);
    EXPECT_EQ(Count(picture, kPaintRed), 200 * 200 - 100 * 100);
    EXPECT_EQ(Count(picture, kBack, {300, 0, 480, 300}), 180 * 300);
  }
}

TEST_F(MapTest, APassLeavesAHiddenLayerOut) {
  AttachMap();
  Gis_ObjPtr<FakeLayer> a = Add(L"A", kPaintRed, kLeft);
  Gis_ObjPtr<FakeLayer> hidden = Add(L"H", kPaintBlue, kMiddle);
  hidden->SetVisible(0);
  EXPECT_EQ(m_map->Refresh(nullptr), kDrawn);
  EXPECT_EQ(Count(Base(), kPaintRed), 200 * 200);
  EXPECT_EQ(Count(Base(), kPaintBlue), 0);
  EXPECT_EQ(hidden->drawn, 0);

  // The hidden layer itself reports 1 and touches neither cache nor base.
  m_screen.Mark(m_screen.display->GetCacheId(), kRight, kPaintGreen);
  const QImage cache = LayerCache(), base = Base();
  EXPECT_EQ(hidden->Draw(m_screen.display.get(), nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(LayerCache(), cache);
  EXPECT_EQ(Base(), base);
}

// A layer that reports 2 ends the pass: the layers above it are not drawn.
TEST_F(MapTest, APendingTapCancelsThePassBeforeTheNextLayer) {
  FakeProbe probe;
  ProbeInstalled installed(&probe);
  AttachMap();
  Gis_ObjPtr<FakeLayer> bottom = Add(L"bottom", kPaintRed, kLeft);
  Gis_ObjPtr<FakeLayer> polling = Add(L"polling", kPaintGrey, kMiddle);
  Gis_ObjPtr<FakeLayer> top = Add(L"top", kPaintBlue, kRight);
  polling->stopsAtInput = true;
  probe.pending = TRUE;
  EXPECT_EQ(m_map->Refresh(nullptr), kDrawCancelled);
  EXPECT_GE(probe.asked, 1);
  const QImage base = Base();
  EXPECT_EQ(Count(base, kPaintRed), 200 * 200);
  EXPECT_EQ(Count(base, kPaintGrey), 0);
  EXPECT_EQ(Count(base, kPaintBlue), 0);
  EXPECT_EQ(top->drawn, 0);

  probe.pending = FALSE;
  EXPECT_EQ(m_map->Refresh(nullptr), kDrawn);
  EXPECT_EQ(Count(Base(), kPaintBlue), 200 * 200);
}

TEST_F(MapTest, EveryOtherLayerResultLetsThePassGoOn) {
  AttachMap();
  Gis_ObjPtr<FakeLayer> below = Add(L"below", kPaintRed, kLeft);
  Gis_ObjPtr<FakeLayer> top = Add(L"top", kPaintBlue, kRight);
  for (int32_t answer : {1, 2, 3, 4, 5, 9}) {
    below->answer = answer;
    top->drawn = 0;
    EXPECT_EQ(m_map->Refresh(nullptr), answer == kDrawCancelled ? kDrawCancelled : kDrawn)
        << answer;
    EXPECT_EQ(top->drawn, answer == kDrawCancelled ? 0 : 1) << answer;
  }
}

TEST_F(MapTest, ADetachedMapDrawsNothingAndAnswers4) {
  Gis_ObjPtr<FakeLayer> layer = Add(L"A", kPaintRed, kLeft);
  for (bool attachedBefore : {false, true}) {
    if (attachedBefore) {
      AttachMap();
      m_map->Detach();
    }
    EXPECT_EQ(m_map->DrawLayers(m_screen.display, nullptr, nullptr), kDrawUnable);
    EXPECT_EQ(m_map->DrawLayersPtr(m_screen.display.get(), nullptr, nullptr), kDrawUnable);
    EXPECT_EQ(m_map->Refresh(nullptr), kDrawUnable);
    EXPECT_EQ(m_map->DrawSelection(nullptr, nullptr), kDrawUnable);
    EXPECT_EQ(m_map->RefreshSelection(nullptr), kDrawUnable);
    EXPECT_EQ(m_map->DrawSelectionToCachePtr(m_screen.caches.get(), 0, nullptr, nullptr),
              kDrawUnable);
    EXPECT_EQ(layer->drawn + layer->selectionDrawn, 0);
  }
}

// The cancel object given to a pass reaches every layer; without one the
// map's own is used.
TEST_F(MapTest, APassHandsItsCancelObjectToTheLayers) {
  AttachMap();
  Gis_ObjPtr<FakeLayer> layer = Add(L"A", kPaintRed, kLeft);
  ASSERT_EQ(m_map->DrawLayers(nullptr, nullptr, nullptr), kDrawn);
  ASSERT_TRUE(layer->cancelSeen);
  EXPECT_STREQ(layer->cancelSeen->GetClassName(), L"Gis_MapCancel");
  Gis_ObjPtr<ITF_TrackCancel> own = layer->cancelSeen;

  // Another map's cancel object, handed in, is handed on.
  Gis_ObjPtr<Gis_GeoMap> other(new Gis_GeoMap());
  other->SetDisplay(m_screen.display);
  other->Attach(m_window.dc, nullptr);
  Gis_ObjPtr<FakeLayer> probe = NewLayer(L"P", kPaintRed, kLeft);
  other->AddLayer(probe.get());
  other->DrawLayers(nullptr, nullptr, nullptr);
  ASSERT_TRUE(probe->cancelSeen);
  EXPECT_NE(probe->cancelSeen.get(), own.get());
  ASSERT_EQ(m_map->DrawLayersPtr(m_screen.display.get(), nullptr, probe->cancelSeen.get()), 0);
  EXPECT_EQ(layer->cancelSeen.get(), probe->cancelSeen.get());
}

TEST_F(MapTest, DrawPresentsWhatThePassDrew) {
  AttachMap();
  Add(L"A", kPaintRed, kLeft);
  m_map->Refresh(nullptr);
  EXPECT_EQ(Count(Window(), kPaintRed), 0);  // not before Draw
  m_map->Draw();
  EXPECT_EQ(Count(Window(), kPaintRed), 200 * 200);
}

TEST_F(MapTest, EraseFillsTheBaseImageWithTheBackColour) {
  AttachMap();
  Add(L"A", kPaintRed, {0, 0, kWindowWidth, kWindowHeight});
  m_map->Refresh(nullptr);
  ASSERT_EQ(Count(Base(), kBack), 0);
  EXPECT_EQ(m_map->Erase(), 1);
  EXPECT_EQ(Count(Base(), kBack), kWindowWidth * kWindowHeight);
}

// The selection goes to the overlay cache, hidden layers' too, and the
// display lays it over the base image.
TEST_F(MapTest, TheSelectionIsDrawnIntoTheOverlayAndRedrawnAlone) {
  AttachMap();
  Gis_ObjPtr<FakeLayer> a = Add(L"A", kPaintRed, kLeft), b = Add(L"B", kPaintBlue, kRight);
  a->selectionSquare = {10, 10, 30, 30};
  b->selectionSquare = {250, 250, 270, 270};
  b->selectionColour = kPaintGrey;
  b->SetVisible(0);
  m_screen.Mark(m_screen.display->GetOverlayCacheId(), {400, 10, 420, 30}, kPaintBlue);
  EXPECT_EQ(m_map->RefreshSelection(nullptr), kDrawn);
  const QImage overlay = Overlay();
  EXPECT_EQ(Count(overlay, kPaintBlue), 0);  // erased first
  EXPECT_EQ(Count(overlay, 0x00FF00), 20 * 20);
  EXPECT_EQ(Count(overlay, kPaintGrey), 20 * 20);
  EXPECT_EQ(a->drawn + b->drawn, 0);

  m_map->Refresh(nullptr);
  m_map->Draw();
  EXPECT_EQ(Count(Window(), 0x00FF00, {10, 10, 30, 30}), 20 * 20);
  EXPECT_EQ(Count(Window(), kPaintRed), 200 * 200 - 20 * 20);

  EXPECT_EQ(m_map->EraseOverlay(), 1);
  EXPECT_EQ(Count(Overlay(), 0xFFFFFF), kWindowWidth * kWindowHeight);
  EXPECT_EQ(m_map->DrawSelection(nullptr, nullptr), kDrawn);
  EXPECT_EQ(a->selectionDrawn, 2);
}

// A display that has no caches: the layers get no cache (each reports 9),
// the overlay cannot be erased and holds no symbols, progress shows
// nothing.
TEST_F(MapTest, ADisplayWithoutCachesLeavesTheLayersNothingToDrawInto) {
  AttachMap();
  Gis_ObjPtr<FakeLayer> a = Add(L"A", kPaintRed, kLeft), b = Add(L"B", kPaintBlue, kRight);
  m_map->DrawLayers(nullptr, nullptr, nullptr);
  Gis_ObjPtr<ITF_TrackCancel> cancel = a->cancelSeen;
  a->drawn = b->drawn = 0;
  Gis_ObjPtr<ITF_Display> plain = Make<ITF_Display>(L"Gis_MiniDisplay", L"ITF_Display");
  ASSERT_TRUE(plain);
  ASSERT_EQ(m_map->SetDisplay(plain), 1);
  AttachMap();
  EXPECT_EQ(a->DrawSelectionToCache(nullptr, 0, nullptr, nullptr), kDrawNoTarget);
  EXPECT_EQ(m_map->DrawSelection(nullptr, nullptr), kDrawn);
  EXPECT_EQ(m_map->RefreshSelection(nullptr), kDrawn);
  EXPECT_EQ(m_map->Refresh(nullptr), kDrawn);
  EXPECT_EQ(a->selectionDrawn + b->selectionDrawn + a->drawn + b->drawn, 0);
  EXPECT_EQ(m_map->EraseOverlay(), 0);
  Gis_ObjPtr<ITF_Symbol> symbol = Make<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
  EXPECT_EQ(m_map->SetSymbol(symbol), 0);
  Gis_ObjPtr<ITF_Symbol> out;
  EXPECT_EQ(m_map->GetSymbol(3, &out), 0);
  const QImage base = Base();
  cancel->Progress(m_screen.display->GetCacheId(), 1);
  EXPECT_EQ(Base(), base);
}

// The map's symbols are the overlay cache's: the selection's look.
TEST_F(MapTest, SymbolsAreThoseOfTheOverlayCache) {
  Gis_ObjPtr<ITF_Symbol> fill = Make<ITF_Symbol>(L"Gis_SimpleFillSymbol", L"ITF_Symbol");
  fill->SetColor(0x123456);
  EXPECT_EQ(m_map->SetSymbolPtr(fill.get()), 1);
  ITF_Symbol* out = nullptr;
  ASSERT_EQ(m_map->GetSymbolPtr(3, &out), 1);
  COLORREF colour = 0;
  out->GetColor(&colour);
  EXPECT_EQ(colour, 0x123456u);
  Gis_ObjPtr<ITF_Symbol> overlays;
  m_screen.caches->GetCacheSymbol(m_screen.display->GetOverlayCacheId(), 3, &overlays);
  EXPECT_EQ(overlays.get(), out);
  out->Release();
  Gis_ObjPtr<ITF_Symbol> none;
  EXPECT_EQ(m_map->GetSymbol(9, &none), 0);
}

class MapCancel : public MapTest {
 protected:
  // The map's own cancel object, as a pass hands it to a layer.
  Gis_ObjPtr<ITF_TrackCancel> OwnCancel() {
    AttachMap();
    Gis_ObjPtr<FakeLayer> layer = Add(L"A", kPaintRed, kLeft);
    m_map->DrawLayers(nullptr, nullptr, nullptr);
    m_map->RemoveLayerPtr(layer.get());
    return layer->cancelSeen;
  }
};

TEST_F(MapCancel, AnswersItsOwnNamesAndKeepsNothing) {
  Gis_ObjPtr<ITF_TrackCancel> cancel = OwnCancel();
  ASSERT_TRUE(cancel);
  for (const wchar_t* name :
       {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_TrackCancel", L"Gis_MapCancel"}) {
    Gis_ObjPtr<ITF_Obj> part;
    EXPECT_TRUE(part.QueryFrom(cancel.get(), name)) << Narrow(name);
    EXPECT_EQ(static_cast<void*>(part.get()), static_cast<void*>(cancel.get()));
  }
  for (const wchar_t* name : {L"ITF_Map", L"Gis_GeoMap", L"ITF_ActiveView"}) {
    Gis_ObjPtr<ITF_Obj> part;
    EXPECT_FALSE(part.QueryFrom(cancel.get(), name)) << Narrow(name);
  }
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(cancel->Clone(&copy), 0);
  auto stream = NewStream();
  EXPECT_EQ(cancel->Save(stream.get(), nullptr), 0u);
  EXPECT_EQ(cancel->Load(stream.get(), nullptr), 0u);
  EXPECT_EQ(stream->GetSize(), 0u);
}

// It asks the thread's input probe; whatever `remove` says, nothing is
// taken away, so the same tap answers again.
TEST_F(MapCancel, ReportsWhatTheInputProbeReports) {
  Gis_ObjPtr<ITF_TrackCancel> cancel = OwnCancel();
  EXPECT_EQ(cancel->Cancelled(0), 0);  // no probe on this thread
  FakeProbe probe;
  ProbeInstalled installed(&probe);
  EXPECT_EQ(cancel->Cancelled(0), 0);
  probe.pending = TRUE;
  EXPECT_EQ(cancel->Cancelled(1), 1);
  EXPECT_EQ(cancel->Cancelled(0), 1);
  EXPECT_EQ(probe.asked, 3);
}

// Progress with push commits the cache onto the base image and copies it
// to the window at once; without push, or once the map is gone, nothing.
TEST_F(MapCancel, ProgressCommitsAndShowsTheCache) {
  Gis_ObjPtr<ITF_TrackCancel> cancel = OwnCancel();
  m_map->Erase();
  const int32_t id = m_screen.display->GetCacheId();
  m_screen.Mark(id, kMiddle, kPaintGreen);
  cancel->Progress(id, 0);
  EXPECT_EQ(Count(Base(), kPaintGreen), 0);
  EXPECT_EQ(Count(Window(), kPaintGreen), 0);
  cancel->Progress(id, 1);
  EXPECT_EQ(Count(Base(), kPaintGreen), 200 * 200);
  EXPECT_EQ(Count(Window(), kPaintGreen), 200 * 200);

  m_map = nullptr;
  m_screen.Mark(id, kLeft, kPaintBlue);
  cancel->Progress(id, 1);
  EXPECT_EQ(Count(Base(), kPaintBlue), 0);
}

}  // namespace
