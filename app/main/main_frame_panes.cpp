// The GNSS status refresh of timer 1: the GPS status bar's three panes in
// the form its display mode selects, the command band's status text, the
// GPS button's image with its sound cues, the collection status of
// display mode 3, and the silence of a receiver that stopped sending.

#include "geo_mercator.h"
#include "geodesy/packed_angle.h"
#include "geodesy/text_formats.h"
#include "geometry/measure_tool.h"
#include "gnss_source/parse_nmea.h"
#include "itf_displaytrans.h"
#include "main/gnss_status_text.h"
#include "main/main_frame.h"
#include "settings/global_data.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace {

// Display modes of the GPS status bar.
constexpr int kShowDms = 1;
constexpr int kShowDegrees = 2;
constexpr int kShowCollection = 3;
constexpr int kShowPlane = 4;

constexpr int kDifferentialFix = 1;  // differential state of a corrected fix

constexpr const wchar_t* kNoValue = L"N/A";
constexpr const wchar_t* kNoStatusText = L"N/A\n 0-0";  // the band's without a receiver
constexpr const wchar_t* kSilentText = L"GPS无数据";    // the receiver sends nothing

std::wstring Dms(double degrees, bool longitude) {
  Geo_string text;
  FormatDms(text, DegreesToDms(degrees), longitude);
  return text.c_str();
}

// The web-map test comes first, so such a project is measured as Mercator whatever IsProjected
// returns for it.
CMeasureTool::Coords CoordsOf(const CWorkspaceMgr& workspace) {
  if (workspace.IsWebMapProject()) return CMeasureTool::Coords::Mercator;
  return workspace.IsProjected() == 0 ? CMeasureTool::Coords::LonLat : CMeasureTool::Coords::Plane;
}

CMeasureTool::Points ToPoints(const std::vector<SketchVertex>& sketch) {
  CMeasureTool::Points points;
  points.reserve(sketch.size());
  for (const SketchVertex& v : sketch) points.push_back({v.x, v.y, v.z});
  return points;
}

}  // namespace

// Each refresh walks the cases in order: closed, silent, open without a position, position,
// corrected position. m_gpsState remembers which of them the bars already show, so images and
// sounds change only when the case does, while the status text and the position are rewritten on
// each pass that reaches them. The comparisons with < and > rely on kGpsPosition and
// kGpsDifferential being numbered above kGpsOpen.
void CMainFrame::RefreshGnssStatus() {
  const int mode = m_gpsStatusBar->GetDisplayMode();
  if (!m_bGnssOpen) {
    if (m_gpsState != kGpsClosed) {
      ShowPanes(kNoValue, kNoValue, kNoValue);
      m_cmdBands.SetStatusText(kNoStatusText);
      m_gpsState = kGpsClosed;
    }
    // The sketch's figures need no receiver, so this mode is refreshed even while the source is
    // closed, and after the N/A reset above.
    if (mode == kShowCollection) RefreshCollectStatus();
    return;
  }
  if (m_gnss->IsSourceSilent()) {
    ShowReceiverSilent();
    return;
  }
  if (m_gpsState == kGpsSilent) {
    // Heard again: as just opened, until the next fix.
    ShowPanes(kNoValue, kNoValue, kNoValue);
    SetGpsImage(kGpsImageNoPosition);
    // Leaving kGpsSilent here keeps that state out of the ordered comparisons below. The next fix
    // then counts as a new one and brings its image and sound.
    m_gpsState = kGpsClosed;
  }
  CGlobalData* global = CGlobalData::GetInstance();
  const CKel_MapperView* view = GetView();
  const CWorkspaceMgr* workspace = view ? view->GetWorkspaceMgr() : nullptr;
  double x = 0, y = 0, h = 0;
  // The two degree modes take x and y as longitude and latitude; the collection and plane modes
  // take them in the map's coordinates. ShowPosition reads them by the same mode, so the two
  // choices must stay in step.
  const bool geographic = mode == kShowDms || mode == kShowDegrees;
  const bool position = workspace && (geographic ? workspace->GetGpsGeoPosition(x, y, h)
                                                 : workspace->GetGpsMapPosition(x, y, h));
  const std::wstring accuracy = position ? FormatAccuracy(global->GetAccuracy()) : kNoValue;
  // The satellite counts are shown without a position too: 9 in view and 4 in the GGA data give
  // "N/A" above "9-4".
  m_cmdBands.SetStatusText(accuracy + L"\n" + std::to_wstring(global->GetGsv().satellitesInView) +
                           L"-" + std::to_wstring(global->GetGga().satellites));
  if (!position) {
    // Only a position that was there can be lost. Setting kGpsOpen afterwards keeps the sound from
    // repeating on each refresh without a fix.
    if (m_gpsState > kGpsOpen) {
      ShowPanes(kNoValue, kNoValue, kNoValue);
      SetGpsImage(kGpsImageNoPosition);
      global->PlaySound352();
      m_gpsState = kGpsOpen;
    }
    if (mode == kShowCollection) RefreshCollectStatus();
    return;
  }
  ShowPosition(mode, x, y, h);
  // A first fix that is already corrected passes through this block and the differential one in
  // the same call: both sounds are asked for, and the state ends as kGpsDifferential.
  if (m_gpsState < kGpsPosition) {
    SetGpsImage(kGpsImagePosition);
    global->PlaySound351();
    m_gpsState = kGpsPosition;
  }
  // Starts at 0, which counts as uncorrected, as does any value but 1.
  int diffState = 0;
  global->GetDiffState(diffState);
  if (diffState == kDifferentialFix) {
    if (m_gpsState != kGpsDifferential) {
      SetGpsImage(kGpsImageDifferential);
      global->PlayGpsStateSound(true);
      m_gpsState = kGpsDifferential;
    }
  } else if (m_gpsState == kGpsDifferential) {
    SetGpsImage(kGpsImagePosition);
    global->PlayGpsStateSound(false);
    m_gpsState = kGpsPosition;
  }
}

// A frozen position would let a crew walk on collecting nothing: the fix
// goes, so the map's marker, the collection and the reports stop, and the
// bars say why.
void CMainFrame::ShowReceiverSilent() {
  // The caller comes here on each refresh while the silence lasts; the work is done once.
  if (m_gpsState == kGpsSilent) return;
  CGlobalData* global = CGlobalData::GetInstance();
  // Tested before the state is overwritten below: the loss sounds only if a position was shown
  // until now.
  if (m_gpsState > kGpsOpen) global->PlaySound352();
  global->ClearGnssData();
  ShowPanes(kSilentText, kNoValue, kNoValue);
  m_cmdBands.SetStatusText(kNoStatusText);
  SetGpsImage(kGpsImageNoPosition);
  m_gpsState = kGpsSilent;
  // The overlay is refreshed after ClearGnssData, so it is not drawn from the old fix.
  if (CKel_MapperView* view = GetView()) view->RefreshOverlay();
}

void CMainFrame::ShowPosition(int mode, double x, double y, double h) {
  const std::wstring height = FormatFixed(h, 3);
  if (mode == kShowDms) {
    ShowPanes(Dms(x, true), Dms(y, false), height);
  } else if (mode == kShowDegrees) {
    ShowPanes(FormatDegrees(x, true).c_str(), FormatDegrees(y, false).c_str(), height);
  } else if (mode == kShowPlane) {
    // The view needs no null test: the caller gets a position only through a view's workspace.
    const CWorkspaceMgr* workspace = GetView()->GetWorkspaceMgr();
    if (workspace->IsWebMapProject()) {
      double lon = 0, lat = 0, z = 0;
      // A web map's position is in Mercator metres, not in the project's plane system, so it goes
      // back to longitude and latitude and from there to the plane. If that fails, only the height
      // is shown. The converted z is dropped in favour of the receiver's h.
      MercatorToLonLat(x, y, lon, lat);
      if (!workspace->GeoToPlane(lon, lat, h, x, y, z)) {
        ShowPanes(kNoValue, kNoValue, height);
        return;
      }
    }
    ShowPanes(FormatFixed(x, 2), FormatFixed(y, 2), height);
  } else {
    RefreshCollectStatus();
  }
}

// Shows the size of the sketch being collected in the edit layer. Point layers blank the panes,
// having nothing to measure; with another kind, or without an edit layer, the panes keep what they
// showed.
void CMainFrame::RefreshCollectStatus() {
  CKel_MapperView* view = GetView();
  if (!view) return;
  CWorkspaceMgr* workspace = view->GetWorkspaceMgr();
  const FeatureKind kind = workspace->GetEditGeomType();
  if (IsPointKind(kind)) {
    ShowPanes(L"", L"", L"");
    return;
  }
  if (kind != FeatureKindLine && kind != FeatureKindPolygon) return;
  CWorkspaceMgr::Layer layer;
  if (!workspace->GetEditLayer(layer) || !layer) return;
  const std::vector<SketchVertex> sketch =
      workspace->GetCollectStatus().GetSketch(Geo_string(layer->GetName()));
  const CMeasureTool::Points points = ToPoints(sketch);
  const CMeasureTool::Coords coords = CoordsOf(*workspace);
  const std::wstring count = std::to_wstring(sketch.size());
  // The vertex count sits in the second pane for a line and in the third for a polygon. A line of
  // 5 vertices and 120 m shows "m:120" and "5"; a polygon of 4 vertices, 100 m around and 600
  // square metres, shows "m:100", "㎡:600" and "4".
  if (kind == FeatureKindLine) {
    ShowPanes(
        L"m:" + FormatWhole(CMeasureTool::PathLength(coords, points, korvath_map::kUnitsMetre)),
        count, L"");
    return;
  }
  double area = 0, perimeter = 0;
  CMeasureTool::AreaPerimeter(coords, points, korvath_map::kUnitsMetre, area, perimeter);
  ShowPanes(L"m:" + FormatWhole(perimeter), L"㎡:" + FormatWhole(area), count);
}

void CMainFrame::ShowPanes(const std::wstring& first, const std::wstring& second,
                           const std::wstring& third) {
  const std::wstring* texts[] = {&first, &second, &third};
  for (int i = 0; i < 3; ++i) m_gpsStatusBar->SetPaneText(i, QString::fromStdWString(*texts[i]));
}

void CMainFrame::SetGpsImage(int image) { m_cmdBands.SetButtonImage(0, ID_GPS_OPEN_CLOSE, image); }
