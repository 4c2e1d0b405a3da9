// Drawing a vector layer into the screen display: its default symbols at
// the pixels the transformation gives, the selection in red, small index
// nodes filled, the reference scale, labels, cancellation, the timing
// line and a start the display refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "data/gis_field_values.h"
#include "debug_lines.h"
#include "kel_drawing_fixture.h"
#include "layers/kel_labels.h"
#include "map_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr QRgb kFill = 0x8CE6A0;      // COLORREF 0xA0E68C
constexpr QRgb kOutline = 0x191970;   // COLORREF 0x701919
constexpr QRgb kPoint = 0x1E1EC8;     // COLORREF 0xC81E1E
constexpr QRgb kSelected = 0xFF0000;  // COLORREF 0x0000FF
constexpr QRgb kScreenBack = 0xE6EEFC;

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Painted pixels of the row through (x, y) within `reach` of x.
int RunAt(const QImage& image, int x, int y, QRgb colour, int reach = 20) {
  int count = 0;
  for (int dx = -reach; dx <= reach; ++dx)
    if (x + dx >= 0 && x + dx < image.width() && At(image, x + dx, y) == colour) ++count;
  return count;
}

// Map (x, y) is device (x, 640 - y). The square's edges lie on device
// x 100 and 200 and y 440 and 540: the 0.6 mm outline at 96 dpi is
// 2 pixels, the pixel before each edge line and the one on it, and the
// fill lies inside. The 2 mm point at (300, 300) covers device x and y
// 297..302 around (300, 340).
TEST_F(KelDrawingTest, DrawsDefaultSymbolsWhereTheTransformationPutsThem) {
  Gis_ObjPtr<ITF_Layer> parcels = NewLayer("parcels", 4), wells = NewLayer("wells", 1);
  ASSERT_TRUE(parcels && wells);
  ASSERT_EQ(Kel(parcels.get())->AddFeature(SquareAt(100, 100, 100), Values(1), ""), 1u);
  ASSERT_EQ(Kel(wells.get())->AddFeature(PointAt(300, 300), Values(1), ""), 1u);
  EXPECT_EQ(Draw(parcels.get()), kDrawn);
  EXPECT_EQ(Draw(wells.get()), kDrawn);
  const QImage base = Base();

  const struct {
    int x, y;
    QRgb colour;
  } pixels[] = {
      {98, 490, kScreenBack},  {99, 490, kOutline},     {100, 490, kOutline}, {101, 490, kFill},
      {150, 490, kFill},       {198, 490, kFill},       {199, 490, kOutline}, {200, 490, kOutline},
      {201, 490, kScreenBack}, {150, 438, kScreenBack}, {150, 439, kOutline}, {150, 440, kOutline},
      {150, 441, kFill},       {150, 538, kFill},       {150, 539, kOutline}, {150, 540, kOutline},
      {150, 541, kScreenBack}, {300, 340, kPoint},      {297, 340, kPoint},   {302, 340, kPoint},
      {296, 340, kScreenBack}, {303, 340, kScreenBack}, {300, 337, kPoint},   {300, 342, kPoint},
      {300, 336, kScreenBack}, {300, 343, kScreenBack},
  };
  for (const auto& p : pixels)
    EXPECT_EQ(At(base, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
  EXPECT_EQ(CountOf(base, kFill, {101, 441, 199, 539}), 98 * 98);
}

TEST_F(KelDrawingTest, DrawsTheSelectionInRed) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  const double places[3][2] = {{100, 100}, {130, 100}, {300, 300}};
  for (const auto& at : places)
    ASSERT_NE(Kel(wells.get())->AddFeature(PointAt(at[0], at[1]), Values(1), ""), 0u);
  const int32_t overlay = m_screen.display->GetOverlayCacheId();
  auto redAt = [&](int x, int y) {
    return At(m_screen.CachePicture(overlay), x, 640 - y) == kSelected;
  };

  // One envelope over the first two: the first met is picked, only it.
  const Gis_EnvelopeRect box{90, 110, 140, 90};
  ASSERT_EQ(wells->SetSelectEnvelope(&box), 1);
  EXPECT_EQ(wells->DrawSelectionToCache(m_screen.caches.get(), overlay, nullptr, nullptr), kDrawn);
  EXPECT_EQ(wells->GetSelectionCount(), 1);
  EXPECT_NE(redAt(100, 100), redAt(130, 100));
  EXPECT_FALSE(redAt(300, 300));
  std::vector<int32_t> picked;
  Kel(wells.get())->GetSelectedIds(picked);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_TRUE(redAt(picked[0] == 1 ? 100 : 130, 100));

  // By ids: exactly the chosen ones.
  m_screen.caches->EraseCacheEnvelope(overlay, nullptr);
  ASSERT_EQ(Kel(wells.get())->SelectByIds({1, 3}, 0), 2);
  EXPECT_EQ(wells->DrawSelectionToCache(m_screen.caches.get(), overlay, nullptr, nullptr), kDrawn);
  EXPECT_TRUE(redAt(100, 100));
  EXPECT_FALSE(redAt(130, 100));
  EXPECT_TRUE(redAt(300, 300));
  EXPECT_EQ(wells->GetSelectionCount(), 2);
  // The selection took the layer symbol's shape, not its colour.
  EXPECT_EQ(RunAt(m_screen.CachePicture(overlay), 300, 340, kSelected), 6);
}

// A node holds at most 25 entries: with more, the root's children are
// nodes, and one lying wholly in view within 3 x 3 pixels is not walked
// but filled: the pixels of its box, device x 200..202 and y 438..440,
// in the symbol's colour, where walking draws each 6-pixel point.
TEST_F(KelDrawingTest, FillsIndexNodesSmallerThanFourPixelsInsteadOfWalkingThem) {
  const struct {
    const char* name;
    int count;
    double spacing;  // map units (pixels) between neighbours in a row of 3
    bool walked;
  } cases[] = {
      {"clustered", 30, 1, false},
      {"few", 20, 1, true},  // the root alone, a leaf, is not filtered
      {"spread", 30, 10, true},
  };
  for (const auto& c : cases) {
    Gis_ObjPtr<ITF_Layer> layer = NewLayer(c.name, 1);
    for (int i = 0; i < c.count; ++i)
      ASSERT_NE(Kel(layer.get())
                    ->AddFeature(PointAt(200 + (i % 3) * c.spacing, 200 + (i / 3 % 3) * c.spacing),
                                 Values(i), ""),
                0u);
    m_screen.display->EraseEnvelope(nullptr);
    EXPECT_EQ(Draw(layer.get()), kDrawn) << c.name;
    const QImage base = Base();
    if (c.walked) {
      EXPECT_GT(CountOf(base, kPoint), 36) << c.name;
    } else {
      EXPECT_EQ(CountOf(base, kPoint, {200, 438, 203, 441}), 9) << c.name;
      EXPECT_EQ(CountOf(base, kPoint), 9) << c.name;
    }
  }
}

// Pixels of `pixels` with none of `others` within one pixel either way.
PixelSet Unreached(const PixelSet& pixels, const PixelSet& others) {
  PixelSet alone;
  for (const auto& [x, y] : pixels) {
    bool reached = false;
    for (int dy = -1; dy <= 1 && !reached; ++dy)
      for (int dx = -1; dx <= 1 && !reached; ++dx) reached = others.count({x + dx, y + dy}) > 0;
    if (!reached) alone.insert({x, y});
  }
  return alone;
}

// Thousands of short lines packed ten to a pixel in a 25 x 25 pixel patch
// leave most index nodes under 4 pixels (skipped, they left over half of
// the patch blank): filled in place of their lines, they cover what the
// lines drawn one by one with the layer's symbol cover, give or take the
// pixel that thinning and the pen's rounding move.
TEST_F(KelDrawingTest, ADenseLayerCoversWhatDrawingEveryFeatureCovers) {
  Gis_ObjPtr<ITF_Layer> roads = NewLayer("roads", 3);
  ASSERT_TRUE(roads);
  Gis_KelLayer* kel = Kel(roads.get());
  kel->SetAutoStore(0);
  kel->GetDatabase()->Execute("begin");
  std::vector<Gis_ObjPtr<ITF_Geometry>> lines;
  std::mt19937 random(107);
  for (int i = 0; i < 6000; ++i) {
    const double x = 100 + random() % 2500 / 100.0, y = 300 + random() % 2500 / 100.0;
    Gis_ObjPtr<ITF_Geometry> line;
    line.QueryFrom(PolylineOf({{{x, y}, {x + 1.5, y + 0.5}}}).get(), L"ITF_Geometry");
    ASSERT_NE(kel->AddFeature(line, Values(i), ""), 0u) << i;
    lines.push_back(line);
  }
  kel->GetDatabase()->Execute("commit");
  ASSERT_EQ(kel->Flush(), 1);
  Gis_ObjPtr<ITF_Symbol> symbol;
  ASSERT_EQ(kel->GetLayerSymbol(&symbol), 1);
  COLORREF colour = 0;
  ASSERT_EQ(symbol->GetColor(&colour), 1);
  EXPECT_EQ(Draw(roads.get()), kDrawn);
  const QImage base = Base();
  const PixelSet drawn = OfColour(base, PixelOf(colour));
  EXPECT_EQ(Painted(base, kScreenBack), drawn);

  Canvas oneByOne(kWindowWidth, kWindowHeight);
  ASSERT_EQ(symbol->Prepare(oneByOne.dc, m_screen.Trans().get(), R2_COPYPEN), 1);
  for (const auto& line : lines) symbol->Draw(line);
  const PixelSet expected = Painted(oneByOne.image);

  ASSERT_GT(expected.size(), 500u);
  EXPECT_EQ(Unreached(expected, drawn).size(), 0u);
  EXPECT_EQ(Unreached(drawn, expected).size(), 0u);
}

// The display's reference scale is the current scale, so symbols keep
// their size unless the layer's own reference scale takes over.
TEST_F(KelDrawingTest, UsesItsReferenceScaleAboveAHundredthOnly) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  ASSERT_NE(Kel(wells.get())->AddFeature(PointAt(300, 300), Values(1), ""), 0u);
  Gis_ObjPtr<ITF_DisplayTrans> trans = m_screen.Trans();
  double current = 0;
  trans->GetScale(&current);
  ASSERT_EQ(trans->SetReferenceScale(&current), 1);
  const struct {
    double layerScale;
    int width;  // of the point, pixels
  } cases[] = {{0, 6}, {0.01, 6}, {2 * current, 15}};
  for (const auto& c : cases) {
    Kel(wells.get())->SetReferenceScale(&c.layerScale);
    m_screen.display->EraseEnvelope(nullptr);
    EXPECT_EQ(Draw(wells.get()), kDrawn);
    EXPECT_NEAR(RunAt(Base(), 300, 340, kPoint), c.width, 1) << c.layerScale;
    double after = 0;
    trans->GetReferenceScale(&after);
    EXPECT_EQ(after, current) << c.layerScale;
  }
}

// A display that is drawing already refuses to start again: the pass
// leaves no cache behind and puts the reference scale back.
TEST_F(KelDrawingTest, ARefusedStartLeavesTheDisplayAsItWas) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  ASSERT_NE(Kel(wells.get())->AddFeature(PointAt(300, 300), Values(1), ""), 0u);
  const double layerScale = 5000;
  Kel(wells.get())->SetReferenceScale(&layerScale);
  const int32_t firstFree = NextCacheId();
  const int32_t caches = m_screen.caches->GetCacheCount();

  ASSERT_EQ(m_screen.display->StartDrawing(), 1);
  EXPECT_EQ(
      wells->DrawToCache(m_screen.caches.get(), m_screen.display->GetCacheId(), nullptr, nullptr),
      kDrawNotStarted);
  ASSERT_EQ(m_screen.display->FinishDrawing(), 1);

  EXPECT_EQ(m_screen.caches->GetCacheCount(), caches);
  EXPECT_EQ(NextCacheId(), firstFree + 1);
  double after = -1;
  m_screen.Trans()->GetReferenceScale(&after);
  EXPECT_EQ(after, 0.0);
}

TEST_F(KelDrawingTest, ReportsAnUnopenedLayer) {
  auto closed = Make<ITF_Layer>(L"Gis_KelLayer", L"ITF_Layer");
  EXPECT_EQ(Draw(closed.get()), kDrawUnable);
  EXPECT_EQ(closed->DrawSelectionToCache(m_screen.caches.get(), 0, nullptr, nullptr), kDrawUnable);
}

TEST_F(KelDrawingTest, SendsTheTimeOfItsQueryToTheDebugger) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  ASSERT_NE(Kel(wells.get())->AddFeature(PointAt(300, 300), Values(1), ""), 0u);
  DebugLines debug;
  EXPECT_EQ(Draw(wells.get()), kDrawn);
  const std::wstring head = L"总时间开销：";
  std::vector<std::wstring> timings;
  for (const std::wstring& line : debug.lines)
    if (line.compare(0, head.size(), head) == 0) timings.push_back(line);
  ASSERT_EQ(timings.size(), 1u);
  const std::wstring& line = timings[0];
  EXPECT_EQ(line.back(), L'\n');
  EXPECT_GE(std::stod(line.substr(head.size())), 0.0);
}

TEST(KelLabelQueue, SelectsTheQueuedIdsByRuns) {
  const struct {
    std::vector<uint32_t> ids;
    const char* condition;
  } cases[] = {
      {{9, 3, 5, 4}, "(F_id >= 3 AND F_id <= 5) OR F_id = 9 ;"},
      {{7}, "F_id = 7 ;"},
      {{1, 2}, "(F_id >= 1 AND F_id <= 2) ;"},
      {{2, 4, 6}, "F_id = 2 OR F_id = 4 OR F_id = 6 ;"},
  };
  for (const auto& c : cases) {
    KelLabelQueue queue;
    for (uint32_t id : c.ids) queue.Offer(id, nullptr);
    EXPECT_EQ(queue.Condition(), c.condition);
  }
}

TEST(KelLabelQueue, KeepsTheFirstFiftyOffered) {
  KelLabelQueue queue;
  for (uint32_t id = 80; id >= 1; --id) queue.Offer(id, nullptr);
  EXPECT_EQ(queue.Count(), 50u);
  EXPECT_EQ(queue.Condition(), "(F_id >= 31 AND F_id <= 80) ;");
}

TEST_F(KelDrawingTest, LabelConditionReadsExactlyTheQueuedRows) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  for (int i = 1; i <= 12; ++i)
    ASSERT_EQ(Kel(wells.get())->AddFeature(PointAt(10 * i, 10), Values(i), ""), uint32_t(i));
  KelLabelQueue queue;
  for (uint32_t id : {3, 4, 5, 9}) queue.Offer(id, nullptr);
  SqliteStatement rows(*Kel(wells.get())->GetDatabase(),
                       "select F_id from prop where " + queue.Condition());
  std::vector<int64_t> read;
  while (rows.Step()) read.push_back(rows.ColumnInt(0));
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<int64_t>{3, 4, 5, 9}));
}

class KelLabels : public KelDrawingTest {
 protected:
  // The pixels a pass with labels changes over one without.
  PixelSet LabelPixels(ITF_Layer* layer, const std::wstring& field) {
    m_screen.display->EraseEnvelope(nullptr);
    Kel(layer)->SetLabelField(L"");
    EXPECT_EQ(Draw(layer), kDrawn);
    const QImage plain = Base();
    m_screen.display->EraseEnvelope(nullptr);
    Kel(layer)->SetLabelField(field);
    EXPECT_EQ(Draw(layer), kDrawn);
    const QImage labelled = Base();
    PixelSet changed;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x)
        if (plain.pixel(x, y) != labelled.pixel(x, y)) changed.insert({x, y});
    return changed;
  }
  // The pixels of `text` drawn at the point by the display itself, with a
  // new cache's text symbol, as the labels are: the glyphs and the box
  // behind them.
  PixelSet TextPixels(double x, double y, const wchar_t* text) {
    const int32_t id = m_screen.caches->CreateCache(kBack, 255, 0, SRCCOPY);
    EXPECT_EQ(m_screen.display->StartDrawing(), 1);
    m_screen.caches->DrawTextInCache(id, PointAt(x, y), text, nullptr);
    m_screen.display->FinishDrawing();
    const PixelSet painted = Painted(m_screen.CachePicture(id), PixelOf(kBack));
    m_screen.caches->RemoveCache(id);
    return painted;
  }
};

TEST_F(KelLabels, LabelTheFiftyFeaturesMetFirst) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  // 8 columns of 10 points, 60 x 64 pixels apart, each labelled "i".
  for (int i = 0; i < 80; ++i)
    ASSERT_NE(Kel(wells.get())
                  ->AddFeature(PointAt(20 + 60 * (i % 8), 620 - 64 * (i / 8)), Values(i, "i"), ""),
              0u);
  const PixelSet changed = LabelPixels(wells.get(), L"s");
  std::set<std::pair<int, int>> cells;
  for (const auto& [x, y] : changed) cells.insert({(x - 20 + 30) / 60, (y - 20 + 32) / 64});
  EXPECT_EQ(cells.size(), 50u);
}

// Values are stored escaped: the value a\b is kept as a\\b.
TEST_F(KelLabels, ShowTheValueNotItsStoredForm) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  const std::string value = "a\\b";
  ASSERT_NE(Kel(wells.get())
                ->AddFeature(PointAt(200, 300), Values(1, Gis_FieldValues::EscapeText(value)), ""),
            0u);
  SqliteStatement stored(*Kel(wells.get())->GetDatabase(), "select s from prop");
  ASSERT_TRUE(stored.Step());
  ASSERT_EQ(stored.ColumnText(0), "a\\\\b");
  stored.Reset();

  const PixelSet label = LabelPixels(wells.get(), L"s");
  ASSERT_FALSE(label.empty());
  const PixelSet one = TextPixels(200, 300, L"a\\b"), two = TextPixels(200, 300, L"a\\\\b");
  ASSERT_NE(one, two);
  EXPECT_EQ(label, one);
}

TEST_F(KelLabels, OfAColumnTheLayerLacksAreNotDrawn) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  ASSERT_NE(Kel(wells.get())->AddFeature(PointAt(200, 300), Values(1, "x"), ""), 0u);
  EXPECT_EQ(LabelPixels(wells.get(), L"no such\" column"), PixelSet{});
}

// A tap waiting from the start is seen at the first tick after the pass
// began: the features drawn until then reach the base image whole, and
// the pass reports the cancel.
TEST_F(KelDrawingTest, ACancelledPassKeepsWhatItDrew) {
  Gis_ObjPtr<ITF_Layer> wells = NewLayer("wells", 1);
  Gis_KelLayer* kel = Kel(wells.get());
  kel->SetAutoStore(0);
  constexpr int kColumns = 60, kRows = 50, kCount = kColumns * kRows;
  kel->GetDatabase()->Execute("begin");
  for (int i = 0; i < kCount; ++i)
    kel->AddFeature(PointAt(4 + 8 * (i % kColumns), 636 - 8 * (i / kColumns)), Values(i), "");
  kel->GetDatabase()->Execute("commit");

  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  ASSERT_EQ(map->SetDisplay(m_screen.display), 1);
  const RECT frame{0, 0, kWindowWidth, kWindowHeight};
  ASSERT_EQ(map->Attach(m_window.dc, &frame), 1);
  ASSERT_EQ(m_screen.Trans()->SetMapUnits(wells->GetMapUnits()), 1);
  ASSERT_EQ(map->AddLayer(wells.get()), 1);
  Show({0, kWindowHeight, kWindowWidth, 0});
  FakeProbe probe;
  probe.pending = TRUE;
  ProbeInstalled installed(&probe);
  EXPECT_EQ(map->DrawLayers(nullptr, nullptr, nullptr), kDrawCancelled);
  EXPECT_GE(probe.asked, 1);

  const QImage base = Base();
  int drawn = 0;
  for (int i = 0; i < kCount; ++i) {
    const int x = 4 + 8 * (i % kColumns), y = 4 + 8 * (i / kColumns);
    const bool centre = At(base, x, y) == kPoint;
    drawn += centre;
    EXPECT_EQ(RunAt(base, x, y, kPoint, 3), centre ? 6 : 0) << i;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, kCount);
}

}  // namespace
