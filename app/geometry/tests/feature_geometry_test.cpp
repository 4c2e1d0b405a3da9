// The free functions between point lists, geometries and features, on the
// real engine library in a project of point, line and area layers made by
// the workspace manager: building geometries and new features, measuring
// them, filling their length, area and date fields, their centre and
// plane vertices, and the feature list's columns and rows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_binding/engine_out.h"
#include "geo_mercator.h"
#include "geometry/feature_fields.h"
#include "geometry/feature_geometry.h"
#include "geometry/feature_list.h"
#include "geometry/geometry_points.h"
#include "itf_polys.h"
#include "screen_mode.h"
#include "ui/list_ctrl_cl.h"
#include "workspace_fixture.h"

namespace {

using namespace workspace_test;
using Points = std::vector<Gis_PointXYZ>;

// The tests reach values by position in this list: 0 name, 1 perimeter, 2 area, 3 date. All three
// layers get the same four, so the line and point layers also have an area field that must stay
// zero.
const std::vector<FieldDef> kAreaFields = {Field(L"名称", L"字符型"), Field(L"周长", L"长度型"),
                                           Field(L"面积", L"面积型"), Field(L"日期", L"日期型")};

// Each test gets a project P1 with one point, one line and one area layer, which start without
// features. A test that needs stored features must call Store itself.
class FeatureGeometry : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on a project
    // that was not created.
    ASSERT_TRUE(Create(L"P1", {Item(L"点", 1, kAreaFields), Item(L"线", 3, kAreaFields),
                               Item(L"面", 4, kAreaFields)}));
  }
  // EXPECT is used because ASSERT needs a function returning void. For an unknown name the failure
  // is recorded and the layer comes back as FindLayer left it.
  Layer LayerNamed(const wchar_t* name) {
    Layer layer;
    EXPECT_TRUE(manager->FindLayer(name, layer));
    return layer;
  }
  // The feature exists only in memory until Store is called on it.
  Gis_ObjPtr<ITF_VectorFeature> NewFeature(const wchar_t* layer, const Points& points) {
    Gis_ObjPtr<ITF_VectorFeature> feature;
    EXPECT_TRUE(CreateVectorFeature(LayerNamed(layer).get(), points, feature));
    return feature;
  }
  // The feature must not be null. TakeOut turns the engine's out-parameter into an owning pointer.
  static Gis_ObjPtr<ITF_Geometry> GeometryOf(ITF_VectorFeature* feature) {
    return TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
  }
  static std::string Text(ITF_VectorFeature* feature, uint32_t index) {
    return workspace_test::FieldText(feature, index);
  }
};

// A right triangle with legs 30 and 40, whose envelope runs from 10 to 40 in x and from 20 to 60
// in y. The three heights differ, so a lost or swapped z shows up when vertices are read back.
const Gis_PointXYZ A{10, 20, 1}, B{40, 20, 2}, C{40, 60, 3};

TEST_F(FeatureGeometry, PointsBuildTheGeometryOfTheLayerKindOrNone) {
  // A point takes the first of the points given and ignores the rest. A polygon of three reads
  // back as four, because the ring is closed with its first point. Kind 5 stands for a kind
  // without a geometry.
  const struct {
    Points points;
    int kind;
    int32_t type;   // 0: no geometry
    Points stored;  // what GetGeometryPoints reads back
  } cases[] = {
      {{A, B}, FeatureKindPoint, kGeometryPoint, {A}},
      {{A, B}, FeatureKindLine, kGeometryPolyline, {A, B}},
      {{A}, FeatureKindLine, 0, {}},
      {{A, B, C}, FeatureKindPolygon, kGeometryPolygon, {A, B, C, A}},
      {{A, B}, FeatureKindPolygon, 0, {}},
      {{A, B, C}, FeatureKindMultiPoint, kGeometryMultiPoint, {A, B, C}},
      {{A, B, C}, 5, 0, {}},
      {{}, FeatureKindPoint, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << c.points.size());
    Gis_ObjPtr<ITF_Geometry> geometry;
    // The return value and the pointer must agree: true with a geometry, false with none.
    EXPECT_EQ(BuildGeometry(c.points, FeatureKind(c.kind), geometry), c.type != 0);
    ASSERT_EQ(bool(geometry), c.type != 0);
    if (!geometry) continue;
    EXPECT_EQ(geometry->GetGeometryType(), c.type);
    Points read;
    GetGeometryPoints(geometry.get(), read);
    // The sizes must match before the loop below indexes both lists.
    ASSERT_EQ(read.size(), c.stored.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].x, c.stored[i].x) << i;
      EXPECT_EQ(read[i].y, c.stored[i].y) << i;
      EXPECT_EQ(read[i].z, c.stored[i].z) << i;
    }
  }
}

TEST_F(FeatureGeometry, ANewFeatureTakesItsLayersKindAndIsNotStored) {
  Gis_ObjPtr<ITF_VectorFeature> feature;
  // The same three points go to each layer, so only the layer can decide the geometry type; the
  // point layer uses just A.
  for (const auto& [layer, type] :
       {std::pair{L"点", kGeometryPoint}, std::pair{L"线", kGeometryPolyline},
        std::pair{L"面", kGeometryPolygon}}) {
    ASSERT_TRUE(CreateVectorFeature(LayerNamed(layer).get(), {A, B, C}, feature));
    // A feature has the id 0 as long as it is not stored.
    EXPECT_EQ(feature->GetId(), 0u);
    EXPECT_EQ(GeometryOf(feature.get())->GetGeometryType(), type);
  }
  // Too few vertices for the kind, none, no layer: no feature.
  EXPECT_FALSE(CreateVectorFeature(LayerNamed(L"线").get(), {A}, feature));
  // The loop's last pass left an area feature in this pointer, so the check proves that a failed
  // call empties it.
  EXPECT_FALSE(feature);
  EXPECT_FALSE(CreateVectorFeature(LayerNamed(L"面").get(), {A, B}, feature));
  EXPECT_FALSE(CreateVectorFeature(LayerNamed(L"点").get(), {}, feature));
  EXPECT_FALSE(CreateVectorFeature(nullptr, {A}, feature));
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ASSERT_TRUE(manager->AttachLayerByName(L"面", agent));
  // One area feature was created above from this layer, yet the layer counts none: creating does
  // not add it.
  EXPECT_EQ(agent->GetFeatureCount(), 0);
}

// Plane metres (a project with transformation parameters), longitude and
// latitude (without), Mercator metres of the web base map.
TEST_F(FeatureGeometry, LinesAndPolygonsAreMeasuredInTheProjectsCoordinates) {
  // In the calls below the first flag selects Mercator metres; with it off, the second selects
  // plane metres when true and degrees when false.
  Gis_ObjPtr<ITF_Geometry> line, area, clockwise, point;
  ASSERT_TRUE(BuildGeometry({{0, 0, 0}, {3, 4, 0}, {3, 10, 0}}, FeatureKindLine, line));
  ASSERT_TRUE(
      BuildGeometry({{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}}, FeatureKindPolygon, clockwise));
  ASSERT_TRUE(
      BuildGeometry({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}}, FeatureKindPolygon, area));
  ASSERT_TRUE(BuildGeometry({{5, 5, 0}}, FeatureKindPoint, point));
  // Starting at -1 tells a measured 0 from an output that was never written.
  double length = -1, size = -1;
  EXPECT_EQ(GetGeometryMeasure(line.get(), false, true, length, size), kMeasuredLine);
  // The sides are 5 (a 3-4-5 triangle) and 6, which makes 11.
  EXPECT_DOUBLE_EQ(length, 11.0);
  EXPECT_EQ(size, 0.0);
  // Both rings are the same 3 by 2 rectangle, run in opposite directions. The perimeter 10
  // includes the closing side, and the area is 6 without a sign for either.
  for (const auto& ring : {area, clockwise}) {
    EXPECT_EQ(GetGeometryMeasure(ring.get(), false, true, length, size), kMeasuredArea);
    EXPECT_DOUBLE_EQ(length, 10.0);
    EXPECT_DOUBLE_EQ(size, 6.0);
  }
  EXPECT_EQ(GetGeometryMeasure(point.get(), false, true, length, size), kMeasuredOther);
  // The length was 10 after the rings, so a point resets it instead of leaving the old value.
  EXPECT_EQ(length, 0.0);
  EXPECT_EQ(GetGeometryMeasure(nullptr, false, true, length, size), kMeasuredNothing);

  // One hundredth of a degree north: metres per degree / 100, whatever the
  // longitude does at that latitude.
  Gis_ObjPtr<ITF_Geometry> degrees;
  ASSERT_TRUE(BuildGeometry({{117.0, 31.0, 0}, {117.0, 31.01, 0}}, FeatureKindLine, degrees));
  GetGeometryMeasure(degrees.get(), false, false, length, size);
  EXPECT_NEAR(length, 1113.2069507081911, 1e-6);
  // The same two places in Mercator metres.
  Points mercator = {{117.0, 31.0, 0}, {117.0, 31.01, 0}};
  for (Gis_PointXYZ& at : mercator) LonLatToMercator(at.x, at.y, at.x, at.y);
  Gis_ObjPtr<ITF_Geometry> projected;
  ASSERT_TRUE(BuildGeometry(mercator, FeatureKindLine, projected));
  double mercatorLength = 0;
  // Both flags are set here and Mercator wins. Taken as plane metres the line would be longer by 1
  // / cos(31°), about 1.17 times.
  GetGeometryMeasure(projected.get(), true, true, mercatorLength, size);
  EXPECT_NEAR(mercatorLength, length, 1e-3);

  // A polyline without vertices measures nothing.
  auto empty = NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
  Gis_ObjPtr<ITF_Geometry> bare;
  // The measuring function takes the general geometry interface, so the polyline is asked for it.
  bare.QueryFrom(empty.get(), L"ITF_Geometry");
  // The kind still comes back as a line; only the length, 1113.2 from the degrees case, drops to
  // 0.
  EXPECT_EQ(GetGeometryMeasure(bare.get(), false, true, length, size), kMeasuredLine);
  EXPECT_EQ(length, 0.0);
}

TEST_F(FeatureGeometry, MeasureFieldsTakeTheMeasuresUnlessAlreadyWithinTolerance) {
  const auto area = NewFeature(L"面", {A, B, C});
  // The stored 12.000004 differs from the first measure by 0.000003 and is kept. It differs from
  // the second, 12.00002, by 0.000016 and is replaced. The perimeter starts at 0, so it is written
  // at once.
  area->SetValueText(2, "12.000004");
  // The area comes before the length here, the reverse of GetGeometryMeasure's outputs.
  ASSERT_TRUE(FillMeasureFields(area.get(), kAreaFields, 12.000001, 140.5));
  EXPECT_EQ(Text(area.get(), 1), "140.500000");
  EXPECT_EQ(Text(area.get(), 2), "12.000004");
  ASSERT_TRUE(FillMeasureFields(area.get(), kAreaFields, 12.00002, 140.5));
  EXPECT_EQ(Text(area.get(), 2), "12.000020");

  // A line has no area; a point neither area nor length.
  const auto line = NewFeature(L"线", {A, B});
  // The 7 passed as area must be dropped for a line, while the 30 goes into the length field.
  ASSERT_TRUE(FillMeasureFields(line.get(), kAreaFields, 7, 30));
  EXPECT_EQ(Text(line.get(), 1), "30.000000");
  EXPECT_EQ(Text(line.get(), 2), "0.000000");
  const auto point = NewFeature(L"点", {A});
  ASSERT_TRUE(FillMeasureFields(point.get(), kAreaFields, 7, 30));
  EXPECT_EQ(Text(point.get(), 1), "0.000000");
}

TEST_F(FeatureGeometry, DateFieldsTakeTheCollectionTime) {
  const auto point = NewFeature(L"点", {A});
  // The collection time as the view writes it (its own test checks the form).
  ASSERT_TRUE(FillDateFields(point.get(), kAreaFields, L"2015-05-03/08:05:09"));
  EXPECT_EQ(Text(point.get(), 3), "2015-05-03/08:05:09");
  // Fields are chosen by their type, so the text field stays empty.
  EXPECT_EQ(Text(point.get(), 0), "");
}

// Values follow the definitions by position: definitions that do not
// match the feature's values, none, or no feature, fill nothing.
TEST_F(FeatureGeometry, NothingIsFilledWhenTheDefinitionsDoNotMatchTheValues) {
  const auto area = NewFeature(L"面", {A, B, C});
  // One definition too many and one too few: either would pair values with the wrong definitions.
  std::vector<FieldDef> longer = kAreaFields;
  longer.push_back(Field(L"多余", L"字符型"));
  const std::vector<FieldDef> shorter(kAreaFields.begin(), kAreaFields.end() - 1);
  for (const std::vector<FieldDef>& fields : {longer, shorter}) {
    EXPECT_FALSE(FillMeasureFields(area.get(), fields, 3, 12));
    EXPECT_FALSE(FillDateFields(area.get(), fields, L"2015-05-03/08:05:09"));
  }
  EXPECT_FALSE(FillMeasureFields(area.get(), {}, 3, 12));
  EXPECT_FALSE(FillMeasureFields(nullptr, kAreaFields, 3, 12));
  EXPECT_FALSE(FillDateFields(nullptr, kAreaFields, L"x"));
  // The refused calls must not have written anything first: the two measures still read as zero,
  // and name and date are empty.
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(Text(area.get(), i), i == 1 || i == 2 ? "0.000000" : "") << i;
}

TEST_F(FeatureGeometry, TheCentreIsThePointOrTheEnvelopesMiddle) {
  Gis_ObjPtr<ITF_Geometry> point, area;
  ASSERT_TRUE(BuildGeometry({{7, 8, 9}}, FeatureKindPoint, point));
  ASSERT_TRUE(BuildGeometry({A, B, C}, FeatureKindPolygon, area));
  double x = -1, y = -1;
  ASSERT_TRUE(GetGeometryCenter(point.get(), x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  ASSERT_TRUE(GetGeometryCenter(area.get(), x, y));
  // The middle of 10 to 40 is 25 and of 20 to 60 is 40. The triangle's centroid would be (30,
  // 33.3), so the two cannot be confused.
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 40);
  EXPECT_FALSE(GetGeometryCenter(nullptr, x, y));
  // On failure the outputs keep their values, here those of the area.
  EXPECT_EQ(x, 25);
}

// A Mercator project's vertices in the plane of its coordinate system: the
// workspace's own conversion of the longitude and latitude, to the
// millimetres the Mercator round trip keeps.
TEST_F(FeatureGeometry, MercatorVerticesTurnIntoTheProjectsPlane) {
  Gis_PointXYZ at{};
  LonLatToMercator(117.25, 31.5, at.x, at.y);
  Gis_ObjPtr<ITF_Geometry> point;
  ASSERT_TRUE(BuildGeometry({at}, FeatureKindPoint, point));
  Points plane;
  // The return value is the number of vertices, and it must be 1 before plane[0] is read.
  ASSERT_EQ(GetGeometryPointsPlane(point.get(), *manager, plane), 1);
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(manager->GeoToPlane(117.25, 31.5, 0, x, y, z));
  EXPECT_NEAR(plane[0].x, x, 0.005);
  EXPECT_NEAR(plane[0].y, y, 0.005);
  EXPECT_EQ(GetGeometryPointsPlane(nullptr, *manager, plane), 0);
  // The list still held the vertex from the first call, so this shows that a null geometry clears
  // it.
  EXPECT_TRUE(plane.empty());
}

// Column 0, the id column, is included, so the result has one entry more than there are fields.
std::vector<int> ColumnWidths(const CListCtrlCl& list) {
  std::vector<int> widths;
  for (int i = 0; i < list.GetColumnCount(); ++i) widths.push_back(list.columnWidth(i));
  return widths;
}

Gis_ObjPtr<ITF_Fields> FieldsNamed(int count) {
  auto fields = NewObject<ITF_Fields>(L"Gis_Fields", L"ITF_Fields");
  for (int i = 0; i < count; ++i)
    fields->AddField((L"字段" + std::to_wstring(i)).c_str(), kFieldText, 0, 0, L"");
  return fields;
}

TEST_F(FeatureGeometry, FieldColumnsShareTheListsWidthButKeepEightyPixels) {
  // The id column takes 60 pixels and the fields share the rest: (300 - 60) / 2 = 120. With five
  // fields 240 / 5 = 48 is below the minimum, so each gets 80 and the columns together exceed the
  // list. On the large screen 480 / 5 = 96 rises to 160 in the same way.
  const struct {
    int fields;
    int listWidth;
    bool hiRes;
    std::vector<int> widths;
  } cases[] = {
      {2, 300, false, {60, 120, 120}},
      {5, 300, false, {60, 80, 80, 80, 80, 80}},  // 48 each would not show
      {0, 300, false, {60}},
      // The large screen doubles the pixels, so "设备ID" stays whole.
      {2, 600, true, {120, 240, 240}},
      {5, 600, true, {120, 160, 160, 160, 160, 160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // The screen mode must be set before the columns are laid out, since the widths depend on it.
    SetAssumedScreenHiRes(c.hiRes);
    CListCtrlCl list;
    list.resize(c.listWidth, 200);
    SetupFieldColumns(FieldsNamed(c.fields).get(), list);
    EXPECT_EQ(ColumnWidths(list), c.widths);
    EXPECT_EQ(list.horizontalHeaderItem(0)->text(), QStringLiteral("设备ID"));
    if (c.fields) {
      // The id column shifts the fields by one, so field n - 1 has its header at index n.
      EXPECT_EQ(list.horizontalHeaderItem(c.fields)->text(),
                QString::fromStdWString(L"字段" + std::to_wstring(c.fields - 1)));
    }
  }
  // The mode is not part of the list, so it is put back before anything else is laid out.
  SetAssumedScreenHiRes(false);
  CListCtrlCl list;
  SetupFieldColumns(nullptr, list);
  EXPECT_EQ(list.GetColumnCount(), 1);
}

TEST_F(FeatureGeometry, FeatureRowsShowTheIdAndTheValuesAndSelectTheFirst) {
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ASSERT_TRUE(manager->AttachLayerByName(L"点", agent));
  const auto first = NewFeature(L"点", {A});
  // SetValueText takes multibyte text, so the wide string is converted first.
  first->SetValueText(0, Geo_string(L"东门").toMultiByte().c_str());
  // Storing comes before the ids are collected below, because an unstored feature only has id 0.
  ASSERT_TRUE(first->Store());
  const auto second = NewFeature(L"点", {B});
  ASSERT_TRUE(second->Store());
  auto ids = NewObject<ITF_IntArray>(L"Gis_IntArray", L"ITF_IntArray");
  // The ids are out of storing order and 999 belongs to no feature. Rows must follow the array,
  // and an unknown id keeps its row with empty values.
  for (int id : {int(second->GetId()), 999, int(first->GetId())}) ids->Add(id);
  CListCtrlCl list;
  const auto fields = TakeOut<ITF_Fields>([&](ITF_Fields** out) { agent->GetFields(out); });
  SetupFieldColumns(fields.get(), list);
  FillFeatureRows(agent.get(), ids.get(), list);
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(0, 0), std::to_wstring(second->GetId()));
  EXPECT_EQ(list.GetItemText(1, 0), L"999");
  EXPECT_EQ(list.GetItemText(1, 1), L"");
  EXPECT_EQ(list.GetItemText(2, 1), L"东门");
  // Column 2 is field 1, the perimeter, which nobody filled.
  EXPECT_EQ(list.GetItemText(2, 2), L"0.000000");
  EXPECT_EQ(list.GetSelectedRow(), 0);

  CListCtrlCl empty;
  FillFeatureRows(agent.get(), nullptr, empty);
  // Without ids there is no first row to select, so the selection is -1.
  EXPECT_EQ(empty.GetSelectedRow(), -1);
}

}  // namespace
