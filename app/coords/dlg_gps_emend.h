#pragma once
// The calibration page "校正" (IDD_GPS_EMEND) of the coordinate-system
// dialog: the program-wide control points in a checked list, with adding,
// editing, deleting, CSV import and CSV or database export, and the three
// fits (one point, seven parameters, four parameters) of the checked
// points into the transformation the dialog edits.
//
// Each row keeps the point as stored: the fits and the database export
// take those values, never the rounded texts the cells show (the CSV
// export writes the texts, as other tools read them). The page works on
// the host's transformation and switches the host's tab sheet to the
// parameter page after a fit; a fit that fails says so and leaves the
// parameters as they were.
//
// The host makes the page, gives it the open project for the point input
// dialog's "获取" and "反算" (SetWorkspace), adds it as a tab and calls
// FillList whenever the projection kind changes.

#include <memory>
#include <vector>

#include "geo_string.h"
#include "geodesy/control_point.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CListCtrlCl;
class CSpatialRefDB;
class CWorkspaceMgr;
class ISpatialRefHost;
class QGroupBox;
class QLabel;

class CDlgGpsEmend : public CDialog {
 public:
  static constexpr UINT IDD = IDD_GPS_EMEND;
  static constexpr int IDC_LIST = 1195;
  static constexpr int IDC_ADD = 1136;
  static constexpr int IDC_PRICK = 1196;  // "刺点"
  static constexpr int IDC_SELECT_ALL = 1137;
  static constexpr int IDC_IMPORT = 1140;
  static constexpr int IDC_EXPORT = 1194;
  static constexpr int IDC_GROUP = 1170;
  static constexpr int IDC_ONE_POINT = 1092;
  static constexpr int IDC_SEVEN = 1088;
  static constexpr int IDC_FOUR = 1084;
  static constexpr int IDC_MESSAGE = 1307;
  // The tab of the parameter page, where a fit's result shows.
  static constexpr int kParameterPage = 2;

  explicit CDlgGpsEmend(ISpatialRefHost& host, QWidget* parent = nullptr);
  ~CDlgGpsEmend() override;

  // Refills the list from the store in the number format of the edited projection kind.
  void FillList();
  // The open project, or null; handed to the point input dialog.
  void SetWorkspace(CWorkspaceMgr* workspace) { m_workspace = workspace; }
  // Which buttons are enabled, from the host's mode, target ellipsoid and
  // method; on every paint.
  void UpdateEnabling();

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetUpList();
  // North and east of the list have 9 decimals without a projection
  // (degrees), else 3.
  int PlaneDecimals() const;
  void ShowRow(int row, const ControlPoint& point, int planeDecimals, int angleDecimals,
               int heightDecimals);
  std::vector<ControlPoint> CheckedPoints() const;
  // Runs the point input dialog on `point` (B and L packed); false on
  // Cancel.
  bool InputPoint(ControlPoint& point);
  // A name is one point: a name the store holds already is told and
  // refused. `except` is the name being edited, which may stay.
  bool RefuseTakenName(const Geo_string& name, const Geo_string& except = Geo_string());

  void OnAdd();
  void OnSelectAll();
  void OnRowButton(int button);
  void OnDelete(int row);
  void OnEdit(int row);
  void OnOnePoint();
  void OnSeven();
  void OnFour();
  // After a fit: the parameter page, or the failure told.
  void EndFit(bool fitted);
  void OnImport();
  void OnExport();

  ISpatialRefHost& m_host;
  std::unique_ptr<CSpatialRefDB> m_db;
  CListCtrlCl* m_list;
  QGroupBox* m_group;
  QLabel* m_message;
  CWorkspaceMgr* m_workspace = nullptr;
  std::vector<ControlPoint> m_rows;  // the stored point of each row, in row order
};
