// The map's layer list: where layers are added, which are refused, the
// scale of a first layer and of an attach, moving, finding and removing
// them, the full extent, and selection over the layers.

#include <gtest/gtest.h>

#include "map_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

using Names = std::vector<std::wstring>;

// Starts from 0, so a map that writes no scale fails the comparisons with 200 and 5000.
double ScaleOf(ITF_Map* map) {
  double scale = 0;
  map->GetScale(&scale);
  return scale;
}

// Goes through the display's transformation, the place the map's own scale is read from. It also
// works on a map that was given no display by SetDisplay, as a new map already has one.
void SetScale(ITF_ActiveView* view, double scale) {
  Gis_ObjPtr<ITF_Display> display;
  view->GetDisplay(&display);
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  display->GetDisplayTrans(&trans);
  trans->SetScale(&scale);
}

TEST(MapLayers, ANewLayerGoesToTheFrontAndIsRefusedWhenHeldOrInOtherUnits) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> a = NewLayer(L"A"), b = NewLayer(L"B"), metres = NewLayer(L"M");
  metres->mapUnits = kUnitsMetre;  // the map's are degrees
  EXPECT_EQ(map->AddLayer(a.get()), 1);
  EXPECT_EQ(map->AddLayer(b.get()), 1);
  EXPECT_EQ(map->AddLayer(a.get()), 0);
  EXPECT_EQ(map->AddLayer(metres.get()), 0);
  EXPECT_EQ(map->AddLayer(nullptr), 0);
  EXPECT_EQ(LayerNames(map.get()), (Names{L"B", L"A"}));
  // Only the test's own pointer is left, so a refused layer is not held by the map.
  EXPECT_EQ(metres->GetRefCount(), 1u);
}

TEST(MapLayers, TheFirstLayerSetsTheScaleTo200AndLaterOnesKeepIt) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  SetScale(map.get(), 5000);
  map->AddLayer(NewLayer(L"A").get());
  EXPECT_DOUBLE_EQ(ScaleOf(map.get()), 200);
  // Moved away from 200 again, or a scale that was kept could not be told from one that was reset.
  SetScale(map.get(), 5000);
  map->AddLayer(NewLayer(L"B").get());
  EXPECT_DOUBLE_EQ(ScaleOf(map.get()), 5000);
}

TEST_F(MapTest, AttachSetsTheScaleTo200OnlyWithoutLayers) {
  SetScale(m_map.get(), 5000);
  AttachMap();
  EXPECT_DOUBLE_EQ(ScaleOf(m_map.get()), 200);
  EXPECT_EQ(m_map->IsAttached(), 1);
  Add(L"A", 0xFF, {0, 0, 10, 10});
  // Adding the first layer has just set the scale to 200 by itself, so 5000 is set after it; the
  // second attach then has something to keep.
  SetScale(m_map.get(), 5000);
  AttachMap();
  EXPECT_DOUBLE_EQ(ScaleOf(m_map.get()), 5000);
  EXPECT_EQ(m_map->Detach(), 1);
  EXPECT_EQ(m_map->IsAttached(), 0);
  EXPECT_EQ(m_map->Attach(nullptr, nullptr), 0);  // the display refuses: stays detached
  EXPECT_EQ(m_map->IsAttached(), 0);
}

TEST(MapLayers, MoveLayerPutsTheLayerAtTheIndex) {
  struct Case {
    const wchar_t* layer;
    // The index is the layer's place in the finished list, counted after it has been taken out.
    // Moving A to 2 leaves B, C, D, and A goes in at 2: B, C, A, D. Valid indices run from 0 to
    // the count less one.
    uint32_t index;
    int result;
    Names after;
  } cases[] = {
      {L"A", 0, 1, {L"A", L"B", L"C", L"D"}},  // its own index: nothing changes
      {L"A", 2, 1, {L"B", L"C", L"A", L"D"}}, {L"A", 3, 1, {L"B", L"C", L"D", L"A"}},
      {L"D", 0, 1, {L"D", L"A", L"B", L"C"}}, {L"C", 1, 1, {L"A", L"C", L"B", L"D"}},
      {L"A", 4, 0, {L"A", L"B", L"C", L"D"}},  // the count
      {L"X", 0, 0, {L"A", L"B", L"C", L"D"}},  // not in the map
  };
  for (const Case& c : cases) {
    Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
    // Each new layer goes to the front, so adding in reverse gives A, B, C, D.
    for (const wchar_t* name : {L"D", L"C", L"B", L"A"}) map->AddLayer(NewLayer(name).get());
    Gis_ObjPtr<ITF_Layer> layer;
    // The map has no X, so the lookup fails and a new layer that the map does not hold is moved
    // instead.
    if (!map->GetLayerByName(&layer, c.layer)) layer = NewLayer(c.layer).get();
    SCOPED_TRACE(Narrow(c.layer) + " to " + std::to_string(c.index));
    EXPECT_EQ(map->MoveLayerPtr(layer.get(), c.index), c.result);
    EXPECT_EQ(LayerNames(map.get()), c.after);
  }
}

TEST(MapLayers, GetLayerByNameMatchesTheWholeNameExactly) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> roads = NewLayer(L"Roads"), river = NewLayer(L"河流");
  map->AddLayer(roads.get());
  map->AddLayer(river.get());
  struct Case {
    const wchar_t* name;
    ITF_Layer* found;
  } cases[] = {
      {L"Roads", roads.get()}, {L"河流", river.get()}, {L"roads", nullptr},
      {L"Road", nullptr},      {L"Roads ", nullptr},   {L"", nullptr},
  };
  for (const Case& c : cases) {
    // Starts out pointing at a real layer, so a failed lookup passes only if it sets the pointer
    // to null. The rows show that case, a missing letter and a trailing space each prevent a
    // match.
    Gis_ObjPtr<ITF_Layer> out = roads.get();  // reset whatever is found
    EXPECT_EQ(map->GetLayerByName(&out, c.name), c.found ? 1 : 0) << Narrow(c.name);
    EXPECT_EQ(out.get(), c.found);
  }
}

TEST(MapLayers, RemovingTheLastLayerByIndexRestartsTheHistoryAndByLayerDoesNot) {
  for (bool byIndex : {true, false}) {
    SCOPED_TRACE(byIndex ? "RemoveLayerAt" : "RemoveLayer");
    Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
    Gis_ObjPtr<FakeLayer> only = NewLayer(L"A");
    map->AddLayer(only.get());
    map->AddOperation("a");
    EXPECT_EQ(byIndex ? map->RemoveLayerAt(0) : map->RemoveLayerPtr(only.get()), 1);
    EXPECT_EQ(map->GetLayerCount(), 0u);
    // By index, only the start entry is left; by layer, the start entry and "a" both stay, so an
    // undo is still possible with no layer in the map.
    EXPECT_EQ(map->History().Names().size(), byIndex ? 1u : 2u);
    EXPECT_EQ(map->CanUndo(), byIndex ? 0 : 1);
    EXPECT_EQ(only->GetRefCount(), 1u);
  }
}

TEST(MapLayers, RemoveRefusesWhatTheMapDoesNotHold) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  map->AddLayer(NewLayer(L"A").get());
  map->AddLayer(NewLayer(L"B").get());
  // Two layers have indices 0 and 1, so 2, the count, is already out of range.
  EXPECT_EQ(map->RemoveLayerAt(2), 0);
  EXPECT_EQ(map->RemoveLayerPtr(NewLayer(L"A").get()), 0);  // the same name, another layer
  // A was added first and B went in front of it, so index 1 is A.
  EXPECT_EQ(map->RemoveLayerAt(1), 1);
  EXPECT_EQ(LayerNames(map.get()), (Names{L"B"}));
}

TEST(MapLayers, ClearLayersEmptiesTheListAndRestartsTheHistory) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  for (const wchar_t* name : {L"A", L"B", L"C"}) map->AddLayer(NewLayer(name).get());
  map->AddOperation("a");
  EXPECT_EQ(map->ClearLayers(), 1);
  EXPECT_EQ(map->GetLayerCount(), 0u);
  // The bytes are the start entry of a fresh map's history, so "a" is gone and nothing can be
  // undone.
  EXPECT_EQ(map->History().Names(), std::vector<std::string>{"\xBF\xAA\xB8\xE3"});
}

TEST(MapLayers, FlushReachesEveryTopLevelEditLayerHiddenOrNot) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> a = NewLayer(L"A"), b = NewLayer(L"B");
  // Being hidden keeps a layer out of drawing and the full extent, but its edits must still be
  // flushed.
  b->SetVisible(0);
  map->AddLayer(a.get());
  map->AddLayer(b.get());
  EXPECT_EQ(map->FlushEditLayers(), 1);
  EXPECT_EQ(a->calls.flush, 1);
  EXPECT_EQ(b->calls.flush, 1);
}

// The widening takes each margin from the sides as already widened.
TEST(MapFullExtent, UnitesTheVisibleLayersAndWidensFivePercent) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> a = NewLayer(L"A"), b = NewLayer(L"B"), hidden = NewLayer(L"H"),
                        none = NewLayer(L"N");
  a->extent = Gis_EnvelopeRect{0, 10, 10, 0};
  b->extent = Gis_EnvelopeRect{20, 30, 40, 20};
  // Large enough to swamp the union if the hidden layer were counted.
  hidden->extent = Gis_EnvelopeRect{-500, 500, 500, -500};
  hidden->SetVisible(0);
  for (FakeLayer* layer : {a.get(), none.get(), hidden.get(), b.get()}) map->AddLayer(layer);
  Gis_EnvelopeRect full{};
  ASSERT_EQ(map->GetFullExtent(&full), 1);
  // The union is 0 to 40 across and 0 to 30 up. Left moves first, by 5% of 40, to -2; the width is
  // then 42, so right moves by 2.1 to 42.1. In the same way bottom moves by 1.5, and top by 5% of
  // 31.5, to 31.575. Widening both sides from the original size would give 42 and 31.5.
  EXPECT_DOUBLE_EQ(full.left, -2);
  EXPECT_DOUBLE_EQ(full.right, 42.1);
  EXPECT_DOUBLE_EQ(full.bottom, -1.5);
  EXPECT_DOUBLE_EQ(full.top, 31.575);
}

// Left as it was: no layer, only the online base map, only hidden layers,
// only layers without an extent.
TEST(MapFullExtent, NoExtentGivesZeroAndLeavesTheEnvelopeAlone) {
  const Gis_EnvelopeRect world{-180, 90, 180, -90};
  struct Case {
    // The first two rows are visible and have an extent, so the name alone leaves them out. The
    // second holds the first's text in its middle, so the name need not match as a whole.
    const wchar_t* name;
    bool visible;
    bool hasExtent;
  } cases[] = {
      {L"网络底图", true, true},
      {L"天地图网络底图影像", true, true},
      {L"A", false, true},
      {L"A", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
    Gis_ObjPtr<FakeLayer> layer = NewLayer(c.name);
    layer->SetVisible(c.visible);
    if (c.hasExtent) layer->extent = world;
    map->AddLayer(layer.get());
    // Four different values, so a write to any side shows.
    Gis_EnvelopeRect out{1, 2, 3, 4};
    EXPECT_EQ(map->GetFullExtent(&out), 0);
    EXPECT_EQ(out.left, 1);
    EXPECT_EQ(out.top, 2);
    EXPECT_EQ(out.right, 3);
    EXPECT_EQ(out.bottom, 4);
  }
  Gis_ObjPtr<Gis_GeoMap> empty(new Gis_GeoMap());
  Gis_EnvelopeRect out{1, 2, 3, 4};
  EXPECT_EQ(empty->GetFullExtent(&out), 0);
  EXPECT_EQ(out.left, 1);
}

// A layer that records the envelopes it was handed.
class SelectingLayer final : public Gis_Persistent<SelectingLayer, Gis_CustomEditLayer> {
 public:
  static constexpr const wchar_t* kClassName = L"SelectingLayer";
  static constexpr Gis_InterfaceName kNames[] = {{L"ITF_Layer", 0}};

  // Copies, in call order, because the pointer handed in need not outlive the call.
  std::vector<Gis_EnvelopeRect> seen;
  // SetSelectEnvelope has no further arguments and records none here, so three calls leave two
  // pairs.
  std::vector<std::pair<int32_t, uint8_t>> arguments;
  int cleared = 0;

  int GetExtent(Gis_EnvelopeRect*) override { return 0; }
  // Has to be the map's unit, or AddLayer would refuse the layer.
  int32_t GetMapUnits() override { return kUnitsDegree; }
  int GetScaleFactor(double*) override { return 1; }
  int32_t SelectByEnvelope(const Gis_EnvelopeRect* e, int32_t unused, uint8_t append) override {
    seen.push_back(*e);
    arguments.push_back({unused, append});
    // The three selection calls answer 2, 3 and 4, so each sum from the map shows which call
    // reached the layers and how many of them answered.
    return 2;
  }
  int32_t SetSelectEnvelope(const Gis_EnvelopeRect* e) override {
    seen.push_back(*e);
    return 3;
  }
  int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect* e, int32_t unused) override {
    seen.push_back(*e);
    arguments.push_back({unused, 0});
    return 4;
  }
  int32_t GetSelectionCount() override { return 0; }
  void ClearSelection() override { ++cleared; }
  int32_t Flush() override { return 0; }

 protected:
  uint32_t SaveExtra(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  uint32_t LoadExtra(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  int32_t DrawContent(Gis_ObjPtr<ITF_DisplayCache>, int32_t, const Gis_EnvelopeRect*,
                      Gis_ObjPtr<ITF_TrackCancel>) override {
    return kDrawn;
  }
  int32_t DrawSelectionContent(Gis_ObjPtr<ITF_DisplayCache>, int32_t, const Gis_EnvelopeRect*,
                               Gis_ObjPtr<ITF_TrackCancel>) override {
    return kDrawn;
  }
  void SetScaleRangeImpl(double, double) override {}
  void GetScaleRangeImpl(double*, double*) override {}
};

// Visible, selectable layers are asked with the envelope put in order
// (left <= right, bottom <= top) and the sum of their counts is answered;
// every layer's selection is cleared.
TEST(MapSelection, AsksTheVisibleSelectableLayersWithTheEnvelopeInOrder) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<SelectingLayer> one(new SelectingLayer), two(new SelectingLayer),
      hidden(new SelectingLayer), fixed(new SelectingLayer);
  hidden->SetVisible(0);
  fixed->SetSelectable(0);
  for (SelectingLayer* layer : {one.get(), two.get(), hidden.get(), fixed.get()})
    map->AddLayer(layer);
  // The fields are left, top, right, bottom; put in order, this becomes 0, 20, 10, 0.
  const Gis_EnvelopeRect reversed{10, 0, 0, 20};  // left > right, bottom > top
  // Two layers answer 3 each; asking the hidden or the unselectable one as well would make it 9 or
  // more.
  EXPECT_EQ(map->SetSelectEnvelope(&reversed), 6);
  EXPECT_EQ(map->SelectByEnvelope(&reversed, 7, 1), 4);
  EXPECT_EQ(map->SubtractSelectEnvelope(&reversed, 9), 8);
  // Answers 1 for success, not a count of the layers cleared.
  EXPECT_EQ(map->ClearSelection(), 1);
  for (SelectingLayer* asked : {one.get(), two.get()}) {
    ASSERT_EQ(asked->seen.size(), 3u);
    for (const Gis_EnvelopeRect& e : asked->seen) {
      EXPECT_EQ(e.left, 0);
      EXPECT_EQ(e.top, 20);
      EXPECT_EQ(e.right, 10);
      EXPECT_EQ(e.bottom, 0);
    }
    // The extra arguments reach the layers unchanged; the 0 beside 9 is the recorder's own filler,
    // as subtracting has no append flag.
    EXPECT_EQ(asked->arguments, (std::vector<std::pair<int32_t, uint8_t>>{{7, 1}, {9, 0}}));
  }
  for (SelectingLayer* passed : {hidden.get(), fixed.get()}) EXPECT_TRUE(passed->seen.empty());
  // Clearing skips no layer, so a selection made before a layer was hidden or made unselectable
  // does not stay behind.
  for (SelectingLayer* layer : {one.get(), two.get(), hidden.get(), fixed.get()})
    EXPECT_EQ(layer->cleared, 1);
}

}  // namespace
