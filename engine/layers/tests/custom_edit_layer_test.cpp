// The editable layer base: its defaults, its common record and the drawing
// protocol with the screen display's caches, through a fake layer that
// paints one square.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core_test_util.h"
#include "fake_layer.h"
#include "layer_drawing_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// The fake layer as the persistable object it is first.
ITF_Persist* AsPersist(FakeLayer* layer) { return static_cast<ITF_Layer*>(layer); }

// A new layer must be usable as it is: shown, selectable and with both scale bounds 0, which the
// drawing tests below show to mean no limit.
TEST(CustomEditLayer, StartsNamedLayerVisibleSelectableWithUserByte255) {
  Gis_ObjPtr<FakeLayer> layer(new FakeLayer());
  EXPECT_STREQ(layer->GetName(), L"<Layer>");
  EXPECT_EQ(layer->IsVisible(), 1);
  EXPECT_EQ(layer->IsSelectable(), 1);
  EXPECT_EQ(layer->GetUserByte(), 255);
  EXPECT_EQ(layer->GetUserValue(), 0);
  double minScale = -1, maxScale = -1;
  layer->GetScaleRange(&minScale, &maxScale);
  EXPECT_EQ(minScale, 0);
  EXPECT_EQ(maxScale, 0);
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(layer->Clone(&copy), 0);
  // A null name is taken as the empty one; it does not leave the default in place.
  layer->SetName(nullptr);
  EXPECT_STREQ(layer->GetName(), L"");
}

TEST(CustomEditLayer, CommonRecordIsTheFieldsAndTheNameBeforeTheClassBody) {
  Gis_ObjPtr<FakeLayer> layer(new FakeLayer(L"A", 0x0000FF));
  auto stream = NewStream();
  // 4 bytes of user value, 4 of flags, 4 of name length, 1 of name and 4 of colour make 17.
  // Numbers are little-endian, so length 1 is 01000000 and colour 0x0000FF is ff000000.
  EXPECT_EQ(layer->Save(stream.get(), nullptr), 17u);
  EXPECT_EQ(Hex(stream.get()),
            "00000000"  // user value
            "01ff0100"  // visible, user byte, selectable, reserved
            "01000000"
            "41"          // the name
            "ff000000");  // the fake layer's colour
}

// Names are kept in the ANSI code page (GBK) in the record; a Thai letter
// has no code there.
TEST(CustomEditLayer, ARecordBringsBackEveryFieldAndNamesWithinTheCodePage) {
  struct Case {
    const wchar_t* name;
    bool survives;
  } cases[] = {{L"道路 roads", true}, {L"", true}, {L"路\u0E01", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Gis_ObjPtr<FakeLayer> layer(new FakeLayer(c.name, 0x123456));
    // Each value differs from a new layer's, so a field lost on the way would show up as its
    // default.
    layer->SetUserValue(-7);
    layer->SetVisible(0);
    layer->SetUserByte(3);
    layer->SetSelectable(0);
    Gis_ObjPtr<FakeLayer> back = Reloaded<FakeLayer>(AsPersist(layer.get()), L"FakeLayer");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetUserValue(), -7);
    EXPECT_EQ(back->IsVisible(), 0);
    EXPECT_EQ(back->GetUserByte(), 3);
    EXPECT_EQ(back->IsSelectable(), 0);
    // The colour lies behind the name, so it comes back right only if the reader steps over
    // exactly the bytes the name took, even when a letter was lost.
    EXPECT_EQ(back->colour, 0x123456u);
    // In the third case the name must really come back changed, while the fields around it stay
    // intact.
    EXPECT_EQ(std::wstring(back->GetName()) == c.name, c.survives);
  }
}

// Cut in the fixed fields, in the name's length and in its bytes.
TEST(CustomEditLayer, ARecordCutInItsCommonPartChangesNothing) {
  Gis_ObjPtr<FakeLayer> saved(new FakeLayer(L"道路", 0x123456));
  saved->SetUserValue(5);
  saved->SetVisible(0);
  auto record = NewStream();
  saved->Save(record.get(), nullptr);
  const std::string hex = Hex(record.get());
  // The user value is at bytes 0 to 3, the flags at 4 to 7, the name's length at 8 to 11 and its 4
  // GBK bytes at 12 to 15. Cuts 0 and 3 hit the user value, 7 the flags, 10 the length and 13 the
  // name.
  for (size_t cut : {0, 3, 7, 10, 13}) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    Gis_ObjPtr<FakeLayer> layer(new FakeLayer());
    auto stream = StreamOf(hex.substr(0, 2 * cut));
    // Load answers the bytes it took, here all that the cut left. At 10 and 13 the user value 5
    // and the hidden flag were there in full, so Load must hold the fields back until the name is
    // complete.
    EXPECT_EQ(layer->Load(stream.get(), nullptr), cut);
    EXPECT_STREQ(layer->GetName(), L"<Layer>");
    EXPECT_EQ(layer->GetUserValue(), 0);
    EXPECT_EQ(layer->IsVisible(), 1);
    EXPECT_EQ(layer->colour, 0x0000FFu);
  }
}

class EditLayerDrawing : public LayerDrawingTest {
 protected:
  static constexpr COLORREF kSquare = RGB(200, 0, 0);

  static PixelSet Squares(const QImage& image) { return OfColour(image, PixelOf(kSquare)); }

  // The rectangle is repeated in m_square, the pixels expected wherever this layer was drawn, so
  // the two must change together.
  Gis_ObjPtr<FakeLayer> m_layer{new FakeLayer(L"A", kSquare, {10, 20, 60, 80})};
  const PixelSet m_square = Box(10, 20, 60, 80);
};

TEST_F(EditLayerDrawing, DrawPaintsTheLayerCacheAndCommitsItOntoTheBase) {
  EXPECT_EQ(m_layer->Draw(m_screen.display.get(), nullptr, nullptr), kDrawn);
  EXPECT_EQ(Squares(LayerCache()), m_square);
  EXPECT_EQ(Squares(Base()), m_square);
}

TEST_F(EditLayerDrawing, AHiddenLayerDrawsNothingAndLeavesCacheAndBase) {
  const int32_t layerCache = m_screen.display->GetCacheId();
  // The mark makes a clearing visible: an empty cache would look the same whether it was wiped or
  // left alone.
  m_screen.Mark(layerCache, {100, 100, 120, 120}, RGB(0, 200, 0));
  const QImage cacheBefore = m_screen.CachePicture(layerCache);
  const QImage baseBefore = Base();
  m_layer->SetVisible(0);
  EXPECT_EQ(m_layer->Draw(m_screen.display.get(), nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(m_layer->DrawInCache(m_screen.display.get(), -1, nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(m_layer->DrawToCache(m_screen.caches.get(), layerCache, nullptr, nullptr), kDrawHidden);
  EXPECT_EQ(m_layer->drawn, 0);
  EXPECT_EQ(m_screen.CachePicture(layerCache), cacheBefore);
  EXPECT_EQ(Base(), baseBefore);
  EXPECT_EQ(m_screen.caches->GetCacheCount(), 3);
}

// Scale ranges as (minimum, maximum) denominators; the selection obeys
// them as the layer does.
TEST_F(EditLayerDrawing, ALayerDrawsOnlyWithinItsScaleRange) {
  // 5000 as minimum refuses 1:10000, and 500 as maximum refuses 1:200. A bound of 0 is no limit,
  // and neither is 0.00005: taken literally, it would refuse 1e9 in the seventh row.
  struct Case {
    double minScale, maxScale, scale;
    int32_t result;
  } cases[] = {
      {5000, 0, 2000, kDrawn},
      {5000, 0, 10000, kDrawOutOfScale},
      {0, 500, 200, kDrawOutOfScale},
      {0, 500, 1000, kDrawn},
      {0, 0, 50, kDrawn},
      {0, 0, 1e9, kDrawn},
      {0.00005, 0, 1e9, kDrawn},
      {0, 0.00005, 50, kDrawn},
  };
  const int32_t layerCache = m_screen.display->GetCacheId();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minScale << ", " << c.maxScale << " at " << c.scale);
    m_layer->SetScaleRange(c.minScale, c.maxScale);
    ASSERT_EQ(m_screen.Trans()->SetScale(&c.scale), 1);
    const int drawnBefore = m_layer->drawn;
    EXPECT_EQ(m_layer->Draw(m_screen.display.get(), nullptr, nullptr), c.result);
    EXPECT_EQ(m_layer->drawn - drawnBefore, c.result == kDrawn ? 1 : 0);
    EXPECT_EQ(m_layer->DrawSelectionToCache(m_screen.caches.get(), layerCache, nullptr, nullptr),
              c.result);
  }
}

TEST_F(EditLayerDrawing, DrawInCacheBelowZeroMakesCommitsAndRemovesOneCache) {
  // NextCacheId uses up an id itself, so without a cache made in between the second answer would
  // be firstFree + 1. The unchanged count shows that the cache made was removed again.
  const int32_t firstFree = NextCacheId();
  const int32_t count = m_screen.caches->GetCacheCount();
  EXPECT_EQ(m_layer->DrawInCache(m_screen.display.get(), -1, nullptr, nullptr), kDrawn);
  EXPECT_EQ(m_screen.caches->GetCacheCount(), count);
  EXPECT_EQ(NextCacheId(), firstFree + 2);  // one made in between
  EXPECT_EQ(Squares(Base()), m_square);
  EXPECT_TRUE(Squares(LayerCache()).empty());
}

// A cache of the layer's own and one of the display's.
TEST_F(EditLayerDrawing, DrawInCacheOfAnIdDrawsThereOnlyAndCommitsNothing) {
  const int32_t own = m_screen.caches->CreateCache(0xFFFFFF, 255, 0, SRCCOPY);
  ASSERT_EQ(own, 3);
  for (int32_t id : {own, m_screen.display->GetOverlayCacheId()}) {
    SCOPED_TRACE(testing::Message() << "cache " << id);
    EXPECT_EQ(m_layer->DrawInCache(m_screen.display.get(), id, nullptr, nullptr), kDrawn);
    EXPECT_EQ(Squares(m_screen.CachePicture(id)), m_square);
    // With an id of 0 or more the commit is left to the caller, so the base stays empty even for
    // the display's own overlay cache.
    EXPECT_TRUE(Squares(Base()).empty());
  }
  EXPECT_TRUE(Squares(LayerCache()).empty());
  EXPECT_EQ(m_screen.caches->GetCacheCount(), 4);
}

// Being hidden stops the layer's picture but not its selection, whereas the scale range stops
// both.
TEST_F(EditLayerDrawing, TheSelectionOfAHiddenLayerIsStillDrawn) {
  const int32_t layerCache = m_screen.display->GetCacheId();
  m_layer->SetVisible(0);
  EXPECT_EQ(m_layer->DrawSelectionToCache(m_screen.caches.get(), layerCache, nullptr, nullptr),
            kDrawn);
  EXPECT_EQ(m_layer->selectionDrawn, 1);
  EXPECT_EQ(OfColour(m_screen.CachePicture(layerCache), PixelOf(m_layer->selectionColour)),
            Box(0, 0, 10, 10));
}

// A display whose cache part is missing is as good as none.
TEST_F(EditLayerDrawing, WithoutADisplayOrACacheEveryFormAnswers9) {
  auto mini = Make<ITF_Display>(L"Gis_MiniDisplay", L"ITF_Display");
  ASSERT_TRUE(mini);
  // The last three calls have a display but no caches to reach through it, so even the plausible
  // id 2 gives no target.
  const std::function<int32_t()> calls[] = {
      [&] { return m_layer->Draw(nullptr, nullptr, nullptr); },
      [&] { return m_layer->DrawInCache(nullptr, -1, nullptr, nullptr); },
      [&] { return m_layer->DrawToCache(nullptr, 2, nullptr, nullptr); },
      [&] { return m_layer->DrawSelectionToCache(nullptr, 2, nullptr, nullptr); },
      [&] { return m_layer->Draw(mini.get(), nullptr, nullptr); },
      [&] { return m_layer->DrawInCache(mini.get(), -1, nullptr, nullptr); },
      [&] { return m_layer->DrawInCache(mini.get(), 2, nullptr, nullptr); },
  };
  for (const auto& call : calls) EXPECT_EQ(call(), kDrawNoTarget) << "call " << (&call - calls);
  EXPECT_EQ(m_layer->drawn + m_layer->selectionDrawn, 0);
}

}  // namespace
