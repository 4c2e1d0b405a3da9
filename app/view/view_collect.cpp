// Collection: GNSS and stylus positions become sketch vertices of the edit
// layer or new features of it. A GNSS point is the average the workspace's
// worker reports; lines and areas grow by one vertex every few GNSS ticks
// and by averaged inserts. Saving offers the sketch's feature in the
// attribute dialog, which stores it.

#include "engine_binding/engine_out.h"
#include "frame/map_frame.h"
#include "geometry/feature_fields.h"
#include "geometry/feature_geometry.h"
#include "itf_layer.h"
#include "itf_vector_layer_agent.h"
#include "settings/collect_status.h"
#include "settings/global_data.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr wchar_t kNoFixCollect[] = L"采集失败，GPS未定位！";
constexpr wchar_t kNoLayerCollect[] = L"采集失败，没有可采集的图层！";
constexpr wchar_t kNoFixInsert[] = L"插点失败，GPS未定位！";

struct CollectSettings {
  int pointSamples = 0;   // fixes averaged for a point feature
  int vertexSamples = 0;  // fixes averaged for an inserted vertex
  int timedTicks = 0;     // GNSS ticks between timed vertices
};

CollectSettings ReadCollectSettings() {
  CollectSettings settings;
  CGlobalData::GetInstance()->GetCollectSettings(settings.pointSamples, settings.vertexSamples,
                                                 settings.timedTicks);
  return settings;
}

SketchVertex ToVertex(const Gis_PointXYZ& at) { return {at.x, at.y, at.z}; }

}  // namespace

bool CKel_MapperView::GetEditLayerName(Geo_string& name) const {
  CWorkspaceMgr::Layer layer;
  if (!m_workspace->GetEditLayer(layer) || !layer) return false;
  name = Geo_string(layer->GetName());
  return true;
}

void CKel_MapperView::OnStartPauseCollect() {
  if (!m_workspace->GetTaskKind().collects) {
    RunDialog(IDD_TASK_SCHEDULE, this);
    return;
  }
  if (!m_collect->IsCollecting() && !CGlobalData::GetInstance()->HasFix()) {
    AfxMessageBox(kNoFixCollect);
    return;
  }
  // Nothing shows a collection that collects nothing: without a layer to
  // collect into (none loads from a program folder that only reads) the
  // crew is told why.
  if (!m_collect->IsCollecting() && m_workspace->GetEditGeomType() == FeatureKindNone) {
    AfxMessageBox(kNoLayerCollect);
    return;
  }
  if (m_collect->GetMode() == CCollectStatus::kCollectGnss) {
    m_collect->SetCollecting(!m_collect->IsCollecting());
    RefreshModeImages();
    // A point is one averaging run; a pause never starts a second one.
    if (m_collect->IsCollecting() && m_workspace->GetEditGeomType() == FeatureKindPoint) {
      CWaitCursor wait;
      m_collect->SetSampleCount(0);
      m_workspace->StartAveraging(GetSafeHwnd(), ReadCollectSettings().pointSamples, false);
    }
  }
  EndMeasure();
  if (m_vertexEditor.subMode != VertexSubMode::None) {
    CancelVertexEdit();
    m_vertexEditor.subMode = VertexSubMode::None;
  }
  m_bTracking = !m_bTracking;
}

void CKel_MapperView::OnInsertPoint() {
  if (!CGlobalData::GetInstance()->HasFix()) {
    AfxMessageBox(kNoFixInsert);
    return;
  }
  CWaitCursor wait;
  const FeatureKind kind = m_workspace->GetEditGeomType();
  if (kind != FeatureKindLine && kind != FeatureKindPolygon) return;
  m_collect->SetInserting(true);
  m_collect->SetSampleCount(0);
  m_workspace->StartAveraging(GetSafeHwnd(), ReadCollectSettings().vertexSamples, false);
}

void CKel_MapperView::OnCollectProgress(int samples) {
  m_collect->SetSampleCount(samples);
  if (m_collect->IsBusy()) RefreshOverlay();
}

// The averaging worker's result. It may arrive after the project closed or
// the edit layer changed: it then goes to whatever layer is edited now, or
// nowhere without one.
void CKel_MapperView::OnCollectPosition(double x, double y, double z, bool valid) {
  m_bTracking = false;
  const FeatureKind kind = m_workspace->GetEditGeomType();
  if (!valid) {
    // Nothing collects any more: the start button and the banner say so
    // before the message does.
    m_collect->SetInserting(false);
    if (kind == FeatureKindPoint) m_collect->SetCollecting(false);
    RefreshModeImages();
    RefreshOverlay();
    AfxMessageBox(kNoFixCollect);
    return;
  }
  const Gis_PointXYZ at{x, y, z};
  if (kind == FeatureKindPoint) {
    m_collect->SetBusy(true);
    CGlobalData::GetInstance()->PlayToolSound();
    AddPointAt(at);
    m_collect->SetBusy(false);
    m_collect->SetCollecting(false);
  } else if (kind == FeatureKindLine || kind == FeatureKindPolygon) {
    m_collect->SetBusy(true);
    AddGpsVertex(at);
    m_collect->SetBusy(false);
    m_collect->SetInserting(false);
  } else {
    m_collect->SetInserting(false);
    return;
  }
  RefreshModeImages();
  RefreshOverlay();
}

// Timer 1's part in line and area collection: every seqLineIntl-th tick
// that brings a fix adds the position.
void CKel_MapperView::AddTimedVertex(const Gis_PointXYZ& position) {
  if (m_collect->GetMode() != CCollectStatus::kCollectGnss || !m_collect->IsCollecting() ||
      m_workspace->GetEditGeomType() == FeatureKindPoint)
    return;
  if (m_timedVertexTicks < ReadCollectSettings().timedTicks - 1) {
    ++m_timedVertexTicks;
    return;
  }
  AddGpsVertex(position);
  CGlobalData::GetInstance()->PlayPointSound();
  m_timedVertexTicks = 0;
}

void CKel_MapperView::AddGpsVertex(const Gis_PointXYZ& at) {
  Geo_string name;
  if (GetEditLayerName(name)) m_collect->AddVertex(name, ToVertex(at));
}

void CKel_MapperView::AddTapVertex(const Gis_PointXYZ& at) {
  AddGpsVertex(Gis_PointXYZ{at.x, at.y, 0});
}

void CKel_MapperView::AddTapPoint(const Gis_PointXYZ& at) {
  AddPointAt(Gis_PointXYZ{at.x, at.y, 0});
}

void CKel_MapperView::AddPointAt(const Gis_PointXYZ& at) { AddFeature({at}); }

void CKel_MapperView::OnSaveCollect() {
  Geo_string name;
  if (!GetEditLayerName(name)) return;
  std::vector<Gis_PointXYZ> points;
  for (const SketchVertex& v : m_collect->GetSketch(name)) points.push_back({v.x, v.y, v.z});
  const FeatureKind kind = m_workspace->GetEditGeomType();
  if (kind == FeatureKindPoint) return;
  const FeatureKindRow& row = FeatureKindRowOf(kind);
  if (points.size() < row.minimumVertices) {
    AfxMessageBox(row.tooFewVertices);
    return;
  }
  if (m_collect->GetMode() == CCollectStatus::kCollectGnss) {
    m_collect->SetCollecting(false);
    RefreshModeImages();
  }
  m_collect->SetBusy(true);
  CGlobalData::GetInstance()->PlayToolSound();
  AddFeature(std::move(points));
  m_collect->ClearSketch(name);
  m_collect->SetBusy(false);
  m_bTracking = false;
  RefreshOverlay();
}

bool CKel_MapperView::AddFeature(std::vector<Gis_PointXYZ> points) {
  CWorkspaceMgr::Layer layer;
  if (!m_workspace->GetEditLayer(layer) || !layer) return false;
  ITF_VectorFeaturePtr feature;
  if (!CreateVectorFeature(layer.get(), points, feature)) return false;
  const Geo_string name(layer->GetName());
  std::vector<FieldDef> fields;
  m_workspace->GetLayerFields(name, fields);
  const ItfPtr<ITF_Geometry> geometry =
      TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
  FillFeatureMeasures(feature.get(), geometry.get(), fields);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  CGlobalData::GetInstance()->GetGnssTime(year, month, day, hour, minute, second);
  FillDateFields(feature.get(), fields, FormatDateTime(year, month, day, hour, minute, second));

  // The dialog reads the feature and its layer from the view while it runs.
  m_identifiedFeature = feature;
  m_identifiedLayer = name;
  const int result = RunDialog(IDD_TAB_ATTRITUTE, this);
  m_identifiedFeature = nullptr;
  m_identifiedLayer = Geo_string();
  if (result == IDOK) DrawNewGeometry(layer, geometry.get());
  return true;
}

// Measured in the project's coordinates, as the measuring tools do.
void CKel_MapperView::FillFeatureMeasures(ITF_VectorFeature* feature, ITF_Geometry* geometry,
                                          const std::vector<FieldDef>& fields) {
  double length = 0, area = 0;
  GetProjectGeometryMeasure(geometry, *m_workspace, length, area);
  FillMeasureFields(feature, fields, area, length);
}

// The stored feature shows before the layers are next drawn: it is drawn
// into the map's picture with the layer's own symbol.
void CKel_MapperView::DrawNewGeometry(const ItfPtr<ITF_Layer>& layer, ITF_Geometry* geometry) {
  ItfPtr<ITF_Display> display = GetScreenDisplay();
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!display || !geometry || !m_workspace->AttachLayerAgent(layer, agent)) return;
  const ItfPtr<ITF_Symbol> symbol =
      TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { agent->GetLayerSymbol(out); });
  if (symbol) display->SetSymbolPtr(symbol.get());
  display->StartDrawing();
  display->DrawGeometryPtr(geometry);
  display->FinishDrawing();
  RefreshOverlay();
}

void CKel_MapperView::OnUndoAll() {
  if (MessageBox(this, L"是否真的要撤销所有编辑点", nullptr,
                 MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) == IDNO)
    return;
  Geo_string name;
  if (GetEditLayerName(name)) m_collect->ClearSketch(name);
  RefreshOverlay();
  if (m_collect->GetMode() == CCollectStatus::kCollectGnss) {
    m_collect->SetCollecting(false);
    RefreshModeImages();
  }
  m_bTracking = false;
}

void CKel_MapperView::OnUndoOne() {
  Geo_string name;
  if (GetEditLayerName(name)) m_collect->RemoveLastVertex(name);
  RefreshOverlay();
}

void CKel_MapperView::OnManualCollect() {
  EndMeasure();
  SyncToolButtons();
  CancelVertexEdit();
  m_vertexEditor.subMode = VertexSubMode::None;
  m_collect->SetMode(CCollectStatus::kCollectManual);
  ChooseManualCollectTool();
  m_collect->SetCollecting(false);
  RefreshModeImages();
  m_bTracking = false;
}

void CKel_MapperView::ChooseManualCollectTool() {
  const MapTool tool = FeatureKindRowOf(m_workspace->GetEditGeomType()).tapTool;
  if (tool != ToolNone) m_currentTool = tool;
}

Geo_string CKel_MapperView::FormatCollectStatus(const Geo_string& layer, FeatureKind kind) {
  if (m_frame && m_frame->IsGnssSilent()) return m_collect->FormatSilentLine(kind, layer);
  return m_collect->FormatStatusLine(kind, layer);
}
