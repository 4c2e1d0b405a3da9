#pragma once
// What the vertex-editing tests share: a collection project with an area
// layer 面 (area and perimeter fields) and a line layer 线 (a length
// field), shown 240 map units across; features made there from device
// points, taps and drags of the vertex-edit tool, the stored parts read
// back, the project's ledger and backup databases read with the sqlite3
// tool.

#include <QTest>

#include "engine_binding/engine_out.h"
#include "geometry/geometry_points.h"
#include "itf_arrays.h"
#include "itf_paths.h"
#include "itf_polys.h"
#include "resources/resource_ids.h"
#include "view_fixture.h"

namespace view_test {

inline constexpr const wchar_t* kAreaLayer = L"面";
inline constexpr const wchar_t* kLineLayer = L"线";
// The sub-mode commands, sub-mode 1 first.
inline constexpr UINT kVertexCommands[] = {ID_VERTEX_MOVE_FEATURE, ID_VERTEX_DELETE_FEATURE,
                                           ID_VERTEX_INSERT,       ID_VERTEX_EXTEND,
                                           ID_VERTEX_MOVE,         ID_VERTEX_DELETE};

using Parts = std::vector<std::vector<Gis_PointXYZ>>;

class VertexEditTest : public ViewTest {
 protected:
  // The project opened, `edit` the edit layer, the map 240 units across.
  void StartEditing(const wchar_t* edit, QSize screen = QSize(480, 640)) {
    StartView(screen);
    using workspace_test::Field;
    using workspace_test::Item;
    OpenProjectWith(1, {Item(kAreaLayer, 4, {Field(L"面积", L"面积型"), Field(L"周长", L"长度型")}),
                        Item(kLineLayer, 3, {Field(L"长度", L"长度型")})});
    ASSERT_TRUE(Workspace().SetEditLayerByName(edit));
    SetFix(1);
    ShowHalfUnitPixels();
    ClearMessageBoxScript();
  }
  // Every device pixel half a map unit wide and high, about a whole map
  // point near the fix: map points of device points are then exact, and
  // taps as far from two vertices are exactly as far.
  void ShowHalfUnitPixels() {
    RECT device{};
    ASSERT_TRUE(view->GetScreenDisplay()->GetDeviceFrame(&device));
    const double halfWidth = (device.right - device.left) * 0.25;
    const double halfHeight = (device.bottom - device.top) * 0.25;
    const Gis_PointXYZ fix = FixPosition();
    const double x = std::round(fix.x), y = std::round(fix.y);
    const Gis_EnvelopeRect extent{x - halfWidth, y + halfHeight, x + halfWidth, y - halfHeight};
    view->GetDisplayTrans()->SetVisibleExtent(&extent);
    view->Refresh();
  }
  // Ends the program of the last start and removes its project, for a
  // table's next case.
  void Stop() {
    const fs::path project = ProjectFolder();
    Workspace().CloseProject();
    fs::remove_all(project);
    app.reset();
    CGlobalData::DestroyInstance();
  }
  // The map point shown at device point `at`.
  Gis_PointXYZ P(QPoint at, double z = 0) {
    Gis_PointXYZ point = MapAt(at.x(), at.y());
    point.z = z;
    return point;
  }
  // One part through the device points, each of height `z`.
  std::vector<Gis_PointXYZ> Part(const std::vector<QPoint>& points, double z = 0) {
    std::vector<Gis_PointXYZ> part;
    for (const QPoint& at : points) part.push_back(P(at, z));
    return part;
  }
  // A stored feature of `layer` (area parts closed on their first point);
  // its id.
  uint32_t AddShape(const wchar_t* layer, const Parts& parts) {
    using workspace_test::NewObject;
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(layer, agent));
    if (!agent) return 0;
    const auto feature =
        TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->CreateFeature(out); });
    if (std::wstring(layer) == kAreaLayer) {
      auto polygon = NewObject<ITF_Polygon>(L"Gis_Polygon", L"ITF_Polygon");
      for (const auto& part : parts) {
        auto ring = NewObject<ITF_Ring>(L"Gis_Ring", L"ITF_Ring");
        for (const Gis_PointXYZ& at : part) ring->AddPoint(&at, 0);
        ring->AddPoint(&part.front(), 0);
        polygon->AddRing(ring.get());
      }
      feature->SetGeometry(polygon.get());
    } else {
      auto line = NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
      for (const auto& part : parts) {
        auto path = NewObject<ITF_Path>(L"Gis_Path", L"ITF_Path");
        for (const Gis_PointXYZ& at : part) path->AddPoint(&at, 0);
        line->AddPart(path.get());
      }
      feature->SetGeometry(line.get());
    }
    EXPECT_EQ(feature->Store(), 1);
    view->Refresh();
    return feature->GetId();
  }
  Gis_ObjPtr<ITF_VectorFeature> Feature(const wchar_t* layer, uint32_t id) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(layer, agent));
    if (!agent) return nullptr;
    return TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(int(id), out); });
  }
  // The parts as stored, a ring's closing vertex left out.
  Parts Stored(const wchar_t* layer, uint32_t id) {
    Parts parts;
    const auto feature = Feature(layer, id);
    if (!feature) return parts;
    const auto geometry =
        TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
    if (auto polygon = Query<ITF_Polygon>(geometry.get(), L"ITF_Polygon")) {
      for (uint32_t r = 0; r < polygon->GetRingCount(); ++r) {
        const auto ring = TakeOut<ITF_Ring>([&](ITF_Ring** out) { polygon->GetRing(out, r); });
        parts.push_back(Vertices(ring.get()));
        parts.back().pop_back();
      }
    } else if (auto line = Query<ITF_Polyline>(geometry.get(), L"ITF_Polyline")) {
      for (uint32_t p = 0; p < line->GetPartCount(); ++p) {
        const auto path = TakeOut<ITF_Path>([&](ITF_Path** out) { line->GetPart(out, p); });
        parts.push_back(Vertices(path.get()));
      }
    }
    return parts;
  }

  void Tap(QPoint at) {
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  }
  // The stylus pressed at `from`, moved to `to` and lifted there.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  }
  std::vector<std::wstring> Messages() {
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  int SelectionCount(const wchar_t* layer) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(layer, agent));
    const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetSelectedIds(out); });
    return ids ? int(ids->GetCount()) : 0;
  }

  fs::path ProjectFolder() {
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    return fs::path(projects.toWString()) / "P1";
  }
  fs::path LedgerFile() { return ProjectFolder() / "P1-Ledger.db"; }
  fs::path BackupFile() { return ProjectFolder() / "P1.bak"; }
  std::string Sql(const fs::path& file, const std::string& sql) {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram({"sqlite3", file.string(), sql});
    EXPECT_EQ(run.status, 0) << sql << ": " << run.errors;
    return run.output;
  }
  // What the upload queue keeps: feature id, ledger row id and operation,
  // one line a record.
  std::string Queued() {
    if (!fs::exists(BackupFile())) return "";
    return Sql(BackupFile(), "select geoid, ledgerid, distype from BACKUP_GATHER order by rowid;");
  }

 private:
  template <class T>
  static Gis_ObjPtr<T> Query(ITF_Geometry* geometry, const wchar_t* name) {
    Gis_ObjPtr<T> out;
    if (geometry) out.QueryFrom(geometry, name);
    return out;
  }
  template <class Shape>
  static std::vector<Gis_PointXYZ> Vertices(Shape* shape) {
    std::vector<Gis_PointXYZ> vertices;
    Gis_PointXYZ at{};
    for (uint32_t i = 0; shape && i < shape->GetPointCount(); ++i)
      if (shape->GetPointCoords(i, &at)) vertices.push_back(at);
    return vertices;
  }
};

inline bool SamePoint(const Gis_PointXYZ& a, const Gis_PointXYZ& b) {
  return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6;
}

inline ::testing::AssertionResult SameParts(const Parts& actual, const Parts& expected) {
  bool same = actual.size() == expected.size();
  for (size_t p = 0; same && p < actual.size(); ++p) {
    same = actual[p].size() == expected[p].size();
    for (size_t i = 0; same && i < actual[p].size(); ++i)
      same = SamePoint(actual[p][i], expected[p][i]);
  }
  if (same) return ::testing::AssertionSuccess();
  auto print = [](const Parts& parts) {
    std::string text;
    for (const auto& part : parts) {
      text += "[";
      for (const auto& at : part)
        text += "(" + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                std::to_string(at.z) + ")";
      text += "]";
    }
    return text;
  };
  return ::testing::AssertionFailure() << print(actual) << " != " << print(expected);
}

}  // namespace view_test
