#pragma once
// The coordinate page of the feature attribute dialog (IDD_POSITION):
// the vertices of the feature's geometry, five to a page, as east, north
// and height. With "当前坐标系" checked they are the project's coordinates
// (a Mercator project's converted to its plane); unchecked, WGS 84
// longitude, latitude and height. Geographic values can be shown as
// decimal degrees ("度点度") or degrees, minutes and seconds ("度分秒").
//   CDlgPosition page(this);
//   page.SetWorkspace(workspace);
//   page.SetGeometry(geometry);  // before the page is first shown

#include <vector>

#include "itf_geometry.h"
#include "resources/resource_ids.h"
#include "satellite/page_dlg.h"

class CListCtrlCl;
class CWorkspaceMgr;
class QCheckBox;
class QComboBox;
class QLineEdit;
class CSpinButtonCtrl;

class CDlgPosition : public CPageDlg {
 public:
  static constexpr UINT IDD = IDD_POSITION;
  static constexpr int IDC_LIST = 50058;
  static constexpr int IDC_PAGE_TEXT = 1258;
  static constexpr int IDC_PAGE_SPIN = 50064;
  static constexpr int IDC_CURRENT_SYSTEM = 1057;
  static constexpr int IDC_RAW_LON_LAT = 1036;
  static constexpr int IDC_ANGLE_FORMAT = 1380;
  static constexpr int kRowsPerPage = 5;

  explicit CDlgPosition(QWidget* parent);

  // The open project's workspace; without one, the values are shown as
  // they are stored.
  void SetWorkspace(const CWorkspaceMgr* workspace) { m_workspace = workspace; }
  // Holds a reference until the page ends.
  void SetGeometry(korvath_map::ITF_Geometry* geometry) { m_geometry = geometry; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  int GetPage() const { return m_page; }
  int GetPageCount() const { return m_pageCount; }
  // A step of the page spin: negative to the next page, positive to the
  // previous one, never past either end.
  void OnPageStep(int delta);

 protected:
  // A sheet lower than the template keeps the page row in view.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LoadPage();
  void ShowRows();
  void OnSystemChosen();
  void ShowPageText(const wchar_t* format);

  CListCtrlCl* m_list;
  QLineEdit* m_pageText;
  CSpinButtonCtrl* m_spin;
  QCheckBox* m_currentSystem;
  QComboBox* m_angleFormat;

  const CWorkspaceMgr* m_workspace = nullptr;
  korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> m_geometry;
  int m_page = 0;
  int m_pageCount = 0;
  std::vector<korvath_map::Gis_PointXYZ> m_vertices;  // of the current page
  bool m_projected = false;      // the project's coordinate system is projected
  bool m_geographic = true;      // the values shown are degrees
  bool m_decimalDegrees = true;  // "度点度" chosen
};
