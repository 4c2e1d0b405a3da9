// The view's creation, size, paint and end, and the engine objects it
// hands out.

#include "view/kel_mapper_view.h"

#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "gdi/gdi.h"
#include "resources/command_table.h"
#include "resources/resource_loader.h"
#include "settings/global_data.h"
#include "ui/ce_button_st.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "win/timers.h"
#include "win/window_messages.h"
#include "workspace/collect_messages.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// The GNSS direction icons, north first and clockwise, then the plain
// marker; 32 pixels in high resolution, else 16.
constexpr UINT kMarkerIconsHiRes[9] = {
    IDI_MARKER_N_HIRES,  IDI_MARKER_NE_HIRES, IDI_MARKER_E_HIRES,
    IDI_MARKER_SE_HIRES, IDI_MARKER_S_HIRES,  IDI_MARKER_SW_HIRES,
    IDI_MARKER_W_HIRES,  IDI_MARKER_NW_HIRES, IDI_MARKER_PLAIN_HIRES};
constexpr UINT kMarkerIcons[9] = {IDI_MARKER_N,  IDI_MARKER_NE, IDI_MARKER_E,
                                  IDI_MARKER_SE, IDI_MARKER_S,  IDI_MARKER_SW,
                                  IDI_MARKER_W,  IDI_MARKER_NW, IDI_MARKER_PLAIN};

// The view reacts to nothing when the visible extent changes.
int IgnoreExtentChange(const Gis_EnvelopeRect*) { return 1; }

}  // namespace

CKel_MapperView::CKel_MapperView(QWidget* parent) : QWidget(parent) {
  // Window creation: the map and the workspace exist before the window.
  RegisterHosts();
  m_bReady = 0;
  setObjectName(QStringLiteral("59648"));
  CGlobalData* global = CGlobalData::GetInstance();
  Gis_ObjPtr<ITF_Obj> mapObject;
  if (CreateEngineObject(L"Gis_GeoMap", mapObject)) m_map.QueryFrom(mapObject.get(), L"ITF_Map");
  // The program resolves and holds its data root before it makes its
  // window; a view made on its own resolves it here.
  if (!global->HasDataRoot() && !global->InitDataRoot())
    AfxMessageBox(L"配置系统默认存储路径失败！");
  global->LoadVersionMode();
  CreateWorkspace(*global);
  m_naviPoints.SetWorkspace(m_workspace.get());
  if (ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans())
    trans->SetChangeCallback(&IgnoreExtentChange);

  // WM_CREATE: the frame is already as large as the screen.
  SetTimer(GetSafeHwnd(), kTimerGnss, 1000, nullptr);
  SetTimer(GetSafeHwnd(), kTimerInspection, 3000, nullptr);
  CreateButtons();
  LoadMarkerIcons();
}

CKel_MapperView::~CKel_MapperView() {
  m_workspace.reset();
  DestroyMarkerIcons();
  DetachSurface();
  m_nearbyFeatures.clear();
  m_map = nullptr;
  LeaveHosts();
}

// The poles found near the position and the defect store's pole and
// database belong to the project that closed: a project opened next never
// offers them.
void CKel_MapperView::ForgetClosedProject() {
  m_nearbyFeatures.clear();
  m_faultStore.Init(Geo_string(), DefectWork::None);
}

void CKel_MapperView::RegisterHosts() {
  RegisteredHost<IMapViewHost>::Register(this);
  RegisteredHost<INavigationHost>::Register(this);
  RegisteredHost<ILayerDialogsHost>::Register(this);
  RegisteredHost<IQueryHost>::Register(this);
  RegisteredHost<ITaskView>::Register(this);
  RegisteredHost<RfidReader>::Register(&m_rfidReader);
}

void CKel_MapperView::LeaveHosts() {
  RegisteredHost<IMapViewHost>::Leave(this);
  RegisteredHost<INavigationHost>::Leave(this);
  RegisteredHost<ILayerDialogsHost>::Leave(this);
  RegisteredHost<IQueryHost>::Leave(this);
  RegisteredHost<ITaskView>::Leave(this);
  RegisteredHost<RfidReader>::Leave(&m_rfidReader);
}

// The manager keeps the storage flags and folders read here for its whole
// life; the configured work path is not used, work layers live under the
// projects folder. Both folders are the live data root's.
void CKel_MapperView::CreateWorkspace(CGlobalData& global) {
  Geo_string workPath, mapPath, projectsFolder;
  int workType = 0, mapType = 0;
  global.ReadWorkPath(workPath, workType);
  global.GetBaseMapFolder(mapPath, mapType);
  global.GetProjectFolder(projectsFolder);
  m_workspace = std::make_unique<CWorkspaceMgr>(m_map, workType != 0, projectsFolder, mapType != 0,
                                                mapPath, projectsFolder);
  m_workspace->SetProjectClosedHandler([this] { ForgetClosedProject(); });
  m_collect = &m_workspace->GetCollectStatus();
}

// A button that cannot be made would leave its member empty; Qt makes them
// always, so the failure messages have no road here.
void CKel_MapperView::CreateButtons() {
  const bool hiRes = AssumedScreenHiRes();
  const int edge = hiRes ? 32 : 16;
  const auto makeIconButton = [this, edge](int id, UINT icon) {
    auto* button = new CCeButtonST(this);
    button->setObjectName(QString::number(id));
    button->SetFlat(TRUE);
    button->SetFlatFocus(TRUE);
    button->SetIconIds(icon, edge, edge);
    button->resize(edge + 4, edge + 4);
    connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    return button;
  };
  m_insertPointButton = new QPushButton(
      QString::fromWCharArray(ProgramCommands().Tip(ID_WORK_INSERT_POINT, false)), this);
  m_insertPointButton->setObjectName(QString::number(ID_WORK_INSERT_POINT));
  m_insertPointButton->resize(hiRes ? 80 : 40, hiRes ? 40 : 20);
  connect(m_insertPointButton, &QPushButton::clicked, this,
          [this] { OnCommand(ID_WORK_INSERT_POINT); });
  m_gpsButton =
      makeIconButton(ID_VIEW_GPS_POSITION, hiRes ? IDI_GPS_POSITION_HIRES : IDI_GPS_POSITION);
  m_gpsButton->move(0, 0);
  m_onlineButton = makeIconButton(ID_VIEW_ONLINE_STATUS, hiRes ? IDI_OFFLINE_HIRES : IDI_OFFLINE);
  ShowOnlineState(false);
}

void CKel_MapperView::LoadMarkerIcons() {
  const bool hiRes = AssumedScreenHiRes();
  const int edge = hiRes ? 32 : 16;
  for (int i = 0; i < 9; ++i)
    m_directionIcons[i] = LoadIconSized(ProgramInstance(),
                                        hiRes ? kMarkerIconsHiRes[i] : kMarkerIcons[i], edge, edge);
}

void CKel_MapperView::DestroyMarkerIcons() {
  for (HICON& icon : m_directionIcons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
}

void CKel_MapperView::ShowOnlineState(bool online) {
  const bool hiRes = AssumedScreenHiRes();
  const int edge = hiRes ? 32 : 16;
  if (online) {
    m_onlineIcon = hiRes ? IDI_ONLINE_HIRES : IDI_ONLINE;
  } else {
    m_onlineIcon = hiRes ? IDI_OFFLINE_HIRES : IDI_OFFLINE;
  }
  m_onlineButton->SetIconIds(m_onlineIcon, edge, edge);
}

LRESULT CKel_MapperView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COLLECT_PROGRESS) {
    OnCollectProgress(CollectProgressOf(lParam));
    return 0;
  }
  if (message == WM_COLLECT_POSITION) {
    const CollectPosition& position = CollectPositionOf(lParam);
    OnCollectPosition(position.x, position.y, position.z, position.valid != 0);
    return 0;
  }
  if (message != WM_TIMER) return CWindowMessages::WindowProc(message, wParam, lParam);
  if (wParam == kTimerGnss) OnGnssTick();
  if (wParam == kTimerInspection) OnInspectionTick();
  return 0;
}

// Every size change makes a surface of the new size: the engine's picture
// is as large as the window.
void CKel_MapperView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->size().isEmpty()) return;
  FollowGeometry();
  m_insertPointButton->move(width() - m_insertPointButton->width(), 0);
  m_onlineButtonRect =
      QRect(QPoint(0, height() - m_onlineButton->height()), m_onlineButton->size());
  m_onlineButton->setGeometry(m_onlineButtonRect);
}

// A move comes before the size change of the same relayout, with the new
// size already set: both are followed at once.
void CKel_MapperView::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!size().isEmpty()) FollowGeometry();
}

void CKel_MapperView::FollowGeometry() {
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  if (m_dc && m_image.size() == size() && m_mapPlace && m_mapPlace->origin == origin) return;
  if (!m_dc || m_image.size() != size()) AttachSurface(size());
  KeepMapPlace(m_mapPlace);
  m_mapPlace = TakeMapPlace();
  m_bReady = 1;
  Refresh();
}

std::optional<CKel_MapperView::MapPlace> CKel_MapperView::TakeMapPlace() const {
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  double centre[2] = {};
  if (!trans || !trans->GetCenter(centre)) return std::nullopt;
  MapPlace place{mapTo(window(), QPoint(0, 0)), {}};
  trans->MapPointToDevice(centre, &place.centre);
  return place;
}

// The engine keeps the map's centre in the middle of a new frame; the
// centre moves by what the middle and the view's corner moved, so every
// map point stays on the window's pixel it was on.
void CKel_MapperView::KeepMapPlace(const std::optional<MapPlace>& before) {
  const std::optional<MapPlace> now = TakeMapPlace();
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  double perUnit = 0;
  if (!before || !now || !trans || !trans->GetPixelsPerUnit(&perUnit) || perUnit <= 0) return;
  const int dx = (now->centre.x - before->centre.x) - (before->origin.x() - now->origin.x());
  const int dy = (now->centre.y - before->centre.y) - (before->origin.y() - now->origin.y());
  if (dx == 0 && dy == 0) return;
  double centre[2] = {};
  trans->GetCenter(centre);
  centre[0] += dx / perUnit;
  centre[1] -= dy / perUnit;
  trans->SetCenter(centre);
}

void CKel_MapperView::AttachSurface(const QSize& size) {
  DetachSurface();
  m_image = QImage(size, QImage::Format_RGB32);
  m_image.fill(Qt::white);
  m_dc = CreateSurfaceDC(&m_image, 96, 96);
  const RECT frame{0, 0, size.width(), size.height()};
  if (ItfPtr<ITF_ActiveView> view = GetActiveView()) view->Attach(m_dc, &frame);
}

void CKel_MapperView::DetachSurface() {
  if (!m_dc) return;
  if (ItfPtr<ITF_ActiveView> view = GetActiveView()) view->Detach();
  DeleteDC(m_dc);
  m_dc = nullptr;
}

void CKel_MapperView::paintEvent(QPaintEvent*) {
  if (!m_bReady || !m_dc) return;
  m_painting = true;
  RefreshOverlay();
  DrawZoomRubber();
  m_painting = false;
  QPainter painter(this);
  LockSurface(m_dc);
  painter.drawImage(0, 0, m_image);
  UnlockSurface(m_dc);
}

CKel_MapperView::ItfPtr<ITF_ActiveView> CKel_MapperView::GetActiveView() const {
  ItfPtr<ITF_ActiveView> view;
  if (m_map) view.QueryFrom(m_map.get(), L"ITF_ActiveView");
  return view;
}

CKel_MapperView::ItfPtr<ITF_Display> CKel_MapperView::GetScreenDisplay() const {
  ItfPtr<ITF_ActiveView> view = GetActiveView();
  if (!view) return nullptr;
  ItfPtr<ITF_Display> display;
  view->GetDisplay(&display);
  return display;
}

CKel_MapperView::ItfPtr<ITF_DisplayTrans> CKel_MapperView::GetDisplayTrans() const {
  ItfPtr<ITF_Display> display = GetScreenDisplay();
  if (!display) return nullptr;
  ItfPtr<ITF_DisplayTrans> trans;
  display->GetDisplayTrans(&trans);
  return trans;
}

CKel_MapperView::ItfPtr<ITF_DisplayCache> CKel_MapperView::GetDisplayCache() const {
  ItfPtr<ITF_DisplayCache> cache;
  if (ItfPtr<ITF_Display> display = GetScreenDisplay())
    cache.QueryFrom(display.get(), L"ITF_DisplayCache");
  return cache;
}
