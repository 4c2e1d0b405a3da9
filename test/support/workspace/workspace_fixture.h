#pragma once
// What the workspace tests share: a temporary program folder with its data
// root and the real engine library, an engine map and a workspace manager
// over both, plus the layer files and project texts the tests start from.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "geodesy/coord_transform.h"
#include "itf_fields.h"
#include "itf_points.h"
#include "itf_vector_feature.h"
#include "settings/global_data.h"
#include "settings_test_files.h"
#include "workspace/workspace_mgr.h"

namespace workspace_test {

using namespace settings_test;
using namespace korvath_map;
using Layer = CWorkspaceMgr::Layer;

// WGS 84 with Gauss-Krueger at 117 degrees east, and two parameter sets.
inline const wchar_t* const kGauss117 =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
    L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
// Beijing 1954 on the same projection: there the parameters matter.
inline const wchar_t* const kBeijing117 =
    L"GCS_Beijing_1954,D_Beijing_1954,Krasovsky_1940,6378245.0,298.3,0.0,Degree,"
    L"0.017453292519943295,Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
inline const wchar_t* const kNoShift = L"0,0,0,0,0,0,0,1,0,0,0,0,";
inline const wchar_t* const kShifted = L"0,120.5,-40.25,60,0,0,0,1.000002,0,0,0,0,";

inline ProjectCoordSys Gauss117(int coordType = 0) { return {kGauss117, kNoShift, coordType}; }

inline FieldDef Field(const wchar_t* name, const wchar_t* type, const wchar_t* value = L"") {
  return {name, type, value, L""};
}

// A vector layer entry: geometry 1 point, 3 line. The engine makes no
// layer without fields.
inline LayerItem Item(const wchar_t* name, int geometry = 1,
                      std::vector<FieldDef> fields = {Field(L"备注", L"字符型")}) {
  LayerItem item;
  item.name = name;
  item.fields = std::move(fields);
  item.LayerType = geometry;
  item.LayerVisible = 1;
  item.LayerVector = 1;
  return item;
}

inline LayerItem BaseItem(const wchar_t* name) {
  LayerItem item = Item(name);
  item.IsBaseMap = 1;
  return item;
}

inline std::string Utf8(const Geo_string& text) { return Geo_ToUTF8(text); }

inline Geo_string PathText(const fs::path& path) { return Geo_string(path.wstring().c_str()); }

template <class T>
Gis_ObjPtr<T> NewObject(const wchar_t* className, const wchar_t* name) {
  Gis_ObjPtr<ITF_Obj> object;
  CreateEngineObject(className, object);
  Gis_ObjPtr<T> out;
  out.QueryFrom(object.get(), name);
  return out;
}

// The feature's value `index` as the engine prints it; empty without one.
inline std::string FieldText(ITF_VectorFeature* feature, uint32_t index) {
  const auto value =
      TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(index, out); });
  std::string text;
  if (value) value->ToString(text);
  return text;
}

// A new point feature at `at`, stored through the agent: its id, 0 when
// the layer refused it.
inline uint32_t StorePoint(ITF_VectorLayerAgent* agent, const Gis_PointXYZ& at) {
  ITF_VectorFeature* raw = nullptr;
  if (agent->CreateFeature(&raw) != 1) return 0;
  Gis_ObjPtr<ITF_VectorFeature> feature;
  feature.Adopt(raw);
  auto point = NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
  point->SetCoords(&at);
  feature->SetGeometry(point.get());
  return feature->Store() == 1 ? feature->GetId() : 0;
}

// A point layer file at `path` (without extension), in metres, holding a
// point at each given position.
inline void MakePointLayerFile(const Geo_string& path, const std::vector<Gis_PointXYZ>& points) {
  auto columns = NewObject<ITF_ColumnInfo>(L"Gis_ColumnInfo", L"ITF_ColumnInfo");
  auto fields = NewObject<ITF_Fields>(L"Gis_Fields", L"ITF_Fields");
  ASSERT_TRUE(columns && fields);
  fields->AddField(L"名称", kFieldText, 0, 0, L"");
  columns->SetMeasureCode(kUnitsMetre);
  columns->SetGeometryKind(kGeometryPoint);
  Gis_ObjPtr<ITF_Layer> layer;
  ASSERT_TRUE(EngineCreateKelLayer(path.c_str(), layer, Gis_ObjPtr<ITF_Obj>(columns.get()),
                                   Gis_ObjPtr<ITF_Obj>(fields.get()), kGauss117, kNoShift, 0));
  auto agent = NewObject<ITF_VectorLayerAgent>(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent");
  ASSERT_TRUE(agent && agent->Attach(layer.get()));
  for (const Gis_PointXYZ& at : points) ASSERT_NE(StorePoint(agent.get(), at), 0u);
}

// Public, so that the tables of cases reach the helpers.
class WorkspaceTest : public TempFolderTest {
 public:
  void SetUp() override {
    ASSERT_NE(EngineBinding::Slot(0), nullptr) << "the engine library did not load";
    fs::create_directories(projects);
    fs::create_directories(mapFolder);
    Reopen();
  }
  void TearDown() override {
    manager.reset();
    map = nullptr;
    CGlobalData::DestroyInstance();
  }

  // A fresh manager over a fresh map, as the map view makes it; its display
  // gets a handheld's frame so that fitting an extent means something.
  void Reopen() {
    manager.reset();
    map = NewObject<ITF_Map>(L"Gis_GeoMap", L"ITF_Map");
    ASSERT_TRUE(map);
    manager = std::make_unique<CWorkspaceMgr>(map, 0, PathText(projects), 0, PathText(mapFolder),
                                              PathText(projects));
    const RECT frame{0, 0, 480, 640};
    Trans()->SetDeviceFrame(&frame);
  }

  Gis_ObjPtr<ITF_DisplayTrans> Trans() const { return manager->GetDisplayTrans(); }

  // A vector layer in the base-map folder, in metres, holding a point at
  // each given position.
  void MakeBaseMapLayer(const wchar_t* name, const std::vector<Gis_PointXYZ>& points) {
    MakePointLayerFile(PathText(mapFolder) + L"/" + name, points);
  }

  bool Create(const Geo_string& name, const std::vector<LayerItem>& definitions,
              const std::vector<LayerItem>& layers = {}, int coordType = 0) {
    errors.clear();
    ProjectCoordSys coordSys = Gauss117(coordType);
    coordSys.spatialValue = spatialValue;
    return manager->CreateProject(name, coordSys, definitions, layers, errors);
  }
  bool Open(const Geo_string& name) {
    errors.clear();
    return manager->OpenProject(name, errors);
  }

  fs::path ProjectFile(const std::string& name = "P1") const {
    return projects / name / (name + ".xml");
  }
  // What xmllint prints for the XPath expression on the project file.
  std::string XPath(const std::string& expression, const std::string& name = "P1") const {
    const ombrix_test::ProgramRun run =
        RunProgram({"xmllint", "--xpath", expression, ProjectFile(name).string()});
    std::string out = run.output + run.errors;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Binds `settings` to P1's file, as loading it does.
  void BindSettings(CProjectSetting& settings) const {
    std::vector<LayerItem> work, base;
    double x, y, scale;
    int type;
    Geo_string spatialValue, refPara;
    ASSERT_TRUE(settings.Load(PathText(projects), L"P1", work, base, x, y, type, scale,
                              spatialValue, refPara));
  }
  // Removes the element `tag` from the project file (no text), or sets the
  // text of gps_projection's `tag`.
  void EditProjectFile(const std::string& tag, const char* text = nullptr) const {
    std::vector<std::string> argv = {
        "/usr/bin/python3",
        std::string(OMBRIX_SOURCE_DIR) + "/test/support/project_xml/project_xml_edit.py",
        ProjectFile().string(), tag};
    if (text) argv.push_back(text);
    const ombrix_test::ProgramRun run = RunProgram(argv);
    ASSERT_EQ(run.status, 0) << run.errors;
  }
  // The LayerName attributes of a list of the project file, in file order.
  std::string LayerNames(const std::string& list) const {
    std::string names;
    for (int i = 1;; ++i) {
      const std::string name = XPath("string(/proj_setting/" + list + "/item[" + std::to_string(i) +
                                     "]/name/@LayerName)");
      if (name.empty()) return names;
      names += (names.empty() ? "" : ",") + name;
    }
  }
  std::string LayerAttribute(const std::string& layer, const std::string& attribute) const {
    return XPath("string(//item/name[@LayerName='" + layer + "']/@" + attribute + ")");
  }

  const fs::path dataRoot = folder / "VMapData";
  const fs::path projects = dataRoot / "Project";
  const fs::path mapFolder = dataRoot / "Map";
  Geo_string spatialValue = kGauss117;  // of the projects Create makes
  Gis_ObjPtr<ITF_Map> map;
  std::unique_ptr<CWorkspaceMgr> manager;
  std::vector<Geo_string> errors;
};

}  // namespace workspace_test
