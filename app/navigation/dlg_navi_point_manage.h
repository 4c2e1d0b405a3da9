#pragma once
// The waypoint manager "航点管理" (IDD_NAVI_POINT_MANAGE): the waypoints of the
// view's store in WGS 84 or in the project's target coordinates (offered
// when it names transformation parameters), added, edited, deleted,
// cleared and imported from a file, and the one the user picks made the
// navigation target. Navigation outlives the dialog; "结束" in a later one
// ends it.
//   CDlgNaviPointManage dlg(this, NavigationHost());
//   dlg.m_preset.x = x; dlg.m_preset.y = y; dlg.m_bOpenEditor = true;
//   dlg.DoModal();
// Ends with 1 when navigation starts or the editor's map pick leaves it.

#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"
#include "workspace/navi_point_db.h"
#include "workspace/navi_target.h"

class INavigationHost;
class CListCtrlCl;
class QLabel;
class QRadioButton;

class CDlgNaviPointManage : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_NAVI_POINT_MANAGE;
  static constexpr int IDC_LIST_WAYPOINTS = 1218;
  static constexpr int IDC_BUTTON_IMPORT = 1223;
  static constexpr int IDC_BUTTON_ADD = 1227;
  static constexpr int IDC_BUTTON_CLEAR = 1332;
  static constexpr int IDC_RADIO_WGS84 = 1035;
  static constexpr int IDC_RADIO_TARGET = 1036;
  static constexpr int IDC_GROUP_CURRENT = 1170;
  static constexpr int IDC_STATIC_NAME = 1283;
  static constexpr int IDC_STATIC_EAST = 1286;
  static constexpr int IDC_STATIC_NORTH = 1289;
  static constexpr int IDC_BUTTON_ENABLE = 1280;
  static constexpr int IDC_BUTTON_START = 1275;
  static constexpr int IDC_BUTTON_END = 1276;

  // The store, the workspace and the route are `view`'s (not owned).
  CDlgNaviPointManage(QWidget* parent, INavigationHost* view);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  // The rows afresh from the store, in the mode of the radio buttons.
  void FillWaypointList();
  // The first selected row, its x and y read from the texts shown; false
  // when no row is selected.
  bool GetSelectedWaypoint(NaviPoint& point) const;
  // "WGS84" is checked.
  bool IsWgs84Mode() const;

  NaviTarget m_preset;          // where the editor opens with m_bOpenEditor
  bool m_bOpenEditor = false;   // a new waypoint at m_preset at the first paint
  bool m_bPresetWgs84 = false;  // m_preset is longitude and latitude

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetupList();
  void OnImport();
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnClear();
  void OnEnable();
  void OnStart();
  void OnEnd();
  // The editor run for `point`; true when it ended with OK.
  bool RunEditor(const NaviPoint& point, bool edit, bool positionGiven, bool wgs84);
  void ShowCurrent(const NaviPoint& point);
  void EnableItem(int id, bool enabled);

  INavigationHost* m_view;
  CNaviPointDB& m_store;
  CListCtrlCl* m_list;
  QRadioButton* m_wgs84;
  QRadioButton* m_target;
  QLabel* m_name;
  QLabel* m_east;
  QLabel* m_north;
  bool m_bFirstPaint = true;
};
