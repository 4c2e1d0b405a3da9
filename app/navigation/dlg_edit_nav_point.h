#pragma once
// The waypoint editor "航点编辑" (IDD_EDIT_NAV_POINT), floating over the waypoint
// manager: one waypoint's name and position, typed as decimals or, for
// longitude and latitude, as degrees, minutes and seconds; in WGS 84 or in
// the project's target coordinates when it names transformation
// parameters. OK stores it; a name
// taken, a coordinate that does not read or a position off the globe keep
// the editor open. "地图取点" ends the manager and the editor (2) and lets
// the next map tap reopen both there.
//   CDlgEditNavPoint dlg(manager, NavigationHost());
//   dlg.m_bEdit = true; dlg.m_nId = id; dlg.m_strName = name; ...
//   if (dlg.DoModal() == IDOK) manager->FillWaypointList();

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class INavigationHost;
class CNaviPointDB;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CDlgEditNavPoint : public CNonFSDialog {
 public:
  static constexpr UINT IDD = IDD_EDIT_NAV_POINT;
  static constexpr int IDC_EDIT_NAME = 1045;
  static constexpr int IDC_EDIT_X = 1059;
  static constexpr int IDC_EDIT_Y = 1139;
  static constexpr int IDC_EDIT_X_DEGREES = 1325;
  static constexpr int IDC_EDIT_X_MINUTES = 1241;
  static constexpr int IDC_EDIT_X_SECONDS = 1237;
  static constexpr int IDC_EDIT_Y_DEGREES = 1327;
  static constexpr int IDC_EDIT_Y_MINUTES = 1329;
  static constexpr int IDC_EDIT_Y_SECONDS = 1332;
  static constexpr int IDC_BUTTON_MAP_PICK = 9;
  static constexpr int IDC_CHECK_DMS = 1323;
  static constexpr int IDC_RADIO_WGS84 = 1035;
  static constexpr int IDC_RADIO_TARGET = 1036;
  // The result after "地图取点".
  static constexpr int kPickedOnMap = 2;

  // The store and the workspace are `view`'s (not owned); `parent` is the
  // manager, ended by the map pick.
  CDlgEditNavPoint(QWidget* parent, INavigationHost* view);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void OnOK() override;
  void OnCancel() override;

  Geo_string m_strName;
  double m_dX = 0;                // longitude or easting
  double m_dY = 0;                // latitude or northing
  bool m_bPositionGiven = false;  // opened at a place picked on the map
  bool m_bEdit = false;           // an existing waypoint, m_nId
  int m_nId = 0;                  // the waypoint's id; for a new one the proposed number
  bool m_bWgs84 = false;          // m_dX, m_dY are longitude and latitude

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void PlaceOnScreen();
  void ShowDms(bool dms);
  // Reads the edits of the form shown into m_dX, m_dY; false, nothing
  // changed, when one is no number or the position is off the globe.
  bool ReadPosition();
  void StorePoint();
  bool IsCoordinateEdit(QObject* object) const;

  INavigationHost* m_view;
  CNaviPointDB& m_store;
  QLineEdit* m_name;
  QLineEdit* m_x;
  QLineEdit* m_y;
  QLineEdit* m_xParts[3];  // degrees, minutes, seconds
  QLineEdit* m_yParts[3];
  QCheckBox* m_dms;
  QRadioButton* m_wgs84;
  QRadioButton* m_target;
};
