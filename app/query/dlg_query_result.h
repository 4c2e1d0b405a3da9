#pragma once
// The hit list of the attribute query (IDD_QUERY_RESULT): the features found,
// twelve to a page, a row each with the feature id and its values. From
// the chosen row (the first selected, else the first) the user opens
// the feature's attributes, or in inspection and repair work its pole's
// defect list; locates it on the map ("地图定位", which ends this list,
// the query and the dialog above it with IDOK); or, in navigation mode,
// navigates to the centre of its envelope ("导       航", which ends this
// list with IDOK).
//   CDlgQueryResult dlg(query, view, {{layerName, ids}}, navigationMode);
//   if (dlg.DoModal() == IDOK) ...  // located, or navigation started

#include <map>

#include "geo_string.h"
#include "itf_arrays.h"
#include "itf_vector_layer_agent.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class IQueryHost;
class CListCtrlCl;
class CSpinButtonCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgQueryResult : public CAdScreenDlg {
 public:
  using Ids = korvath_map::Gis_ObjPtr<korvath_map::ITF_IntArray>;
  using Feature = korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>;

  static constexpr UINT IDD = IDD_QUERY_RESULT;
  static constexpr int IDC_LIST = 1273;
  static constexpr int IDC_PAGE_TEXT = 1258;
  static constexpr int IDC_LAYER = 50062;
  static constexpr int IDC_PAGE_SPIN = 1381;
  static constexpr int IDC_VIEW_ATTRIBUTES = 1281;
  static constexpr int IDC_LOCATE = 1284;
  static constexpr int IDC_NAVIGATE = 1319;
  static constexpr int kPageRows = 12;

  // The view outlives the dialog; `results` holds the ids found per layer.
  CDlgQueryResult(QWidget* parent, IQueryHost* view, std::map<Geo_string, Ids> results,
                  BYTE navigationMode);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  // A step of the page spin: below 0 the next page, above 0 the previous
  // one; at either end nothing changes.
  void OnPageDelta(int delta);

 private:
  void OnLayerChanged();
  void ShowLayer();
  void FillPage();
  void ShowPageText();
  // The chosen row and its feature (empty when the layer has no such id);
  // with `highlight` the feature becomes the map's only selection.
  int GetSelectedFeature(bool highlight, Feature& feature);
  void OnViewAttributes();
  // The defect list of the pole the highlighted feature made current.
  void ShowFaultList();
  void RefreshRow(int row, korvath_map::ITF_VectorFeature* feature);
  void OnLocate();
  void OnNavigate();

  IQueryHost* m_view;
  std::map<Geo_string, Ids> m_results;
  BYTE m_navigationMode;
  CListCtrlCl* m_list;
  QLineEdit* m_pageText;
  QComboBox* m_layer;
  CSpinButtonCtrl* m_spin;
  QPushButton* m_viewAttributes;
  QPushButton* m_locate;
  QPushButton* m_navigate;

  Geo_string m_currentLayer;
  Ids m_currentIds;
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorLayerAgent> m_agent;
  int m_columnCount = 0;  // field columns of the list
  int m_total = 0;
  int m_pages = 0;
  int m_currentPage = 0;
};
