// What the defect store asks of the view: the project's workspace, the
// distance to a pole measured as the project's coordinates call for, the
// zoom to a pole, and the command band's combo box.

#include "defects/fault_upload.h"
#include "defects/fault_work.h"
#include "frame/cmd_band_helper.h"
#include "frame/map_frame.h"
#include "geometry/measure_tool.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

void CKel_MapperView::OpenFaultStore(int taskType) {
  Geo_string layer;
  CWorkspaceMgr::Layer edit;
  if (m_workspace->GetEditLayer(edit) && edit) layer = edit->GetName();
  // Nothing of an earlier task project stays open.
  const TaskTypeRow* kind = FindTaskType(taskType);
  m_faultStore.Init(layer, kind ? kind->defects : DefectWork::None);
  // Defect edits the program died in are queued before any new one.
  if (FaultWork() && m_faultStore.IsOpen()) RecoverFaultEdits(*FaultWork());
}

double CKel_MapperView::DistanceToFeature(const Gis_PointXYZ& position,
                                          ITF_VectorFeature* feature) {
  Gis_EnvelopeRect envelope{};
  if (!feature || !feature->GetEnvelope(&envelope)) return 0.0;
  const std::vector<Gis_PointXYZ> path = {
      position, {(envelope.left + envelope.right) / 2, (envelope.top + envelope.bottom) / 2, 0}};
  // A web-map project's map units are Mercator metres, which stretch with
  // latitude: measured as such they would be too long.
  if (m_workspace->IsWebMapProject()) return CMeasureTool::PathLengthMercator(path);
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  const int units = trans ? trans->GetMapUnits() : kUnitsDegree;
  if (units == kUnitsDegree) return CMeasureTool::PathLengthLonLat(path);
  return CMeasureTool::PathLengthPlane(path, units);
}

void CKel_MapperView::ZoomToFaultFeature(ITF_VectorFeature* feature) { ZoomToGeometry(feature); }

void CKel_MapperView::ShowDistanceList(const std::vector<std::wstring>& entries) {
  if (m_frame) m_frame->GetCmdBands().FillCombo(entries, entries.empty() ? L"" : entries.front());
}
