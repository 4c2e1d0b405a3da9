#pragma once
// The calibration page "校正" (template 233) of the coordinate-system
// dialog: the program-wide control points in a checked list, with adding,
// editing, deleting, CSV import and CSV or database export, and the three
// fits (one point, seven parameters, four parameters) of the checked
// points into the transformation the dialog edits.
//
// Each row keeps the point as stored: the fits and the exports take those
// values, never the rounded texts the cells show. The page works on the
// host's transformation and switches the host's tab sheet to the parameter
// page after a fit; a fit that fails says so and leaves the parameters as
// they were.

#include <memory>
#include <span>
#include <vector>

#include "control_point.h"
#include "dialog.h"
#include "geo_string.h"

class CListCtrlCl;
class CSpatialRefDB;
class ISpatialRefHost;
class QGroupBox;
class QLabel;

class CDlgGpsEmend : public CDialog {
 public:
  static constexpr UINT IDD = 233;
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
  void AddRow(const ControlPoint& point);
  void ShowRow(int row, const ControlPoint& point, int planeDecimals, int angleDecimals,
               int heightDecimals);
  std::vector<ControlPoint> CheckedPoints() const;

  void OnAdd();
  void OnSelectAll();
  void OnDelete();
  void OnEdit();
  void OnOnePoint();
  void OnSeven();
  void OnFour();
  void OnImport();
  void OnExport();
  // After a fit: a failure is told and the parameters restored; either way
  // the parameter page is shown.
  void EndFit(bool fitted, const class CCoordTransform& before);

  ISpatialRefHost& m_host;
  std::unique_ptr<CSpatialRefDB> m_db;
  CListCtrlCl* m_list;
  QGroupBox* m_group;
  QLabel* m_message;
  std::vector<ControlPoint> m_rows;  // the stored point of each row, in row order
};
