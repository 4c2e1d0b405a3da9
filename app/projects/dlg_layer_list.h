#pragma once
// The layer list "图层列表" (IDD_LAYER_LIST): layer files (layer_files.h) the
// user checks to load, "确定" returning the checked ones from top to bottom:
//   CDlgLayerList dlg(this);
//   dlg.SetKind(CDlgLayerList::kConfiguredBaseMap);
//   if (dlg.DoModal() == IDOK) layers = dlg.GetChosenLayers();
// The folder and its storage flag come from the view's workspace manager;
// a folder of the database layer source (a non-zero flag) offers nothing.
// Kind kWorkLayers offers the files of the open project's work-layer
// folder that are not a layer of the map; kBaseMapLayers those of the
// base-map folder that are not a base-map layer of the map; and
// kConfiguredBaseMap, for the start-up dialog, every file of the base-map
// folder: the configured map layers that have a file first, checked and in
// their configured order, then the others. Only the last kind has the
// order buttons.

#include <vector>

#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "ui/ad_screen_dlg.h"

class CListCtrlCl;

class CDlgLayerList : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_LAYER_LIST;
  static constexpr int IDC_LIST_LAYERS = 987;
  static constexpr int IDC_STATIC_STATUS = 1283;
  static constexpr int IDC_BUTTON_UP = 50065;
  static constexpr int IDC_BUTTON_DOWN = 50066;
  static constexpr int IDC_BUTTON_TOP = 50067;
  static constexpr int IDC_BUTTON_BOTTOM = 50068;

  enum Kind : int { kWorkLayers = 0, kBaseMapLayers = 1, kConfiguredBaseMap = 2 };

  explicit CDlgLayerList(QWidget* parent);

  // Before the dialog runs.
  void SetKind(int kind) { m_kind = kind; }
  // Empty unless the dialog ended with IDOK.
  const std::vector<LayerItem>& GetChosenLayers() const { return m_chosen; }

  // The list styled and filled by the kind.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FindCandidates();
  void FillRows();
  void AddRow(const LayerItem& item, bool checked);

  CListCtrlCl* m_list;
  int m_kind = kWorkLayers;
  Geo_string m_folder;  // searched
  int m_storage = 0;    // the folder's storage flag
  std::vector<LayerItem> m_candidates;
  std::vector<LayerItem> m_chosen;
};
