// Opening projects, the dialogs around them and the map refreshes.

#include "frame/map_frame.h"
#include "geo_message_box.h"
#include "geo_path.h"
#include "layer_dialogs/overlay_layer_names.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "ui/dialog_registry.h"
#include "ui/wait_cursor.h"
#include "upload/data_backup_sender.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

void CKel_MapperView::RefreshMap(const Gis_EnvelopeRect* extent) {
  ItfPtr<ITF_ActiveView> view = GetActiveView();
  if (!view) return;
  if (extent) {
    view->DrawLayers(nullptr, extent, nullptr);
    return;
  }
  // The selection pass also tells an envelope selection its ids.
  view->RefreshSelection(nullptr);
  view->Draw();
}

void CKel_MapperView::Refresh() {
  if (ItfPtr<ITF_ActiveView> view = GetActiveView()) view->Refresh(nullptr);
  RefreshMap();
  RefreshOverlay();
}

void CKel_MapperView::ZoomToFullExtent() {
  Gis_EnvelopeRect full{};
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (m_map && trans && m_map->GetFullExtent(&full)) trans->SetVisibleExtent(&full);
  Refresh();
}

void CKel_MapperView::ZoomToGeometry(ITF_VectorFeature* feature) {
  Gis_EnvelopeRect envelope{};
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!feature || !trans || !feature->GetEnvelope(&envelope)) return;
  trans->SetVisibleExtent(&envelope);
  Refresh();
}

void CKel_MapperView::CenterMapOn(const Gis_PointXYZ& point, bool force) {
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans) return;
  const double xy[2] = {point.x, point.y};
  POINT device{};
  RECT frame{};
  trans->MapPointToDevice(xy, &device);
  trans->GetDeviceFrame(&frame);
  const bool onScreen = device.x >= frame.left && device.x <= frame.right &&
                        device.y >= frame.top && device.y <= frame.bottom;
  if (onScreen && !force) return;
  trans->SetCenter(xy);
  Refresh();
}

bool CKel_MapperView::OpenProject(const Geo_string& name, std::vector<Geo_string>& errors) {
  if (name.empty()) return false;
  // Records of the open project that live in memory only go with it.
  if (m_frame && !m_frame->GetUploadQueue().MayDropRecordsOnlyInMemory(
                     CDataBackupSender::kUnbackedAtProjectChange))
    return false;
  CWaitCursor wait;
  ResetTools();
  OnEndNavigation();
  if (!m_workspace->OpenProject(name, errors)) return false;
  if (m_workspace->GetTaskKind().defects == DefectWork::Inspection) ChooseInspectedLayer();
  Geo_string projects;
  m_workspace->GetProjectsFolder(projects);
  m_trackRecorder.Open(ProjectFilePath(ProjectFile::kTrack, projects, name));
  if (CGlobalData::GetInstance()->IsNetVersion() && m_frame)
    m_frame->OpenUploadQueue(m_workspace.get());
  SetupTaskButtons(m_workspace->GetTaskType());
  Refresh();
  return true;
}

// The workspace opened the project on the layer it marks editable, or on
// its top work layer when it marks none: the poles a task names stay the
// inspected layer, whatever layer the task lists on top. Only an overlay
// never is; the first other work layer takes its place.
void CKel_MapperView::ChooseInspectedLayer() {
  Geo_string edit;
  if (GetEditLayerName(edit) && !IsInspectionOverlay(edit)) return;
  std::vector<Geo_string> names;
  m_workspace->GetWorkLayerNames(names);
  for (const Geo_string& layer : names) {
    if (IsInspectionOverlay(layer)) continue;
    m_workspace->SetEditLayerByName(layer);
    return;
  }
}

void CKel_MapperView::RunWorkspaceDialog() {
  if (RunDialog(IDD_WORK_INIT, this) != IDOK) return;
  SelectEditLayer(Geo_string());
  RefreshModeImages();
  Refresh();
  m_webMapType = 0;
}

bool CKel_MapperView::CheckPendingEdits() {
  if (m_collect->AllSketchesEmpty()) return false;
  return RunDialog(IDD_GATHER_DATA, this) != IDCANCEL;
}
