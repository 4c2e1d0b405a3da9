// The view's two timers: the GNSS tick (1) and the proximity check of
// inspection and repair work (2).

#include "engine_binding/engine_out.h"
#include "itf_arrays.h"
#include "settings/global_data.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

// Acts only on a tick that brings a new GGA sentence; the 1 ms wait keeps a
// tick from ever blocking the window.
void CKel_MapperView::OnGnssTick() {
  CGlobalData* global = CGlobalData::GetInstance();
  if (!global->GetGgaEvent().waitFor(1)) return;
  if (!m_bReady || !IsGnssOpen() || m_collect->IsMakingFeature()) return;
  if (!m_workspace->HasGpsFix()) return;
  Gis_PointXYZ position{};
  if (!m_workspace->IsProjectClosed() &&
      m_workspace->GetGpsMapPosition(position.x, position.y, position.z)) {
    m_trackRecorder.Tick(1, global->GetRmc(), position);
    m_currentPosition = position;
    AddTimedVertex(position);
    const bool lineCollection = m_collect->GetMode() == CCollectStatus::kCollectGnss &&
                                m_collect->IsCollecting() &&
                                m_workspace->GetEditGeomType() != FeatureKindPoint;
    if (lineCollection || m_bTracking || m_naviPoints.IsNavigating()) CenterMapOn(position, false);
  }
  RefreshOverlay();
}

// Repair work walks the poles as inspection work does: its combo lists
// those near the position too.
void CKel_MapperView::OnInspectionTick() {
  if (m_workspace->GetTaskKind().defects == DefectWork::None) return;
  const bool found = FindNearbyFeatures();
  EnableBandButton(ID_WORK_BUTTON, found);
  UpdateNearbyList();
  if (found) CGlobalData::GetInstance()->PlayPointSound();
}

bool CKel_MapperView::FindNearbyFeatures() {
  m_nearbyFeatures.clear();
  Gis_PointXYZ at{};
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!m_map || !m_workspace->GetGpsMapPosition(at.x, at.y, at.z) ||
      !m_workspace->AttachLayerByName(m_faultStore.GetLayerName(), agent))
    return false;
  const Gis_EnvelopeRect reach{at.x - kNearbyReach, at.y + kNearbyReach, at.x + kNearbyReach,
                               at.y - kNearbyReach};
  m_map->SelectByEnvelope(&reach, 1, 0);
  RefreshMap();
  ItfPtr<ITF_IntArray> ids =
      TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetSelectedIds(out); });
  m_map->ClearSelection();
  const uint32_t count = ids ? ids->GetCount() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    int id = 0;
    ids->GetAt(i, &id);
    ItfPtr<ITF_VectorFeature> feature =
        TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
    if (feature) m_nearbyFeatures.push_back(feature);
  }
  return count > 0;
}
