/*
 * Lists the store's waypoints and turns the selected one into the navigation target. The radio
 * pair sets the coordinate system in which FillWaypointList loads the rows, and the selected row's
 * texts are what the other handlers work from. Navigation takes two steps: OnEnable puts the
 * waypoint into the store as the target, then OnStart finds it there, switches navigation on and
 * closes the dialog. Target and navigating flag live in the store, not in the dialog, so a later
 * dialog can still end the run with OnEnd. Adding and editing go through RunEditor, and the list
 * is refilled after a change.
 */
#include "navigation/dlg_navi_point_manage.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "geo_number_text.h"
#include "navigation/dlg_edit_nav_point.h"
#include "navigation/navigation_host.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"
#include "win/window_messages.h"
#include "workspace/workspace_mgr.h"

namespace {

constexpr int IDC_STATIC = -1;
constexpr int kNavigatingToTarget = 1;
// The lParam of WM_LIST_ROW_BUTTON, telling which button of a row was tapped.
constexpr LPARAM kDeleteButton = 0;
constexpr LPARAM kEditButton = 1;

// Longitude and latitude to the tenth of a millimetre or so, plane
// coordinates to the centimetre.
int DecimalsOf(bool wgs84) { return wgs84 ? 7 : 2; }

}  // namespace

// `view` must not be null: its store is fetched in the initialisers and kept by reference.
CDlgNaviPointManage::CDlgNaviPointManage(QWidget* parent, INavigationHost* view)
    : CAdScreenDlg(IDD, parent),
      m_view(view),
      m_store(view->GetNaviPointDb()),
      m_list(new CListCtrlCl),
      m_wgs84(new QRadioButton(QStringLiteral("WGS84"))),
      m_target(new QRadioButton(QStringLiteral("目标坐标"))),
      m_name(new QLabel),
      m_east(new QLabel),
      m_north(new QLabel) {
  setWindowTitle(QStringLiteral("航点管理"));
  PlaceControl(m_list, IDC_LIST_WAYPOINTS, QRect(4, 4, 152, 78));
  AddButton(IDC_BUTTON_IMPORT, QStringLiteral("导入航点"), QRect(4, 86, 48, 14));
  AddButton(IDC_BUTTON_ADD, QStringLiteral("添加航点"), QRect(56, 86, 48, 14));
  AddButton(IDC_BUTTON_CLEAR, QStringLiteral("清空航点"), QRect(108, 86, 48, 14));
  // The pair's handlers keep one of them checked.
  for (QRadioButton* radio : {m_wgs84, m_target}) radio->setAutoExclusive(false);
  PlaceControl(m_wgs84, IDC_RADIO_WGS84, QRect(8, 104, 60, 12));
  PlaceControl(m_target, IDC_RADIO_TARGET, QRect(84, 104, 60, 12));
  connect(m_wgs84, &QRadioButton::clicked, this, [this] { OnCommand(IDC_RADIO_WGS84); });
  connect(m_target, &QRadioButton::clicked, this, [this] { OnCommand(IDC_RADIO_TARGET); });
  PlaceControl(new QGroupBox(QStringLiteral("当前航点")), IDC_GROUP_CURRENT,
               QRect(4, 118, 152, 42));
  const struct {
    const char* label;
    QLabel* value;
    int id;
  } rows[] = {{"名称：", m_name, IDC_STATIC_NAME},
              {"东向：", m_east, IDC_STATIC_EAST},
              {"北向：", m_north, IDC_STATIC_NORTH}};
  // Three rows of 10 from 128 end at 158, inside the group box, which reaches 118 + 42 = 160.
  int y = 128;
  for (const auto& row : rows) {
    PlaceControl(new QLabel(QString::fromUtf8(row.label)), IDC_STATIC, QRect(10, y, 28, 10));
    PlaceControl(row.value, row.id, QRect(40, y, 112, 10));
    y += 10;
  }
  AddButton(IDC_BUTTON_ENABLE, QStringLiteral("启用  >>"), QRect(4, 164, 48, 14));
  AddButton(IDC_BUTTON_START, QStringLiteral("开始导航"), QRect(56, 164, 48, 14));
  AddButton(IDC_BUTTON_END, QStringLiteral("结束"), QRect(108, 164, 48, 14));
  // Follows the selection both ways; FillWaypointList turns the button off itself after a refill.
  connect(m_list, &QTableWidget::itemSelectionChanged, this,
          [this] { EnableItem(IDC_BUTTON_ENABLE, m_list->GetSelectedRow() >= 0); });
}

BOOL CDlgNaviPointManage::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  // Navigation may be running from an earlier dialog, so the button follows the store and not this
  // dialog's history.
  EnableItem(IDC_BUTTON_END, m_store.IsNavigating());
  // The mode has to be set before FillWaypointList, which reads it from the radios to choose what
  // to load.
  m_wgs84->setChecked(true);
  m_target->setChecked(false);
  m_target->setEnabled(m_view->GetWorkspaceMgr()->HasTransParams());
  SetupList();
  FillWaypointList();
  return TRUE;
}

void CDlgNaviPointManage::SetupList() {
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(18);
  // The columns take a quarter and twice three eighths of the width, which adds up to the whole
  // less rounding: 230 pixels give 57, 86 and 86.
  const int width = m_list->viewport()->width();
  m_list->InsertColumn(0, L"航点名", LVCFMT_CENTER, width / 4);
  m_list->InsertColumn(1, L"东向", LVCFMT_CENTER, width * 3 / 8);
  m_list->InsertColumn(2, L"北向", LVCFMT_CENTER, width * 3 / 8);
  m_list->CreateRowButtons();
}

bool CDlgNaviPointManage::IsWgs84Mode() const { return m_wgs84->isChecked(); }

void CDlgNaviPointManage::FillWaypointList() {
  m_list->DeleteAllItems();
  const bool wgs84 = IsWgs84Mode();
  std::vector<NaviPoint> points;
  // Both calls fill the same structure: x and y are longitude and latitude after LoadAll, plane
  // coordinates after LoadList.
  wgs84 ? m_store.LoadAll(points) : m_store.LoadList(points);
  for (const NaviPoint& point : points) {
    const int row = m_list->InsertItem(m_list->GetItemCount(), point.name.c_str());
    m_list->SetItemText(row, 1, Geo_string(point.x, DecimalsOf(wgs84)).c_str());
    m_list->SetItemText(row, 2, Geo_string(point.y, DecimalsOf(wgs84)).c_str());
  }
  // The refill drops the old rows and their selection with them, so there is nothing to enable
  // until a row is picked again.
  EnableItem(IDC_BUTTON_ENABLE, false);
}

bool CDlgNaviPointManage::GetSelectedWaypoint(NaviPoint& point) const {
  const int row = m_list->GetSelectedRow();
  if (row < 0) return false;
  // The name is the key to the stored waypoint: deleting, enabling and the id lookup in OnEdit go
  // by it. point.ID is left as the caller had it, and x and y carry no more decimals than the row
  // shows.
  point.name = m_list->GetItemText(row, 0);
  point.x = Geo_TextToDouble(m_list->GetItemText(row, 1));
  point.y = Geo_TextToDouble(m_list->GetItemText(row, 2));
  return true;
}

BOOL CDlgNaviPointManage::OnCommand(UINT id) {
  switch (id) {
    case IDC_RADIO_WGS84:
    case IDC_RADIO_TARGET:
      // Both are set from the id, since a tap on the checked radio would otherwise uncheck it. The
      // rows are then loaded again, as their coordinates belong to the mode.
      m_wgs84->setChecked(id == IDC_RADIO_WGS84);
      m_target->setChecked(id == IDC_RADIO_TARGET);
      FillWaypointList();
      return TRUE;
    case IDC_BUTTON_IMPORT:
      OnImport();
      return TRUE;
    case IDC_BUTTON_ADD:
      OnAdd();
      return TRUE;
    case IDC_BUTTON_CLEAR:
      OnClear();
      return TRUE;
    case IDC_BUTTON_ENABLE:
      OnEnable();
      return TRUE;
    case IDC_BUTTON_START:
      OnStart();
      return TRUE;
    case IDC_BUTTON_END:
      OnEnd();
      return TRUE;
    default:
      return CAdScreenDlg::OnCommand(id);
  }
}

LRESULT CDlgNaviPointManage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LIST_ROW_BUTTON || wParam != IDC_LIST_WAYPOINTS)
    return CAdScreenDlg::WindowProc(message, wParam, lParam);
  // Both handlers work on the selected row; the message only tells which button it was.
  if (lParam == kDeleteButton) OnDelete();
  if (lParam == kEditButton) OnEdit();
  return 0;
}

// The editor is a modal run of its own, which must not start inside the
// paint: it is asked for once the paint is over.
void CDlgNaviPointManage::paintEvent(QPaintEvent* event) {
  CAdScreenDlg::paintEvent(event);
  if (!m_bFirstPaint || !m_bOpenEditor) return;
  // Cleared before the editor is asked for, so that further paints, those under the open editor
  // included, do not ask for a second one.
  m_bFirstPaint = false;
  QTimer::singleShot(0, this, [this] {
    // The name stays empty, as the editor proposes one for a new waypoint. With `this` as its
    // context, the timer call is dropped if the dialog is destroyed first.
    NaviPoint point;
    point.x = m_preset.x;
    point.y = m_preset.y;
    if (RunEditor(point, false, true, m_bPresetWgs84)) FillWaypointList();
  });
}

bool CDlgNaviPointManage::RunEditor(const NaviPoint& point, bool edit, bool positionGiven,
                                    bool wgs84) {
  // The members must be filled before DoModal, because the editor's OnInitDialog reads them to set
  // up its controls. Cancel and the map pick both give false, so callers refill the list only
  // after OK.
  CDlgEditNavPoint editor(this, m_view);
  editor.m_bEdit = edit;
  editor.m_bPositionGiven = positionGiven;
  editor.m_bWgs84 = wgs84;
  editor.m_strName = point.name;
  editor.m_dX = point.x;
  editor.m_dY = point.y;
  editor.m_nId = point.ID;
  return editor.DoModal() == IDOK;
}

void CDlgNaviPointManage::OnImport() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"航点文件(*.csv)|*.csv||", this);
  if (dialog.DoModal() != IDOK) return;
  // The mode of the radios goes along with the path, so the system chosen on screen applies to the
  // file's coordinates.
  if (m_store.ImportCsv(dialog.GetPathName(), IsWgs84Mode())) FillWaypointList();
}

void CDlgNaviPointManage::OnAdd() {
  // With neither an edit nor a given position, the editor ignores the zeros of the empty point and
  // starts with blank coordinates.
  if (RunEditor(NaviPoint{}, false, false, IsWgs84Mode())) FillWaypointList();
}

void CDlgNaviPointManage::OnEdit() {
  NaviPoint point;
  if (!GetSelectedWaypoint(point)) return;
  // The rows hold no ids, so the id the editor needs for its update is looked up by name.
  point.ID = m_store.FindPointId(point.name);
  if (RunEditor(point, true, false, IsWgs84Mode())) FillWaypointList();
}

void CDlgNaviPointManage::OnDelete() {
  NaviPoint point;
  if (!GetSelectedWaypoint(point)) return;
  if (MessageBox(this, L"是否删除选择点！", nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (m_store.DeletePoint(point.name)) FillWaypointList();
}

void CDlgNaviPointManage::OnClear() {
  if (MessageBox(this, L"是否确认清空所有航点？", nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (m_store.DeleteAll()) FillWaypointList();
}

void CDlgNaviPointManage::OnEnable() {
  NaviPoint point;
  if (!GetSelectedWaypoint(point)) return;
  if (m_store.IsNavigating()) {
    if (MessageBox(this, L"是否停止当前导航！", nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // On a refusal the running target stays untouched; the button comes back with the next
      // change of selection.
      EnableItem(IDC_BUTTON_ENABLE, false);
      return;
    }
    m_store.ClearTarget();
  }
  ShowCurrent(point);
  NaviPoint onMap;
  // The target needs the waypoint's place on the map, which the row's texts may not give: in WGS
  // 84 mode they are longitude and latitude. The panel filled by ShowCurrent keeps the values as
  // listed.
  if (!m_store.GetPointForMap(point.name, onMap)) return;
  NaviTarget target;
  target.name = point.name;
  target.x = onMap.x;
  target.y = onMap.y;
  // Cleared first, so that the new target is the one OnStart gets at index 0.
  m_store.ClearTarget();
  m_store.AddTarget(target);
  EnableItem(IDC_BUTTON_START, true);
}

void CDlgNaviPointManage::ShowCurrent(const NaviPoint& point) {
  // Decimals follow the current mode, which is also the one the row was filled in.
  const int decimals = DecimalsOf(IsWgs84Mode());
  m_name->setText(QString::fromStdWString(point.name.toWString()));
  m_east->setText(QString::fromStdWString(Geo_string(point.x, decimals).toWString()));
  m_north->setText(QString::fromStdWString(Geo_string(point.y, decimals).toWString()));
}

void CDlgNaviPointManage::OnStart() {
  NaviTarget target;
  // Start can be tapped with no target set, for instance right after OnEnd, which enables the
  // button again.
  if (!m_store.GetTarget(0, target)) {
    MessageBox(this, L"您没有选择航点！", nullptr, MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_store.SetNaviMode(kNavigatingToTarget);
  m_store.SetNavigating(true);
  // The method runs on after this call; `target` is a local copy, so the route below does not
  // depend on the dialog.
  EndDialog(1);
  if (m_view->GetWorkspaceMgr()->IsWebMapProject()) {
    CWaitCursor wait;
    m_view->RouteFromPosition(target.x, target.y);
  }
  EnableItem(IDC_BUTTON_START, false);
}

void CDlgNaviPointManage::OnEnd() {
  // Target and route are dropped by the view; the labels, the selection and the buttons are then
  // brought in line with that.
  m_view->ClearNavigation();
  for (QLabel* value : {m_name, m_east, m_north}) value->clear();
  FillWaypointList();
  EnableItem(IDC_BUTTON_START, true);
  EnableItem(IDC_BUTTON_END, false);
}

void CDlgNaviPointManage::EnableItem(int id, bool enabled) {
  // An id without a control is passed over.
  if (QWidget* item = GetDlgItem(id)) item->setEnabled(enabled);
}
