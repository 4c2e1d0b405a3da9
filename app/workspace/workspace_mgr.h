#pragma once
// The single owner of the open project: creates and opens project folders,
// applies the project's coordinate system to the engine map, its display
// and the program's own transformation, loads and creates the project's
// layers and hands the engine's view objects to the rest of the program.
// The map view makes one when it is made and keeps it for its life.
//
// Threads: everything runs on the user-interface thread except the
// averaging worker, which converts through GeoToPlane while the UI thread
// may open another project or apply new parameters. The coordinate type
// and the transformation are therefore changed and read only under
// m_coordLock, so a conversion sees the old or the new parameters whole.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "geo_string.h"
#include "geo_sync.h"
#include "geo_thread.h"
#include "geodesy/coord_transform.h"
#include "itf_display.h"
#include "itf_map.h"
#include "itf_vector_layer_agent.h"
#include "settings/collect_status.h"
#include "settings/feature_kind.h"
#include "settings/field_records.h"
#include "settings/project_setting.h"
#include "settings/task_type.h"
#include "win/window_handle.h"
#include "workspace/average_clock.h"

// The coordinate system of a project. Type 1: the map works in Mercator
// metres on WGS 84 and shows the web tile base map; any other value: plane
// or geodetic coordinates through the project's transformation.
struct ProjectCoordSys {
  Geo_string spatialValue;  // datum and projection (SpatialValue text)
  Geo_string refPara;       // transformation parameters (RefPara text)
  int coordType = 0;
};

class CWorkspaceMgr {
 public:
  template <class T>
  using ItfPtr = korvath_map::Gis_ObjPtr<T>;
  using Layer = ItfPtr<korvath_map::ITF_Layer>;

  // The storage flags and folders never change for the manager's life. A
  // non-zero storage flag means the database layer source, whose folder
  // text is its connection text.
  CWorkspaceMgr(ItfPtr<korvath_map::ITF_Map> map, int workType, const Geo_string& workPath,
                int baseMapType, const Geo_string& baseMapPath, const Geo_string& projectsFolder);
  ~CWorkspaceMgr();
  CWorkspaceMgr(const CWorkspaceMgr&) = delete;
  CWorkspaceMgr& operator=(const CWorkspaceMgr&) = delete;

  // Projects (workspace_project.cpp). The name must be one plain folder
  // name that the code page can hold; anything else is refused before a
  // file is touched. Layers that fail are appended to `errors` and never
  // fail the project.
  bool CreateProject(const Geo_string& name, const ProjectCoordSys& coordSys,
                     const std::vector<LayerItem>& definitions,
                     const std::vector<LayerItem>& layers, std::vector<Geo_string>& errors);
  bool OpenProject(const Geo_string& name, std::vector<Geo_string>& errors);
  bool CloseProject();
  bool SaveAsLastWorkspace();
  bool ApplyTransPara(const Geo_string& refPara);
  void SetInitialView();

  // `closed` runs each time an open project has closed, also when another
  // is opened or created in its place; the view forgets there what it
  // found in the project. None by default.
  void SetProjectClosedHandler(std::function<void()> closed) {
    m_projectClosed = std::move(closed);
  }

  bool IsProjectClosed() const { return !m_open; }
  void GetProjectName(Geo_string& name) const { name = m_projectName; }
  void GetProjectsFolder(Geo_string& folder) const { folder = m_projectsFolder; }
  void GetWorkPath(Geo_string& folder) const { folder = m_workPath; }
  void GetBaseMapPath(Geo_string& folder) const { folder = m_baseMapPath; }
  int GetWorkType() const { return m_workType; }
  int GetBaseMapType() const { return m_baseMapType; }
  void GetLedgerDbPath(Geo_string& path) const { path = m_ledgerPath; }
  // The open project's settings file; empty while no project is open.
  void GetSettingsPath(Geo_string& path) const { path = m_open ? m_settings.GetPath() : L""; }
  void GetSpatialReference(Geo_string& text) const;
  void GetTransPara(Geo_string& text) const;
  int GetCoordType() const;
  // Coordinate type of a project whose map is the web tile base map: its
  // map units are Web Mercator metres.
  static constexpr int kCoordTypeWebMap = 1;
  bool IsWebMapProject() const { return GetCoordType() == kCoordTypeWebMap; }
  // The project names transformation parameters (its RefPara text): with
  // them waypoints may be entered and shown in its target coordinates.
  bool HasTransParams() const;
  // The project's transformation takes WGS 84 to plane coordinates (it
  // projects): its features measure on that plane, else on the ground from
  // longitude and latitude, whatever its parameter text holds.
  bool HasPlaneCoordinates() const { return IsProjected() != kProjectionNone; }
  TaskType GetTaskType() const { return m_taskType; }
  // What the project's kind of work does.
  const TaskTypeRow& GetTaskKind() const { return TaskTypeRowOf(m_taskType); }
  // Projection kind of the transformation: 0 none, 1 Gauss-Krueger.
  int IsProjected() const;

  // Coordinates (workspace_coords.cpp); any thread. Angles in decimal
  // degrees on WGS 84.
  bool GeoToPlane(double lon, double lat, double h, double& x, double& y, double& z) const;
  bool PlaneToGeo(double x, double y, double z, double& lon, double& lat, double& h) const;
  // The web base map's Mercator metres to the project's plane, in place.
  bool MercatorToPlane(double& x, double& y, double& z) const;
  bool HasGpsFix() const;
  bool GetGpsGeoPosition(double& lon, double& lat, double& h) const;
  bool GetGpsMapPosition(double& x, double& y, double& z) const;

  // Averaging (workspace_averaging.cpp): only while a project is open. A
  // start during a run starts the next run right after it. The run reports
  // to `target` (collect_messages.h): positions in the project's
  // coordinates, or longitude, latitude and height with `geodetic` unless
  // the project works in Mercator.
  void StartAveraging(HWND target, int sampleCount, bool geodetic);
  // The clock of the runs that start from now on.
  void SetAverageClock(std::shared_ptr<AverageClock> clock);

  // Loading and creating layers (workspace_layer_load.cpp).
  bool LoadLayer(const Geo_string& name, const FeatureTypeRec& item, Layer& layer);
  bool LoadLayers(const std::vector<LayerItem>& items, std::vector<Geo_string>& errors);
  bool CreateWorkLayer(const Geo_string& name, const FeatureTypeRec& item, Layer& layer);
  bool CreateWorkLayers(const std::vector<LayerItem>& items, std::vector<Geo_string>& errors);

  // The edit layer (workspace_layer_edit.cpp).
  bool GetEditLayer(Layer& layer) const;
  bool SetEditLayer(const Layer& layer);
  bool SetEditLayerByName(const Geo_string& name);
  // The kind the layer's column information holds, any number it holds
  // kept; FeatureKindNone without one.
  FeatureKind GetEditGeomType();
  FeatureKind GetLayerGeomType(const Layer& layer);

  // Questions about layers (workspace_layer_queries.cpp).
  bool FindLayer(const Geo_string& name, Layer& layer) const;
  bool HasLayer(const Geo_string& name) const;
  bool GetLayerAt(int position, Layer& layer) const;
  bool GetLayerName(int position, Geo_string& name) const;
  int IsBaseLayer(const Layer& layer);
  int IsBaseLayerName(const Geo_string& name);
  int CountWorkLayers();
  int CountBaseLayers();
  bool GetWorkLayers(std::vector<Layer>& layers);
  bool GetBaseLayers(std::vector<Layer>& layers);
  bool GetWorkLayerNames(std::vector<Geo_string>& names);
  bool GetHitLayers(std::vector<int>& positions) const;
  // The named entry of the project's work-layer list; false without a
  // project or such an entry.
  bool GetWorkLayerDefinition(const Geo_string& name, FeatureTypeRec& definition);

  // Changing layers (workspace_layer_edit.cpp).
  bool SetLayerVisible(const Geo_string& name, bool visible);
  bool MoveWorkLayer(const Geo_string& name, int position);
  bool MoveBaseLayer(const Geo_string& name, int position);
  bool RemoveLayer(const Geo_string& name);

  // Field dictionaries (workspace_fields.cpp).
  bool GetLayerFields(const Geo_string& name, std::vector<FieldDef>& fields);
  bool GetAllLayerFields(std::map<Geo_string, std::vector<FieldDef>>& dicts);
  bool GetLayerFieldDefs(const Layer& layer, std::vector<FieldDef>& fields);
  // Name, type text and default value of each engine field, in order.
  void ReadFieldDefs(korvath_map::ITF_Fields* fields, std::vector<FieldDef>& out) const;

  // Engine objects, each a new reference for the caller
  // (workspace_engine_objects.cpp).
  ItfPtr<korvath_map::ITF_ActiveView> GetActiveView() const;
  ItfPtr<korvath_map::ITF_Display> GetDisplay() const;
  ItfPtr<korvath_map::ITF_DisplayTrans> GetDisplayTrans() const;
  bool CreateLayerAgent(ItfPtr<korvath_map::ITF_VectorLayerAgent>& agent) const;
  bool GetColumnInfo(ItfPtr<korvath_map::ITF_ColumnInfo>& info) const;
  bool GetEditLayerItf(const Layer& layer) const;
  bool AttachLayerAgent(const Layer& layer, ItfPtr<korvath_map::ITF_VectorLayerAgent>& agent) const;
  bool AttachLayerByName(const Geo_string& name,
                         ItfPtr<korvath_map::ITF_VectorLayerAgent>& agent) const;

  // The collection state; the view keeps a pointer to it.
  CCollectStatus& GetCollectStatus() { return m_collect; }

 private:
  // What StartAveraging asked for, taken by the worker when a run starts.
  struct AverageRequest {
    WindowHandleRef window;
    int samples = 0;
    bool geodetic = false;
    std::shared_ptr<AverageClock> clock;
  };
  static std::uint32_t AverageThreadProc(void* argument);
  void AverageLoop();
  // One run; false when the stop flag ended it.
  bool AverageRun();
  // Longitude, latitude and height to what the run reports.
  void ProjectAverage(const AverageRequest& request, double lon, double lat, double h, double& x,
                      double& y, double& z) const;
  // Coordinate system to the map, the display and the transformation, then
  // open; the web tile base map for type 1.
  bool ApplyCoordSys(const Geo_string& name, const ProjectCoordSys& coordSys);
  bool AddNetworkBaseMap();
  // The web tile layer's tile cache root, which must end with a separator.
  static void SetWebMapCacheDir(const Layer& layer, const Geo_string& folder);
  void SetMapUnits(int units);
  // <work-layer folder>/<project name>: where local work layers live.
  Geo_string WorkLayerFolder() const;

  bool OpenVectorLayer(const Geo_string& folder, const Geo_string& name, int baseMap, Layer& layer);
  bool OpenRasterLayer(const Geo_string& folder, const Geo_string& name, Layer& layer);
  bool OpenSourceLayer(const Geo_string& folder, const Geo_string& name, int baseMap, Layer& layer);
  bool CreateLocalLayer(const Geo_string& name, const ItfPtr<korvath_map::ITF_Obj>& columns,
                        const ItfPtr<korvath_map::ITF_Obj>& fields, Layer& layer);
  bool CreateSourceLayer(const Geo_string& name, const ItfPtr<korvath_map::ITF_Obj>& columns,
                         const ItfPtr<korvath_map::ITF_Obj>& fields, Layer& layer);
  ItfPtr<korvath_map::ITF_Obj> BuildFields(const std::vector<FieldDef>& fields) const;
  using LayerStep = bool (CWorkspaceMgr::*)(const Geo_string&, const FeatureTypeRec&, Layer&);
  bool ForEachItem(LayerStep step, const std::vector<LayerItem>& items,
                   std::vector<Geo_string>& errors);
  // The reused agent on the layer; false when the layer is no vector layer.
  bool AttachAgent(const Layer& layer);
  // The map's layers in map order, base-map or work layers.
  bool CollectLayers(bool base, std::vector<Layer>& layers);

  CCollectStatus m_collect;  // first member: the view keeps a pointer to it
  std::mutex m_averageLock;  // guards m_averageRequest
  AverageRequest m_averageRequest;
  Geo_Event m_averageEvent{false};
  Geo_ThreadHandle m_worker{};
  std::atomic<bool> m_stop{false};

  ItfPtr<korvath_map::ITF_Map> m_map;
  Layer m_editLayer;
  ItfPtr<korvath_map::ITF_VectorLayerAgent> m_agent;  // reused by every layer query
  Geo_string m_projectsFolder;
  int m_workType = 0;
  Geo_string m_workPath;
  Geo_string m_projectName;  // empty while closed
  bool m_open = false;
  TaskType m_taskType = kCollectionTask;
  int m_baseMapType = 0;
  Geo_string m_baseMapPath;
  Geo_string m_ledgerPath;
  mutable std::mutex m_coordLock;  // guards m_coordSys and m_trans
  ProjectCoordSys m_coordSys;
  CCoordTransform m_trans;
  CProjectSetting m_settings;
  std::function<void()> m_projectClosed;  // SetProjectClosedHandler's
};
