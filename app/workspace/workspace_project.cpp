// The workspace manager's life cycle and its projects: create, open, close
// and the coordinate system they apply.

#include <sys/stat.h>

#include <cmath>

#include "engine_binding/engine_binding.h"
#include "geo_path.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "settings/xml_file.h"
#include "workspace/folder_tree.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr double kDefaultScale = 200;
constexpr const wchar_t* kWebMapName = L"网络底图";

// One plain folder name that the settings file's code page can hold: it
// comes from the user, a task or config.xml and becomes a path component.
bool IsProjectName(const Geo_string& name) {
  std::string bytes;
  return Geo_IsPlainName(name) && XmlToCodePage(name, bytes);
}

bool IsDefaultView(double x, double y, double scale) {
  constexpr double kTolerance = 0.0001;
  return std::fabs(x) < kTolerance && std::fabs(y) < kTolerance &&
         std::fabs(scale - kDefaultScale) < kTolerance;
}

// A stored list names its top layer first, while each layer loaded goes on
// top of its kind (the work layers above the base maps): loading from the
// last entry to the first brings back the order the user left. Failures are
// reported in the list's order.
void LoadStoredList(CWorkspaceMgr& workspace, const std::vector<LayerItem>& items,
                    std::vector<Geo_string>& errors) {
  std::vector<Geo_string> failed;
  workspace.LoadLayers({items.rbegin(), items.rend()}, failed);
  errors.insert(errors.end(), failed.rbegin(), failed.rend());
}

}  // namespace

CWorkspaceMgr::CWorkspaceMgr(ItfPtr<ITF_Map> map, int workType, const Geo_string& workPath,
                             int baseMapType, const Geo_string& baseMapPath,
                             const Geo_string& projectsFolder)
    : m_map(map) {
  CloseProject();
  m_workType = workType;
  m_workPath = workPath;
  m_baseMapType = baseMapType;
  m_baseMapPath = baseMapPath;
  m_projectsFolder = projectsFolder;
  m_averageRequest.clock = std::make_shared<CStopwatchAverageClock>();
  Geo_CreateThread(&m_worker, &CWorkspaceMgr::AverageThreadProc, this, 0, 0);
}

CWorkspaceMgr::~CWorkspaceMgr() {
  m_stop = true;
  m_averageEvent.set();
  Geo_JoinThread(m_worker);
  CloseProject();
}

Geo_string CWorkspaceMgr::WorkLayerFolder() const {
  return Geo_JoinPath(m_workPath, m_projectName);
}

bool CWorkspaceMgr::CloseProject() {
  const bool wasOpen = m_open;
  m_collect.Clear();
  if (m_open) {
    if (ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans()) {
      double centre[2] = {0, 0};
      double scale = 0;
      trans->GetCenter(centre);
      trans->GetScale(&scale);
      m_settings.WriteMapCenter(centre[0], centre[1]);
      m_settings.WriteMapScale(scale);
    }
  }
  if (m_map) m_map->ClearLayers();
  m_editLayer = nullptr;
  m_agent = nullptr;
  CreateLayerAgent(m_agent);
  m_taskType = kCollectionTask;
  m_projectName.clear();
  {
    std::lock_guard lock(m_coordLock);
    m_coordSys = ProjectCoordSys();
  }
  m_open = false;
  if (wasOpen && m_projectClosed) m_projectClosed();
  return true;
}

bool CWorkspaceMgr::CreateProject(const Geo_string& name, const ProjectCoordSys& coordSys,
                                  const std::vector<LayerItem>& definitions,
                                  const std::vector<LayerItem>& layers,
                                  std::vector<Geo_string>& errors) {
  if (!IsProjectName(name)) return false;
  CloseProject();
  const Geo_string folder = Geo_JoinPath(m_projectsFolder, name);
  // An old project of this name is lost; the start-up dialog asked before.
  DeleteFolder(folder);
  mkdir(Geo_PathToNative(folder).c_str(), 0777);
  if (!m_settings.Create(m_projectsFolder, name, coordSys.spatialValue, coordSys.refPara,
                         coordSys.coordType))
    return false;
  if (!ApplyCoordSys(name, coordSys)) return false;
  LoadLayers(layers, errors);
  CreateWorkLayers(definitions, errors);
  SetInitialView();
  m_ledgerPath = ProjectFilePath(ProjectFile::kLedgers, m_projectsFolder, name);
  return true;
}

bool CWorkspaceMgr::OpenProject(const Geo_string& name, std::vector<Geo_string>& errors) {
  if (!IsProjectName(name)) return false;
  CloseProject();
  std::vector<LayerItem> workLayers, baseLayers;
  double x = 0, y = 0, scale = 0;
  ProjectCoordSys coordSys;
  if (!m_settings.Load(m_projectsFolder, name, workLayers, baseLayers, x, y, coordSys.coordType,
                       scale, coordSys.spatialValue, coordSys.refPara))
    return false;
  if (!ApplyCoordSys(name, coordSys)) return false;
  LoadStoredList(*this, baseLayers, errors);
  LoadStoredList(*this, workLayers, errors);
  if (!m_editLayer && CountWorkLayers() > 0) {
    Layer first;
    if (GetLayerAt(0, first)) SetEditLayer(first);
  }
  SetInitialView();
  m_ledgerPath = ProjectFilePath(ProjectFile::kLedgers, m_projectsFolder, name);
  m_taskType = CProjectSetting::ReadTaskType(m_settings.GetPath());
  return true;
}

// The map refuses a text its parser does not read; the workspace then stays
// closed with nothing of the new system applied.
bool CWorkspaceMgr::ApplyCoordSys(const Geo_string& name, const ProjectCoordSys& coordSys) {
  if (!m_map || !m_map->SetCoordSys(coordSys.spatialValue.toMultiByte().c_str()) ||
      !m_map->SetAltCoordSys(coordSys.coordType, coordSys.refPara.toMultiByte().c_str()))
    return false;
  int projection = 0;
  {
    std::lock_guard lock(m_coordLock);
    m_coordSys = coordSys;
    m_trans.SetSpatialReference(coordSys.spatialValue);
    m_trans.SetTransPara(coordSys.refPara);
    ProjectionParam proj;
    m_trans.GetProjParam(proj);
    projection = proj.kind;
  }
  SetMapUnits(projection != kProjectionNone ? kUnitsMetre : kUnitsDegree);
  m_projectName = name;
  m_open = true;
  if (coordSys.coordType != kCoordTypeWebMap) return true;
  SetMapUnits(kUnitsMetre);
  return AddNetworkBaseMap();
}

void CWorkspaceMgr::SetMapUnits(int units) {
  if (ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans()) trans->SetMapUnits(units);
}

bool CWorkspaceMgr::AddNetworkBaseMap() {
  Layer layer;
  if (!EngineLoadRemoteLayer(layer) || !layer || !m_map->AddLayer(layer)) return false;
  layer->SetName(kWebMapName);
  // The data root's tile cache: the projects folder's parent, whatever the
  // working mode names the projects folder.
  Geo_string dataRoot, projects;
  Geo_SplitPath(m_projectsFolder, dataRoot, projects);
  SetWebMapCacheDir(layer, WebTileCacheFolder(dataRoot));
  layer->SetVisible(1);
  return true;
}

void CWorkspaceMgr::SetInitialView() {
  if (!m_open) return;
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans) return;
  double centre[2] = {0, 0};
  double scale = kDefaultScale;
  const bool read =
      m_settings.ReadMapCenter(centre[0], centre[1]) && m_settings.ReadMapScale(scale);
  if (read && !IsDefaultView(centre[0], centre[1], scale)) {
    trans->SetCenter(centre);
    trans->SetScale(&scale);
    return;
  }
  trans->SetCenter(centre);
  Gis_EnvelopeRect extent{};
  if (m_map->GetFullExtent(&extent)) {
    trans->SetVisibleExtent(&extent);
  } else {
    scale = kDefaultScale;
    trans->SetScale(&scale);
  }
}

bool CWorkspaceMgr::SaveAsLastWorkspace() {
  CGlobalData* global = CGlobalData::GetInstance();
  Geo_string spatialValue, refPara;
  GetSpatialReference(spatialValue);
  GetTransPara(refPara);
  return global->SaveLastWorkspace(m_projectName) && global->SaveSpatialRef(spatialValue, refPara);
}

// The text, the transformation, the map, the layers and the file change
// together or not at all: a text the transformation cannot read, or a file
// that cannot be written, leaves the project's parameters as they were.
bool CWorkspaceMgr::ApplyTransPara(const Geo_string& refPara) {
  if (!m_open) return false;
  CCoordTransform applied;
  {
    std::lock_guard lock(m_coordLock);
    applied = m_trans;
  }
  if (!applied.SetTransPara(refPara) || !m_settings.WriteTransPara(refPara)) return false;
  int coordType = 0;
  {
    std::lock_guard lock(m_coordLock);
    m_coordSys.refPara = refPara;
    m_trans = applied;
    coordType = m_coordSys.coordType;
  }
  m_map->SetAltCoordSys(coordType, refPara.toMultiByte().c_str());
  std::vector<Layer> layers;
  GetWorkLayers(layers);
  for (const Layer& layer : layers) {
    if (AttachAgent(layer)) m_agent->SetLayerNoteText(refPara.c_str());
  }
  return true;
}
