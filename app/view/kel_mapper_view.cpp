#include "kel_mapper_view.h"

#include <QResizeEvent>
#include <string>

#include "ce_button_st.h"
#include "dialog_registry.h"
#include "engine_binding.h"
#include "geo_message_box.h"
#include "global_data.h"
#include "stand_in_calls.h"
#include "workspace_mgr.h"

CKel_MapperView* g_pMapperView = nullptr;

namespace {

constexpr UINT kGatherDataDialog = 481;
constexpr UINT kWorkInitDialog = 475;  // the start-up workspace dialog

// The online-status button's icon edge and pictures.
int OnlineButtonEdge() { return CGlobalData::GetInstance()->IsHiRes() ? 47 : 23; }
UINT OnlineIcon(bool online) {
  const bool hiRes = CGlobalData::GetInstance()->IsHiRes();
  if (online) return hiRes ? 635 : 638;
  return hiRes ? 640 : 639;
}

}  // namespace

CKel_MapperView::CKel_MapperView(QWidget* parent)
    : QWidget(parent), m_onlineButton(new CCeButtonST(this)) {
  g_pMapperView = this;
  setObjectName(QStringLiteral("59648"));
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);
  CGlobalData* global = CGlobalData::GetInstance();
  global->LoadVersionMode();
  global->InitDataRoot();
  CreateWorkspace(*global);
  m_onlineButton->setObjectName(QString::number(kOnlineButtonId));
  m_onlineButton->SetFlat(TRUE);
  m_onlineButton->SetFlatFocus(TRUE);
  ShowOnlineState(false);
  const int edge = OnlineButtonEdge();
  m_onlineButton->resize(edge + 4, edge + 4);
}

CKel_MapperView::~CKel_MapperView() { g_pMapperView = nullptr; }

// The manager keeps the storage flags and folders read here for its whole
// life; the configured work path is not used, work layers live under the
// projects folder.
void CKel_MapperView::CreateWorkspace(CGlobalData& global) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_Obj> mapObject;
  if (CreateEngineObject(L"Gis_GeoMap", mapObject)) m_map.QueryFrom(mapObject.get(), L"ITF_Map");
  Geo_string workPath, mapPath, projectsFolder;
  int workType = 0, mapType = 0;
  global.ReadWorkPath(workPath, workType);
  global.ReadMapPath(mapPath, mapType);
  global.GetProjectFolder(projectsFolder);
  m_workspace = std::make_unique<CWorkspaceMgr>(m_map, workType != 0, projectsFolder, mapType != 0,
                                                mapPath, projectsFolder);
}

void CKel_MapperView::RunWorkspaceDialog() {
  if (RunDialog(kWorkInitDialog, this) == IDOK) m_workspace->RefreshView();
}

bool CKel_MapperView::CheckPendingEdits() {
  RecordStandInCall("CKel_MapperView::CheckPendingEdits");
  if (!m_pendingSketch) return false;
  return RunDialog(kGatherDataDialog, this) != IDCANCEL;
}

void CKel_MapperView::PositionOnlineButton() {
  RecordStandInCall("CKel_MapperView::PositionOnlineButton");
}

void CKel_MapperView::EndMeasure() { RecordStandInCall("CKel_MapperView::EndMeasure"); }

void CKel_MapperView::CancelVertexEdit() { RecordStandInCall("CKel_MapperView::CancelVertexEdit"); }

void CKel_MapperView::RefreshOverlay() { RecordStandInCall("CKel_MapperView::RefreshOverlay"); }

void CKel_MapperView::UpdateButton(ViewButton button) {
  RecordStandInCall("CKel_MapperView::UpdateButton " + std::to_string(static_cast<int>(button)));
}

void CKel_MapperView::OnCommand(UINT command) {
  RecordStandInCall("CKel_MapperView::OnCommand " + std::to_string(command));
}

bool CKel_MapperView::OpenProject(const Geo_string& name, std::vector<Geo_string>& errors) {
  return m_workspace->OpenProject(name, errors);
}

void CKel_MapperView::PrepareInspectionLayers() {
  RecordStandInCall("CKel_MapperView::PrepareInspectionLayers");
}

void CKel_MapperView::ShowOnlineState(bool online) {
  const int edge = OnlineButtonEdge();
  m_onlineIcon = OnlineIcon(online);
  m_onlineButton->SetIconIds(m_onlineIcon, edge, edge);
}

void CKel_MapperView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_bLaidOut = true;
  // At the left edge, above the bars at the bottom.
  m_onlineButton->move(0, height() - m_onlineButton->height());
}
