#pragma once
// The inspection statistics of the open task project (IDD_INSP_STAT; with
// IDD_INSP_STAT_PAGE the page "巡检统计" of the task manager): how many poles or
// towers of the defect store's layer are inspected (IDC_INSPECTED), with
// defects and without, and how many are not (IDC_NOT_INSPECTED); the defect
// total (IDC_FAULT_TOTAL); the towers of the chosen state six to a page
// (IDC_LIST, paged by the spin IDC_PAGE_SPIN, the page text in
// IDC_PAGE_TEXT), the inspected ones narrowed by the filter IDC_FILTER.
// From the selected tower, IDC_VIEW_OR_NAVIGATE opens its defect list
// read-only (inspected) or navigates to it (not inspected, ending the
// dialog), and IDC_LOCATE ends the dialog and zooms the map to it; both end
// with 1 through EndDialogUp, so as a page they end the task manager and
// its opener too.
//
// The states are read once, when the dialog opens, from the map view
// (TaskView). A project without an inspection layer (meter reading,
// none open, the layer gone) shows zero counts and an empty list.

#include <vector>

#include "geo_string.h"
#include "itf_vector_layer_agent.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class CListCtrlCl;
class CPageStepSpin;
class ITaskView;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QResizeEvent;

class CDlgInspStat : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_INSP_STAT;
  static constexpr UINT kPageTemplateId = IDD_INSP_STAT_PAGE;
  static constexpr int IDC_INSPECTED = 1035;
  static constexpr int IDC_NOT_INSPECTED = 1039;
  static constexpr int IDC_FILTER = 50071;
  static constexpr int IDC_FAULT_TOTAL = 1395;
  static constexpr int IDC_LIST = 1390;
  static constexpr int IDC_PAGE_TEXT = 1391;
  static constexpr int IDC_PAGE_SPIN = 50064;
  static constexpr int IDC_VIEW_OR_NAVIGATE = 1318;
  static constexpr int IDC_LOCATE = 1384;
  static constexpr int kPageRows = 6;
  // Entries of the filter.
  static constexpr int kAllInspected = 0;
  static constexpr int kWithDefects = 1;
  static constexpr int kWithoutDefects = 2;

  // kPageTemplateId makes the page of the task manager.
  explicit CDlgInspStat(QWidget* parent = nullptr, UINT templateId = IDD);
  ~CDlgInspStat() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  // A step of the page spin: below 0 the next page, above 0 the previous
  // one, 0 the same page again; past either end nothing changes.
  void OnPageDelta(int delta);
  int GetCurrentPage() const { return m_page; }
  int GetPageCount() const { return m_pages; }
  // The ids the current mode and filter list, over all pages.
  const std::vector<int>& GetShownIds() const { return m_shown; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void WriteCounts();
  // Inspected (true) or not-inspected mode, then the list filtered again.
  void SetMode(bool inspected);
  void RefreshModeControls();
  void Filter();
  void FillPage();
  Geo_string ResultText(int id);
  // The feature of the selected row; false, after saying so, when no row
  // is selected or the layer has no such feature.
  bool GetSelectedTower(korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>& feature);
  void OnViewOrNavigate();
  void OnLocate();

  ITaskView* m_view;  // the view when made; null without one
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorLayerAgent> m_agent;  // null without the layer
  Geo_string m_layerName;
  std::vector<int> m_withDefects;
  std::vector<int> m_withoutDefects;
  std::vector<int> m_notInspected;
  std::vector<int> m_shown;
  bool m_inspectedMode = true;
  int m_count = 0;
  int m_pages = 0;
  int m_page = 0;  // 1-based; 0 when nothing is shown

  QRadioButton* m_inspectedRadio;
  QRadioButton* m_notInspectedRadio;
  QComboBox* m_filter;
  QLabel* m_faultTotal;
  CListCtrlCl* m_list;
  QLabel* m_pageText;
  CPageStepSpin* m_spin;
  QPushButton* m_viewOrNavigate;
};
