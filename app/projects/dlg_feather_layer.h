#pragma once
// The new-project page "创建项目" (IDD_FEATHER_LAYER): the coordinate system and
// the feature types of a new project, and the ledgers that fill its tables.
// In the add-layers form it offers only the user's own feature types, to
// add to the open project:
//   CDlgFeatherLayer page(1, this);
//   page.SetWorkspace(workspace);
//   if (page.DoModal() == IDOK && !page.GetSelectedTypes().empty()) {
//     page.GetSpatialRef(spatialValue, refPara);
//     ...create the project, then import page.GetLedgerDB()...
//   }
// Feature types and coordinate systems made, edited or deleted here go to
// their stores at once and stay when the page is cancelled; ledger links
// stay in the page's ledger store until the caller imports them.
//
// Both lists act on their selected row through the row buttons (0 deletes,
// 1 edits). The coordinate-system list takes one check, the dictionary list
// any number.

#include <vector>

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "stores/ledger_db.h"
#include "stores/spatial_ref_db.h"
#include "ui/ad_screen_dlg.h"

class CFeatureTypeDB;
class CListCtrlCl;
class CWorkspaceMgr;
class QPushButton;

class CDlgFeatherLayer : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_FEATHER_LAYER;
  static constexpr int IDC_BUTTON_NEW_DICTIONARY = 1279;
  static constexpr int IDC_BUTTON_LINK_LEDGER = 1280;
  static constexpr int IDC_LIST_DICTIONARIES = 1277;
  static constexpr int IDC_BUTTON_NEW_SYSTEM = 1304;
  static constexpr int IDC_LIST_SYSTEMS = 1306;

  // mode 1: the new-project form; mode 0: the add-layers form.
  explicit CDlgFeatherLayer(int mode, QWidget* parent = nullptr);

  // Before the dialog is shown: the open project, whose coordinate system
  // stands in for a missing configured default (none leaves the WGS 84
  // texts of a new configuration then), and which the coordinate-system
  // editor's calibration page measures with.
  void SetWorkspace(CWorkspaceMgr* workspace) { m_workspace = workspace; }

  // After the dialog closes: a copy of the chosen list.
  std::vector<LayerItem> GetSelectedTypes() const;
  void GetSpatialRef(Geo_string& spatialValue, Geo_string& refPara) const;
  // The page's ledger store; the caller imports after creating the project.
  CLedgerDB& GetLedgerDB();

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Refuses, with a message, a page without a checked coordinate system
  // (new-project form only); asks before closing without a feature type.
  void OnOK() override;
  void OnCancel() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool IsNewProjectForm() const { return m_mode == 1; }
  bool IsConfiguredName(const Geo_string& name) const;
  // The program's list look, check boxes and the two row buttons.
  static void SetUpList(CListCtrlCl* list);
  // The add-layers form: the coordinate systems hidden, the dictionaries in
  // their place and "创建" and "取消" at the bottom.
  void PlaceAddLayersForm();
  // The coordinate-system list (feather_layer_systems.cpp).
  // The checked system's texts become the chosen ones; false, with the
  // page left open, when there is none or its texts cannot be read.
  bool ReadCheckedSystem();
  void FillSystemList();
  void AppendSystemRow(const Geo_string& name, const Geo_string& spatialValue,
                       const Geo_string& refPara);
  // The configured default, or the stand-in that then becomes it.
  void TakeDefaultSystem();
  void OnNewSystem();
  void OnEditSystem(int row);
  void OnDeleteSystem(int row);
  // Runs the editor until it is cancelled or gives a name that may be
  // stored (one not in the store, or `keptName`): false when cancelled.
  bool RunSystemEditor(int mode, Geo_string& name, Geo_string& spatialValue, Geo_string& refPara,
                       const Geo_string& keptName);

  // The dictionary list (feather_layer_dictionaries.cpp).
  void FillDictionaryList();
  void AppendDictionaryRow(const Geo_string& name, std::int32_t kind);
  void OnNewDictionary();
  void OnEditDictionary(int row);
  void OnDeleteDictionary(int row);
  void OnLinkLedger();
  void ShowLedgerButton();
  // The chosen list: one entry per checked row of a type in the store.
  void CollectCheckedTypes(CFeatureTypeDB& store);

  int m_mode;
  CWorkspaceMgr* m_workspace = nullptr;
  CSpatialRefDB m_systems;                    // open for the page's life
  std::vector<Geo_string> m_configuredNames;  // the configured feature types
  std::vector<LayerItem> m_selected;          // the chosen layers
  Geo_string m_spatialValue;                  // the chosen coordinate system
  Geo_string m_refPara;
  CLedgerDB m_ledgerDB;
  QPushButton* m_newSystem;
  CListCtrlCl* m_systemList;
  QPushButton* m_newDictionary;
  QPushButton* m_linkLedger;
  CListCtrlCl* m_dictionaryList;
  QPushButton* m_create;
  QPushButton* m_cancel;
};
