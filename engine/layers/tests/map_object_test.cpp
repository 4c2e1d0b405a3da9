// The map as an object: made by its class name, its two parts, what a new
// map holds, the plain-pointer forms refusing null, its name, its display
// and what it reads of the display's transformation.

#include <gtest/gtest.h>

#include "core/engine_text.h"
#include "geo_wgs84_text.h"
#include "map_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

TEST(GeoMap, MadeByNameServesTheMapAndTheViewAndNotItsClassName) {
  Gis_ObjPtr<ITF_Map> map = Make<ITF_Map>(L"Gis_GeoMap", L"ITF_Map");
  ASSERT_TRUE(map);
  // Making the object and fetching its first interface must leave a single reference, or the map
  // would outlive its last holder.
  EXPECT_EQ(map->GetRefCount(), 1u);  // the caller's only
  Gis_ObjPtr<ITF_ActiveView> view;
  ASSERT_TRUE(view.QueryFrom(map.get(), L"ITF_ActiveView"));
  // Each pointer is converted to ITF_Obj from its own interface before it goes into the table. One
  // object may hold that base at two addresses, and the table compares plain addresses.
  ITF_Obj* mapPart = map.get();
  ITF_Obj* viewPart = view.get();
  struct Case {
    const wchar_t* name;
    void* part;
  } cases[] = {
      {L"ITF_Obj", mapPart},         {L"ITF_Persist", mapPart},     {L"Gis_Persist", mapPart},
      {L"ITF_Map", mapPart},         {L"Gis_Map", mapPart},         {L"ITF_ActiveView", viewPart},
      {L"Gis_ActiveView", viewPart}, {L"Gis_GeoMap", nullptr},      {L"ITF_Layer", nullptr},
      {L"Gis_MapCancel", nullptr},   {L"ITF_TrackCancel", nullptr},
  };
  // Eleven names are asked through both parts, 22 queries in all. The answer must not depend on
  // the part asked: ITF_Obj asked of the view still gives the map part, so that one address
  // identifies the object.
  for (const Case& c : cases)
    for (ITF_Obj* through : {mapPart, viewPart}) {
      // Declared inside the loop so that each reference is released before the next query. Held
      // longer, these would spoil the count of 2 checked below.
      Gis_ObjPtr<ITF_Obj> part;
      part.QueryFrom(through, c.name);
      EXPECT_EQ(static_cast<void*>(part.get()), c.part) << Narrow(c.name);
    }
  EXPECT_EQ(map->GetRefCount(), 2u);  // one count for both parts
  EXPECT_EQ(map->QueryInterface(L"ITF_Map", nullptr), 0);
  EXPECT_STREQ(view->GetClassName(), L"Gis_GeoMap");
  // Starts null, so the checks show that a refused Clone hands out no object.
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(view->Clone(&copy), 0);
  EXPECT_EQ(copy, nullptr);
}

TEST(GeoMap, ANewMapIsNamedUndefinedHoldsNoLayerAndStartsItsHistory) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  EXPECT_STREQ(map->GetName(), "undefined map");
  EXPECT_EQ(map->GetLayerCount(), 0u);
  EXPECT_EQ(map->GetAllLayerCount(), 0u);
  EXPECT_EQ(map->IsAttached(), 0);
  EXPECT_EQ(map->CanUndo(), 0);
  EXPECT_EQ(map->CanRedo(), 0);
  EXPECT_EQ(map->IsModified(), 0);
  const std::string start = WideToAnsi(L"开搞");
  // Pins the narrow text first, two GBK bytes for each character, so that a change in WideToAnsi
  // shows here and not as a wrong history.
  EXPECT_EQ(start, "\xBF\xAA\xB8\xE3");
  EXPECT_EQ(map->History().Names(), std::vector<std::string>{start});
  // The history is not empty: its one starting entry sits at position 0, with nothing before or
  // after it, which is why CanUndo and CanRedo both answer 0.
  EXPECT_EQ(map->History().Position(), 0);
  Gis_ObjPtr<ITF_Display> display;
  // No display was set, so the map must have one of its own from the start.
  ASSERT_EQ(map->GetDisplay(&display), 1);
  EXPECT_STREQ(display->GetClassName(), L"Gis_ScreenDisplay");
}

// Every plain-pointer form refuses null: 0, or 9 for the display and cache
// of the drawing forms.
TEST(GeoMap, PlainPointerFormsRefuseNull) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> layer = NewLayer(L"A");
  // With layer A at index 0, the two layer getters below would succeed if given somewhere to put
  // it. Their 0 can then only come from the null pointer.
  ASSERT_EQ(map->AddLayerPtr(layer.get()), 1);
  // The calls run in the order written while the table is being filled, so all of them are done
  // before the first result is checked.
  struct Case {
    const char* operation;
    int actual;
    int expected;
  } cases[] = {
      {"AddLayerPtr", map->AddLayerPtr(nullptr), 0},
      {"RemoveLayerPtr", map->RemoveLayerPtr(nullptr), 0},
      {"GetLayerByNamePtr", map->GetLayerByNamePtr(nullptr, L"A"), 0},
      {"GetLayerPtr", map->GetLayerPtr(nullptr, 0), 0},
      {"MoveLayerPtr", map->MoveLayerPtr(nullptr, 0), 0},
      {"SetSymbolPtr", map->SetSymbolPtr(nullptr), 0},
      {"GetSymbolPtr", map->GetSymbolPtr(1, nullptr), 0},
      {"GetReferenceScale", map->GetReferenceScale(nullptr), 0},
      {"GetCoordSys", map->GetCoordSys(nullptr), 0},
      {"GetCoordSysEx", map->GetCoordSysEx(0, nullptr), 0},
      {"GetScale", map->GetScale(nullptr), 0},
      {"GetVisibleExtent", map->GetVisibleExtent(nullptr), 0},
      {"GetFullExtent", map->GetFullExtent(nullptr), 0},
      {"SetSelectEnvelope", map->SetSelectEnvelope(nullptr), 0},
      {"SelectByEnvelope", map->SelectByEnvelope(nullptr, 0, 0), 0},
      {"SubtractSelectEnvelope", map->SubtractSelectEnvelope(nullptr, 0), 0},
      {"SetDisplayPtr", map->SetDisplayPtr(nullptr), 0},
      {"GetDisplayPtr", map->GetDisplayPtr(nullptr), 0},
      {"DrawLayersPtr", map->DrawLayersPtr(nullptr, nullptr, nullptr), 9},
      {"DrawSelectionToCachePtr", map->DrawSelectionToCachePtr(nullptr, 0, nullptr, nullptr), 9},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.operation;
  EXPECT_EQ(map->GetLayerCount(), 1u);
  // One reference is held by the test and one by the map.
  EXPECT_EQ(layer->GetRefCount(), 2u);  // nothing handed out stayed behind
}

TEST(GeoMap, PlainPointerGettersHandOutOneReference) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<FakeLayer> layer = NewLayer(L"A");
  map->AddLayerPtr(layer.get());
  ITF_Layer* out = nullptr;
  ASSERT_EQ(map->GetLayerPtr(&out, 0), 1);
  EXPECT_EQ(out, static_cast<ITF_Layer*>(layer.get()));
  // Three references: the test's, the map's and the one just handed out. The caller owns that last
  // one and must release it.
  EXPECT_EQ(layer->GetRefCount(), 3u);
  // A plain pointer releases nothing by itself, so this must come before out is used again, or the
  // reference is lost.
  out->Release();
  ASSERT_EQ(map->GetLayerByNamePtr(&out, L"A"), 1);
  EXPECT_EQ(out, static_cast<ITF_Layer*>(layer.get()));
  out->Release();
  // Index 1 is just past the only layer. The variable still holds the address from the call
  // before, so finding null shows that a failed getter clears it.
  EXPECT_EQ(map->GetLayerPtr(&out, 1), 0);
  EXPECT_EQ(out, nullptr);
  ITF_Display* display = nullptr;
  ASSERT_EQ(map->GetDisplayPtr(&display), 1);
  EXPECT_EQ(display->GetRefCount(), 2u);  // the map's and ours
  display->Release();
}

TEST(GeoMap, KeepsItsNameAsNarrowText) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  const std::string name = WideToAnsi(L"巡检底图");
  map->SetName(name.c_str());
  EXPECT_EQ(std::string(map->GetName()), name);
  // A null name is taken as empty text: the old name goes, and GetName still returns a string that
  // can be read.
  map->SetName(nullptr);
  EXPECT_STREQ(map->GetName(), "");
}

TEST(GeoMap, ReadsAndSetsTheCoordinateSystemTextOfItsTransformation) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<ITF_AnsiString> text = Make<ITF_AnsiString>(L"Gis_AnsiString", L"ITF_AnsiString");
  // A map that was given no coordinate system already answers with the WGS 84 text.
  ASSERT_EQ(map->GetCoordSys(text.get()), 1);
  EXPECT_STREQ(text->Get(), kWgs84CoordSysText);
  const std::string local = WideToAnsi(L"西安80 3度带");
  EXPECT_EQ(map->SetCoordSys(local.c_str()), 1);
  // Empty text is refused. The loop below still reads the local text, so the refusal left the
  // earlier setting alone.
  EXPECT_EQ(map->SetCoordSys(""), 0);
  EXPECT_EQ(map->SetAltCoordSys(7, "second"), 1);  // kept aside, never read back here
  // The first pass uses GetCoordSys, the second GetCoordSysEx; both must give the same text.
  for (int ex : {0, 1}) {
    // Emptied before each read so that the text left by the first pass cannot satisfy the second.
    text->Set("");
    ASSERT_EQ(ex ? map->GetCoordSysEx(3, text.get()) : map->GetCoordSys(text.get()), 1);
    EXPECT_EQ(std::string(text->Get()), local);
  }
}

TEST(GeoMap, ReadsScalesAndTheVisibleExtentOfItsTransformation) {
  Gis_ObjPtr<Gis_GeoMap> map(new Gis_GeoMap());
  Gis_ObjPtr<ITF_Display> display;
  // The display handed out is the one the map uses, so what is set on its transformation below is
  // seen by the map's own getters.
  map->GetDisplay(&display);
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  display->GetDisplayTrans(&trans);
  // Two different values, so that a getter reading the wrong scale would fail.
  const double scale = 5000, reference = 2500;
  trans->SetScale(&scale);
  trans->SetReferenceScale(&reference);
  double out = 0;
  ASSERT_EQ(map->GetScale(&out), 1);
  EXPECT_DOUBLE_EQ(out, 5000);
  ASSERT_EQ(map->GetReferenceScale(&out), 1);
  EXPECT_DOUBLE_EQ(out, 2500);
  Gis_EnvelopeRect ours{}, theirs{};
  ASSERT_EQ(map->GetVisibleExtent(&ours), 1);
  trans->GetVisibleExtent(&theirs);
  EXPECT_DOUBLE_EQ(ours.left, theirs.left);
  EXPECT_DOUBLE_EQ(ours.top, theirs.top);
  EXPECT_DOUBLE_EQ(ours.right, theirs.right);
  EXPECT_DOUBLE_EQ(ours.bottom, theirs.bottom);
}

TEST_F(MapTest, ADisplayIsReplacedOnlyByAnotherAndKeepsTheAttachment) {
  AttachMap();
  // Taken after attaching, so it includes the map's own reference, the one that must be gone at
  // the end.
  const uint32_t held = m_screen.display->GetRefCount();
  // Setting the display already in use answers 0, unlike the real replacement below, which answers
  // 1.
  EXPECT_EQ(m_map->SetDisplay(m_screen.display), 0);  // the one in use
  Gis_ObjPtr<ITF_Display> other = Make<ITF_Display>(L"Gis_ScreenDisplay", L"ITF_Display");
  EXPECT_EQ(m_map->SetDisplayPtr(other.get()), 1);
  Gis_ObjPtr<ITF_Display> now;
  m_map->GetDisplay(&now);
  EXPECT_EQ(now.get(), other.get());
  // The attachment belongs to the view and not to the display, so it carries over without another
  // Attach.
  EXPECT_EQ(m_map->IsAttached(), 1);
  EXPECT_EQ(m_screen.display->GetRefCount(), held - 1);  // the map let go of the old one
}

}  // namespace
