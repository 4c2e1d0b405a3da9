/*
 * Make runs its steps in one short-circuit chain: feature types and waypoints first, then a plane
 * and a longitude-latitude project, then the receiver scenarios and the tasks. MakeProject takes a
 * project from creation through base map, features and view to closing. Its ProjectWriter turns
 * scene offsets into project coordinates for the raster and the features alike. FeatureTypes is
 * the shared table behind the dictionary and the work layers, and its field order fixes the order
 * in which the writer stores values. The scenario functions work from scene offsets alone and need
 * no open project.
 */
#include "sample_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "base_map.h"
#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "geo_wgs84_text.h"
#include "itf_displaytrans.h"
#include "itf_paths.h"
#include "itf_points.h"
#include "itf_polys.h"
#include "itf_symbol.h"
#include "itf_vector_feature.h"
#include "sample_scene.h"
#include "sample_tasks.h"
#include "settings/config_file.h"
#include "settings/field_type.h"
#include "settings/global_data.h"
#include "stores/feature_type_db.h"
#include "workspace/navi_point_db.h"
#include "workspace/workspace_mgr.h"

namespace sample_folder {

namespace {

using namespace korvath_map;
using sample_scene::Offset;

// The feature types of the dictionary, which are also the work layers.
const wchar_t kPoleType[] = L"电杆";
const wchar_t kRoadType[] = L"道路";
const wchar_t kParcelType[] = L"地块";

// The projects, and the base map each loads.
const wchar_t kLonLatProject[] = L"示例工程";
const wchar_t kPlaneProject[] = L"示例平面工程";
const wchar_t kLonLatBaseMap[] = L"卫星影像";
const wchar_t kPlaneBaseMap[] = L"卫星影像平面";

// Layer colours (0x00BBGGRR), chosen to stand apart from the base map.
constexpr COLORREF kPoleColour = 0x0000D0;    // red
constexpr COLORREF kRoadColour = 0x00A5FF;    // orange
constexpr COLORREF kParcelColour = 0xA0E6F4;  // straw

// Every feature of the two projects carries this one collection time, so the stored values do not
// depend on when the tool runs.
const wchar_t kCollected[] = L"2026-11-20/09:30:00";

FeatureTypeRec TypeRecord(FeatureKind kind, std::vector<FieldDef> fields) {
  FeatureTypeRec record;
  record.LayerType = kind;
  record.fields = std::move(fields);
  return record;
}

// The table is built on the first call and shared by reference afterwards. A field's position here
// is its index in ProjectWriter::SetValues, so inserting or moving a field means changing the
// value list in AddPoles, AddRoads or AddParcels too. The materials and surfaces used in
// sample_scene all occur in the comma-separated lists given here.
const std::vector<std::pair<const wchar_t*, FeatureTypeRec>>& FeatureTypes() {
  using enum FieldType;
  static const std::vector<std::pair<const wchar_t*, FeatureTypeRec>> types = {
      {kPoleType,
       TypeRecord(FeatureKindPoint, {FieldOfType(L"编号", Text),
                                     FieldOfType(L"材质", Text, L"水泥", L"水泥,钢管,木杆"),
                                     FieldOfType(L"高度", Float, L"12"),
                                     FieldOfType(L"照片", Photo), FieldOfType(L"日期", Date)})},
      {kRoadType,
       TypeRecord(FeatureKindLine, {FieldOfType(L"名称", Text),
                                    FieldOfType(L"路面", Text, L"沥青", L"沥青,水泥,土路"),
                                    FieldOfType(L"宽度", Float, L"6"), FieldOfType(L"长度", Length),
                                    FieldOfType(L"日期", Date)})},
      {kParcelType,
       TypeRecord(FeatureKindPolygon, {FieldOfType(L"名称", Text), FieldOfType(L"作物", Text),
                                       FieldOfType(L"长度", Length), FieldOfType(L"面积", Area),
                                       FieldOfType(L"日期", Date)})},
  };
  return types;
}

template <class T>
Gis_ObjPtr<T> NewEngineObject(const wchar_t* className, const wchar_t* name) {
  // The pointer starts empty and stays so if nothing is created, which is why callers test the
  // result before using it.
  Gis_ObjPtr<T> object;
  CreateEngineObjectAs(className, name, object);
  return object;
}

// One project being filled: its manager and how scene offsets become its
// coordinates.
class ProjectWriter {
 public:
  ProjectWriter(CWorkspaceMgr& workspace, bool plane) : m_workspace(workspace), m_plane(plane) {}

  // Starts from WGS 84 degrees, longitude as x and latitude as y; in a plane project the workspace
  // replaces them with plane metres. The conversion is the workspace's, so At is called only after
  // CreateProject has given it the coordinate system.
  Gis_PointXYZ At(Offset offset) const {
    const sample_scene::LonLat at = sample_scene::ToLonLat(offset);
    Gis_PointXYZ point{at.lon, at.lat, 0};
    if (m_plane) m_workspace.GeoToPlane(at.lon, at.lat, 0, point.x, point.y, point.z);
    return point;
  }

  bool AddPoles() {
    return ForEachFeature(kPoleType, kPoleColour, sample_scene::Poles(),
                          [this](const sample_scene::Pole& pole, ITF_VectorFeature& feature) {
                            auto point = NewEngineObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
                            if (!point) return false;
                            const Gis_PointXYZ at = At(pole.at);
                            point->SetCoords(&at);
                            feature.SetGeometry(point.get());
                            // The empty fourth value stands at the photo field: SetValues leaves
                            // that field unset, and the date still lands on index 4.
                            return SetValues(feature,
                                             {pole.number, pole.material,
                                              Geo_string(pole.height, 1).c_str(), L"", kCollected});
                          });
  }

  bool AddRoads() {
    return ForEachFeature(
        kRoadType, kRoadColour, sample_scene::Roads(),
        [this](const sample_scene::Road& road, ITF_VectorFeature& feature) {
          auto line = NewEngineObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
          auto path = NewEngineObject<ITF_Path>(L"Gis_Path", L"ITF_Path");
          if (!line || !path) return false;
          for (const Offset& corner : road.path) {
            const Gis_PointXYZ at = At(corner);
            path->AddPoint(&at, 0);
          }
          line->AddPart(path.get());
          feature.SetGeometry(line.get());
          // The length is measured on the scene's metres, not on the converted corners, so both
          // projects store the same figure even though one has its coordinates in degrees.
          return SetValues(feature, {road.name, road.surface, Geo_string(road.width, 1).c_str(),
                                     Metres(sample_scene::PathLength(road.path)), kCollected});
        });
  }

  bool AddParcels() {
    return ForEachFeature(
        kParcelType, kParcelColour, sample_scene::Parcels(),
        [this](const sample_scene::Parcel& parcel, ITF_VectorFeature& feature) {
          auto polygon = NewEngineObject<ITF_Polygon>(L"Gis_Polygon", L"ITF_Polygon");
          auto ring = NewEngineObject<ITF_Ring>(L"Gis_Ring", L"ITF_Ring");
          if (!polygon || !ring) return false;
          // The scene's rings are open. Repeating the first corner closes the geometry and makes
          // PathLength count the last side: the first parcel gives 170 + 180 + 162.79 + 210.24 =
          // 723.03 metres, where the open ring would stop at 512.79. RingArea closes the ring
          // itself and is given the open one.
          std::vector<Offset> closed = parcel.ring;
          closed.push_back(parcel.ring.front());
          for (const Offset& corner : closed) {
            const Gis_PointXYZ at = At(corner);
            ring->AddPoint(&at, 0);
          }
          polygon->AddRing(ring.get());
          feature.SetGeometry(polygon.get());
          return SetValues(feature,
                           {parcel.name, parcel.crop, Metres(sample_scene::PathLength(closed)),
                            Metres(sample_scene::RingArea(parcel.ring)), kCollected});
        });
  }

 private:
  static Geo_string Metres(double value) { return Geo_string(value, 6); }

  // Value i goes to field i. An empty value is skipped but still takes up its index. The first
  // refused value ends the call, and ForEachFeature then drops the feature without storing it.
  static bool SetValues(ITF_VectorFeature& feature, const std::vector<Geo_string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!values[i].empty() && !feature.SetValueText(uint32_t(i), values[i].toMultiByte().c_str()))
        return false;
    return true;
  }

  // The path shared by the three Add methods: attach the layer, colour it, then create, fill and
  // store one feature per item. The layer is looked up by name, so it must be one that
  // WorkLayerDefinitions gave the open project. The first failure ends the loop, and nothing here
  // removes the features stored before it.
  template <class Item, class Fill>
  bool ForEachFeature(const wchar_t* layer, COLORREF colour, const std::vector<Item>& items,
                      Fill fill) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    if (!m_workspace.AttachLayerByName(layer, agent)) return false;
    // The layer's present symbol is fetched, recoloured and set back, so the colour is the only
    // property changed here.
    const auto symbol = TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { agent->GetLayerSymbol(out); });
    if (!symbol || !symbol->SetColor(colour) || !agent->SetLayerSymbol(symbol.get())) return false;
    for (const Item& item : items) {
      const auto feature =
          TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->CreateFeature(out); });
      // The fill comes before Store, so the record is written with its geometry and values in
      // place. Any result of Store other than 1 counts as a failure.
      if (!feature || !fill(item, *feature.get()) || feature->Store() != 1) return false;
    }
    return true;
  }

  CWorkspaceMgr& m_workspace;
  bool m_plane;
};

// The sample's types join the dictionary and become the ones a new
// project offers first.
bool AddFeatureTypes(CGlobalData& global, std::string& error) {
  CFeatureTypeDB dictionary;
  // Names are gathered in the order of FeatureTypes and written once every type has been added; a
  // type that is refused ends the function before the name list is touched.
  std::vector<Geo_string> names;
  for (const auto& [name, record] : FeatureTypes()) {
    if (dictionary.AddFeatureType(name, record) != CFeatureTypeDB::kDone) {
      error = "cannot add the feature types to the dictionary";
      return false;
    }
    names.push_back(name);
  }
  return global.WriteFeatureNames(names);
}

// LayerVector 0 and IsBaseMap 1 set this apart from the work layers. The name has to be the one
// the raster pair was written under.
LayerItem RasterBaseMap(const wchar_t* name) {
  LayerItem item;
  item.name = name;
  item.IsBaseMap = 1;
  item.LayerVisible = 1;
  item.LayerVector = 0;
  return item;
}

// The folders come from the global data, so InitDataRoot must have succeeded before. A null result
// means that the engine gave no map object.
std::unique_ptr<CWorkspaceMgr> NewWorkspace(CGlobalData& global) {
  Geo_string workPath, mapPath, projectsFolder;
  int workType = 0, mapType = 0;
  global.ReadWorkPath(workPath, workType);
  global.GetBaseMapFolder(mapPath, mapType);
  global.GetProjectFolder(projectsFolder);
  auto map = NewEngineObject<ITF_Map>(L"Gis_GeoMap", L"ITF_Map");
  if (!map) return nullptr;
  return std::make_unique<CWorkspaceMgr>(map, workType != 0, projectsFolder, mapType != 0, mapPath,
                                         projectsFolder);
}

// The view a project stores at close is the one it opens with: here the
// features and the walk, as the map of a 480 x 640 screen shows them.
void FrameTheSampleArea(CWorkspaceMgr& workspace, const ProjectWriter& writer) {
  const Gis_ObjPtr<ITF_DisplayTrans> trans = workspace.GetDisplayTrans();
  // The view is an extra: without a display transform the project is still completed.
  if (!trans) return;
  const RECT mapArea{0, 0, 480, 440};
  trans->SetDeviceFrame(&mapArea);
  // The corners pass through At, so the extent is in degrees or metres as the project needs. They
  // span 960 by 850 metres on 480 by 440 pixels, about 2 metres to a pixel. The envelope is filled
  // in the order west, north, east, south.
  const Gis_PointXYZ southWest = writer.At({-480, -450});
  const Gis_PointXYZ northEast = writer.At({480, 400});
  const Gis_EnvelopeRect extent{southWest.x, northEast.y, northEast.x, southWest.y};
  trans->SetVisibleExtent(&extent);
}

// `plane` settles three things that must agree: the project's coordinate system, whether At
// converts to metres, and the kind written into the raster pair. With one of them out of step, the
// picture and the features would not lie over each other.
bool MakeProject(CGlobalData& global, const wchar_t* name, bool plane, const wchar_t* baseMap,
                 const std::string& rasterPair, std::string& error) {
  const std::unique_ptr<CWorkspaceMgr> workspace = NewWorkspace(global);
  if (!workspace) {
    error = "the map engine did not load";
    return false;
  }
  Geo_string mapPath;
  workspace->GetBaseMapPath(mapPath);
  const ProjectCoordSys system =
      plane ? ProjectCoordSys{kGauss117, kNoShift, 0}
            : ProjectCoordSys{kWgs84CoordSysTextW.data(), CConfigFile::kDefaultRefPara, 0};
  // The base map is painted once the project is open, in the project's
  // own coordinates.
  ProjectWriter writer(*workspace, plane);
  std::vector<Geo_string> errors;
  if (!workspace->CreateProject(name, system, WorkLayerDefinitions(), {}, errors)) {
    error = "cannot create the project " + Geo_ToUTF8(name);
    return false;
  }
  if (!base_map::WriteRasterPair(
          Geo_ToUTF8(mapPath), Geo_ToUTF8(baseMap),
          [&](Offset at) -> base_map::MapPoint {
            const Gis_PointXYZ point = writer.At(at);
            return {point.x, point.y};
          },
          plane ? 2 : 1, rasterPair, error))
    return false;
  // The layer is given by name alone, so the pair must be on disk by now. `errors` is the same
  // vector CreateProject received, and a message in it counts as a failure even when the call
  // returns true.
  if (!workspace->LoadLayers({RasterBaseMap(baseMap)}, errors) || !errors.empty()) {
    error = "the base map did not load";
    return false;
  }
  if (!writer.AddPoles() || !writer.AddRoads() || !writer.AddParcels()) {
    error = "cannot store the sample features";
    return false;
  }
  // The view has to be set before CloseProject, which stores it.
  FrameTheSampleArea(*workspace, writer);
  workspace->SaveAsLastWorkspace();
  return workspace->CloseProject();
}

// Waypoints are stored in longitude and latitude, independent of either project, so no
// ProjectWriter is involved. Any result other than kInserted ends the run.
bool AddWaypoints(std::string& error) {
  CNaviPointDB waypoints;
  for (const sample_scene::Waypoint& waypoint : sample_scene::Waypoints()) {
    const sample_scene::LonLat at = sample_scene::ToLonLat(waypoint.at);
    if (waypoints.InsertPoint(waypoint.name.c_str(), at.lon, at.lat) != CNaviPointDB::kInserted) {
      error = "cannot store the waypoints";
      return false;
    }
  }
  return true;
}

// The receiver walks at 1.5 m/s: a fix a second, with a differential
// correction and nine satellites of which seven are used.
constexpr double kWalkingStep = 1.5;

// Gives one offset per second; the route needs at least one stop. The first stop contributes only
// its standing seconds, while each later one is reached by the last step of its leg and then
// repeated standSeconds times. The default walk gives 60 + 120 + 116 + 158 + 53 = 507 fixes.
std::vector<Offset> FixesOf(const std::vector<sample_scene::Stop>& route) {
  std::vector<Offset> fixes(std::size_t(route.front().standSeconds), route.front().at);
  for (std::size_t leg = 1; leg < route.size(); ++leg) {
    const Offset a = route[leg - 1].at, b = route[leg].at;
    // Rounding down to whole seconds makes the steps slightly longer than 1.5 metres: the 238.03
    // metres from {54, -118} to {58, 120} take 158 steps of about 1.507 metres. The minimum of 1
    // keeps the arrival fix of a leg shorter than one step.
    const int steps = std::max(1, int(sample_scene::PathLength({a, b}) / kWalkingStep));
    for (int i = 1; i <= steps; ++i) {
      const double t = double(i) / steps;
      fixes.push_back({a.east + (b.east - a.east) * t, a.north + (b.north - a.north) * t});
    }
    fixes.insert(fixes.end(), std::size_t(route[leg].standSeconds), b);
  }
  return fixes;
}

// The course over ground in degrees clockwise from north and the speed in
// knots of a move of one second.
struct Velocity {
  double course;
  double speed;
};
constexpr double kMetresPerSecondInKnots = 1852.0 / 3600.0;

// Standing, the course stays the one the receiver came on.
Velocity VelocityOf(Offset from, Offset to, double lastCourse) {
  const double east = to.east - from.east, north = to.north - from.north;
  // Standing fixes are copies of one offset, so an exact comparison recognises them.
  if (east == 0 && north == 0) return {lastCourse, 0};
  // With east as the first argument the angle starts at north and grows clockwise. Westward moves
  // come out negative and get 360 added: due west is -90, reported as 270.
  const double course = std::atan2(east, north) * 180 / 3.14159265358979323846;
  return {course < 0 ? course + 360 : course, std::hypot(east, north) / kMetresPerSecondInKnots};
}

// A scenario of the simulated receiver following `route`, headed by the
// comment `title`: a fix a second, each of its own time, standing as
// walking, and the course and speed over ground as a receiver reports
// them.
bool WriteScenario(const std::string& path, const std::vector<sample_scene::Stop>& route,
                   const std::string& title) {
  std::ofstream out(path);
  // The nine satellite groups, seven of them ending in 1, belong with the 7 in each position line
  // below, so they have to change together.
  out << "# " << title << "\n"
      << "info 24\n"
         "0 status 0 9 fix\n"
         "0 satellites 2,62,45,46,1 5,48,140,44,1 9,35,300,41,1 12,71,210,47,1 15,22,95,38,1 "
         "18,15,255,33,0 21,40,20,42,1 25,9,170,30,0 29,55,330,45,1\n"
         "0 pdop 1.6\n0 hdop 0.9\n"
         "0 corrsource 3 beacon\n0 diffstate 1 differential\n";
  const std::vector<Offset> fixes = FixesOf(route);
  // The receiver's velocity before it reports one.
  Velocity velocity{0, 0};
  // This is how a receiver that has not moved yet would be printed, so the standing seconds at the
  // start write no velocity line.
  std::string velocityShown = "0.00 0.000";
  for (std::size_t second = 0; second < fixes.size(); ++second) {
    const sample_scene::LonLat at = sample_scene::ToLonLat(fixes[second]);
    // A fix a second, standing too: averaging takes fixes of distinct
    // times.
    char line[160];
    // The line leads with milliseconds since the start, while its clock runs from 01:00:00: second
    // 506 gives 506000 and 01:08:26. Latitude goes before longitude, the reverse of the order in
    // LonLat.
    std::snprintf(line, sizeof line,
                  "%zu position 2026-11-20T%02zu:%02zu:%02zu %.9f %.9f 18.5 7 0.45\n",
                  second * 1000, 1 + second / 3600, second / 60 % 60, second % 60, at.lat, at.lon);
    out << line;
    // The receiver reports the course and speed of each leg with its first
    // fix, so the marker points the way it goes, and a speed of 0 when it
    // stops.
    if (second == 0) continue;
    velocity = VelocityOf(fixes[second - 1], fixes[second], velocity.course);
    char values[64];
    std::snprintf(values, sizeof values, "%.2f %.3f", velocity.course, velocity.speed);
    // The rounded texts are compared because equal steps of a leg can differ in their last bits.
    // The default walk writes its first velocity, 89.36 2.916, at 60000 and the next one where its
    // second leg begins.
    if (values == velocityShown) continue;
    velocityShown = values;
    out << second * 1000 << " velocity " << values << "\n";
  }
  // A file that cannot be opened leaves the stream failed and turns the output above into no-ops,
  // so this one test reports it.
  return bool(out);
}

}  // namespace

std::vector<LayerItem> WorkLayerDefinitions() {
  std::vector<LayerItem> definitions;
  for (const auto& [name, record] : FeatureTypes()) {
    LayerItem item;
    // Assigns only the base part, the kind and the fields, so a work layer has exactly the fields
    // of its dictionary type. The name and the flags are set separately.
    static_cast<FeatureTypeRec&>(item) = record;
    item.name = name;
    item.LayerVisible = 1;
    item.LayerVector = 1;
    definitions.push_back(item);
  }
  return definitions;
}

bool Make(const std::string& folder, const std::string& rasterPair, std::string& error) {
  // Set ahead of the first engine and settings calls; the 1 overwrites a value already in the
  // environment.
  setenv("OMBRIX_PROGRAM_DIR", folder.c_str(), 1);
  EngineBinding::Load();
  // An empty first slot is taken as the sign that the library did not load, and is tested before
  // any engine object is asked for.
  if (!EngineBinding::Slot(0)) {
    error = "libcarto_ce.so is not in " + folder;
    return false;
  }
  CGlobalData& global = *CGlobalData::GetInstance();
  if (!global.InitDataRoot()) {
    error = "cannot make the data folders";
    return false;
  }
  // A receiver behind the GNSS bridge, which plays the simulated walk.
  GpsConfig receiver = global.GetGpsConfig();
  receiver.HardType = 0;
  if (!global.SaveGpsConfig(receiver)) {
    error = "cannot save the receiver settings";
    return false;
  }
  const std::string tasks = folder + "/" + kTaskFolder;
  // The first failing step skips the rest. The longitude-latitude project follows the plane one so
  // that it is the last workspace saved. A task folder that already exists is accepted. The result
  // is kept in a variable so that the global data is destroyed after a failed step too.
  const bool made = AddFeatureTypes(global, error) && AddWaypoints(error) &&
                    MakeProject(global, kPlaneProject, true, kPlaneBaseMap, rasterPair, error) &&
                    MakeProject(global, kLonLatProject, false, kLonLatBaseMap, rasterPair, error) &&
                    WriteScenario(folder + "/" + kScenarioFile, sample_scene::Walk(),
                                  "The sample walk: south ring road east, then north up the "
                                  "industrial avenue.") &&
                    WriteScenario(folder + "/" + kPatrolScenarioFile, sample_scene::LinePatrol(),
                                  "The power line's patrol: west to east beside the poles.") &&
                    (mkdir(tasks.c_str(), 0777) == 0 || errno == EEXIST) &&
                    sample_tasks::Make(tasks, error);
  CGlobalData::DestroyInstance();
  return made;
}

}  // namespace sample_folder
