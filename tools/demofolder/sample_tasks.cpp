/*
 * Makes four small projects in the task folder through the workspace manager, then adds to what
 * each closed project has left on disk. MakeTask creates the layers, stores the task's poles and
 * closes the project; after that it writes the task type into the settings file and, for repair
 * work, a defect table beside it. Poles are passed around as positions in sample_scene::Poles(),
 * which PoleNumber turns into the digits of their numbers. The engine must be loaded before Make
 * is called.
 */
#include "sample_tasks.h"

#include <cstdint>

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "geo_path.h"
#include "itf_points.h"
#include "itf_vector_feature.h"
#include "sample_folder.h"
#include "sample_scene.h"
#include "settings/task_type.h"
#include "settings/xml_file.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_exception.h"
#include "stores/sql_identifier.h"
#include "workspace/workspace_mgr.h"

namespace sample_tasks {

namespace {

using namespace korvath_map;

// The defect each pole of the repair task waits to have repaired, as the
// defect form joins its eight levels.
const char kDefect[] = "线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*";
const char kNotRepaired[] = "未处理";

// The poles as a server's pole layer holds them: the line first, the
// number fifth, as the pole labels of inspection work read them.
LayerItem PoleLayer() {
  LayerItem item;
  item.name = kPoleLayer;
  item.LayerType = FeatureKindPoint;
  using enum FieldType;
  // AddPoles writes its values by position, so these five fields and its value array have to keep
  // the same order.
  item.fields = {FieldOfType(L"线路", Text), FieldOfType(L"材质", Text, L"水泥", L"水泥,钢管,木杆"),
                 FieldOfType(L"高度", Float, L"12"), FieldOfType(L"照片", Photo),
                 FieldOfType(L"杆号", Text)};
  item.LayerVisible = 1;
  item.LayerVector = 1;
  return item;
}

// The poles, then the sample's roads and parcels: each layer made goes on
// top, so a task lists its parcels first.
std::vector<LayerItem> TaskLayers() {
  std::vector<LayerItem> layers = {PoleLayer()};
  // A work layer bearing the pole layer's name is left out, so that the name stands for one layer
  // when AddPoles looks it up.
  for (const LayerItem& item : sample_folder::WorkLayerDefinitions())
    if (item.name != Geo_string(kPoleLayer)) layers.push_back(item);
  return layers;
}

// Each entry of `poles` must be a valid position in sample_scene::Poles(). An empty list stores
// nothing and still succeeds.
bool AddPoles(CWorkspaceMgr& workspace, const std::vector<int>& poles) {
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.AttachLayerByName(kPoleLayer, agent)) return false;
  for (const int index : poles) {
    const sample_scene::Pole& pole = sample_scene::Poles()[std::size_t(index)];
    const sample_scene::LonLat at = sample_scene::ToLonLat(pole.at);
    Gis_PointXYZ point{};
    Gis_ObjPtr<ITF_Point> geometry;
    CreateEngineObjectAs(L"Gis_Point", L"ITF_Point", geometry);
    const auto feature =
        TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->CreateFeature(out); });
    // Task projects are on the Gauss-Krueger plane, so the degrees must be converted before they
    // become coordinates. A failed conversion returns before this pole is stored.
    if (!geometry || !feature ||
        !workspace.GeoToPlane(at.lon, at.lat, 0, point.x, point.y, point.z))
      return false;
    geometry->SetCoords(&point);
    feature->SetGeometry(geometry.get());
    const Geo_string values[] = {kLineName, pole.material.c_str(), Geo_string(pole.height, 1), L"",
                                 PoleNumber(index).c_str()};
    for (std::size_t i = 0; i < std::size(values); ++i)
      if (!values[i].empty() &&
          !feature->SetValueText(std::uint32_t(i), values[i].toMultiByte().c_str()))
        return false;
    if (feature->Store() != 1) return false;
  }
  return true;
}

// The defect table a repair task brings, one defect waiting on each pole.
bool AddRepairDefects(const Geo_string& folder) {
  try {
    CppSQLite3DB database;
    database.open(Geo_JoinPath(folder, Geo_string(kRepairName) + L"-Fault.db"));
    // A table name cannot be a bound parameter, so it is quoted into the statement text; the
    // inserted values are bound.
    const std::string table = QuoteSqlIdentifier(kPoleLayer);
    database.execDML("create table " + table +
                     "(faultID INTEGER PRIMARY KEY AUTOINCREMENT,featureID int,faultInfo text,"
                     "repairResult text,picture_name text)");
    // featureID counts from 1 in the order of RepairPoles, the order in which AddPoles stored
    // them: 1, 2 and 3 stand for poles 103, 106 and 109. Both have to keep walking the same list.
    for (std::size_t id = 1; id <= RepairPoles().size(); ++id)
      database.execDML("insert into " + table +
                           "(featureID,faultInfo,repairResult,picture_name) values(?,?,?,'')",
                       {std::int64_t(id), std::string(kDefect), std::string(kNotRepaired)});
    return true;
  } catch (const CppSQLite3Exception&) {
    return false;
  }
}

// The task type goes into the settings file as the server writes it.
bool WriteTaskType(const Geo_string& settings, TaskType taskType) {
  // The settings file must already hold proj_setting with a gps_projection child. Neither is
  // created here, and a missing one returns false before anything is saved.
  XmlFile file;
  TiXmlElement* root = file.Load(settings) ? file.Root("proj_setting") : nullptr;
  TiXmlElement* projection = root ? root->FirstChildElement("gps_projection") : nullptr;
  return projection && WriteXmlChild(projection, "task_type", Geo_string(taskType)) &&
         file.Save(settings, 0644);
}

// `poles` holds positions in the scene's list, not pole numbers: 2 means N103.
struct Task {
  const wchar_t* name;
  TaskType taskType;
  std::vector<int> poles;
};

bool MakeTask(const Geo_string& folder, const Task& task, std::string& error) {
  Gis_ObjPtr<ITF_Map> map;
  CreateEngineObjectAs(L"Gis_GeoMap", L"ITF_Map", map);
  if (!map) {
    error = "the map engine is not loaded";
    return false;
  }
  CWorkspaceMgr workspace(map, 0, folder, 0, Geo_string(), folder);
  std::vector<Geo_string> errors;
  const Geo_string name = task.name;
  // CloseProject ends the chain, so the settings file and the defect table are written only once
  // the project is closed.
  const bool made =
      workspace.CreateProject(name, {sample_folder::kGauss117, sample_folder::kNoShift, 0},
                              TaskLayers(), {}, errors) &&
      errors.empty() && workspace.SetEditLayerByName(kPoleLayer) &&
      AddPoles(workspace, task.poles) && workspace.CloseProject();
  // A project has its own folder, named like its settings file: task T has T/T.xml.
  const Geo_string project = Geo_JoinPath(folder, name);
  if (!made || !WriteTaskType(Geo_JoinPath(project, name + L".xml"), task.taskType) ||
      // The defects a repair task lists.
      (TaskTypeRowOf(task.taskType).defects == DefectWork::Repair && !AddRepairDefects(project))) {
    error = "cannot make the task " + Geo_ToUTF8(name);
    return false;
  }
  return true;
}

}  // namespace

const std::vector<int>& RepairPoles() {
  static const std::vector<int> poles = {2, 5, 8};
  return poles;
}

std::wstring PoleNumber(int pole) {
  const std::wstring& number = sample_scene::Poles()[std::size_t(pole)].number;
  // Drops what stands before the first digit, so N103 becomes 103. A number without a digit would
  // make substr throw.
  return number.substr(number.find_first_of(L"0123456789"));
}

bool Make(const std::string& folder, std::string& error) {
  // The inspection task gets all eleven positions, 0 to 10, while the collection and meter tasks
  // start with an empty pole layer. The loop below stops at the first task that fails.
  std::vector<int> everyPole(sample_scene::Poles().size());
  for (std::size_t i = 0; i < everyPole.size(); ++i) everyPole[i] = int(i);
  const Geo_string tasks = Geo_PathFromNative(folder);
  const Task made[] = {{kCollectionName, kCollectionTask, {}},
                       {kInspectionName, kInspectionTask, everyPole},
                       {kRepairName, kRepairTask, RepairPoles()},
                       {kMeterName, kMeterTask, {}}};
  for (const Task& task : made)
    if (!MakeTask(tasks, task, error)) return false;
  return true;
}

}  // namespace sample_tasks
