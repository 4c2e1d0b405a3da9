// The overlay sequence: everything the view draws over the map goes into
// the screen display's top overlay cache, which starts each time as a copy
// of the map with its selection, so that banners blend over both. The
// engine then presents base and overlays on the window.

#include "engine_binding/engine_out.h"
#include "settings/global_data.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

void CKel_MapperView::RefreshOverlay() {
  ItfPtr<ITF_ActiveView> view = GetActiveView();
  ItfPtr<ITF_Display> display = GetScreenDisplay();
  ItfPtr<ITF_DisplayCache> cache = GetDisplayCache();
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!m_dc || !view || !display || !cache || !trans) return;
  const bool fix = m_workspace->HasGpsFix();
  if (fix) m_positionSeen = 1;
  const HDC dc = PrepareOverlayDC(display.get(), cache.get());
  if (!dc) return;
  const POINT gnss = ToDevice(trans.get(), m_currentPosition);
  DrawSketches(dc, gnss);
  if (IsGnssOpen()) DrawGnssMarker(dc, gnss);
  // A target shows from the tap that sets it, with the receiver closed as
  // well; its banner measures from the last position known, so it waits
  // for the first one.
  if (m_naviPoints.GetNaviMode() > 0) {
    DrawNaviMarks(dc, gnss);
    if (!m_collect->IsBusy() && m_positionSeen) DrawNaviBanner(dc, m_currentPosition);
  }
  if (m_collect->IsBusy()) DrawCollectBanner(dc);
  if (m_measureTool.m_bArea) DrawMeasureArea(dc, m_measureTool.m_points);
  if (m_measureTool.m_bPerimeter) DrawMeasurePath(dc, m_measureTool.m_points);
  if (m_measureTool.m_bAngle) DrawMeasureAngle(dc, m_measureTool.m_points);
  if (!m_trackRecorder.GetPoints().empty() && m_trackRecorder.IsShown()) DrawTrack(dc, gnss);
  if (!m_vertexEditor.storedParts.empty()) DrawVertexEdit(dc);
  view->Draw();
  // Inside a paint the picture is shown right after; elsewhere the window
  // is told to show it.
  if (!m_painting) update();
}

// The top overlay cache restored to the map and its selection; its context,
// or null when the display has no such cache.
HDC CKel_MapperView::PrepareOverlayDC(ITF_Display* display, ITF_DisplayCache* cache) const {
  const int32_t overlay = display->GetTopOverlayCacheId();
  if (overlay < 0) return nullptr;
  cache->EraseCacheEnvelope(overlay, nullptr);
  cache->CopyBaseToCacheShifted(overlay, 0, 0);
  const int32_t selection = display->GetOverlayCacheId();
  if (selection >= 0) cache->DrawCacheIntoCacheAt(selection, overlay, 0, 0);
  HDC dc = nullptr;
  cache->GetCacheDC(overlay, &dc);
  return dc;
}

POINT CKel_MapperView::ToDevice(ITF_DisplayTrans* trans, const Gis_PointXYZ& at) const {
  const double xy[2] = {at.x, at.y};
  POINT device{};
  trans->MapPointToDevice(xy, &device);
  return device;
}

std::vector<POINT> CKel_MapperView::ToDevice(const std::vector<Gis_PointXYZ>& points) const {
  std::vector<POINT> device;
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans) return device;
  for (const Gis_PointXYZ& point : points) device.push_back(ToDevice(trans.get(), point));
  return device;
}
