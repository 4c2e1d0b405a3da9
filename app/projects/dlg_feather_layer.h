#pragma once
// The new-project page "创建项目" (template 482): the coordinate system and
// the feature types of a new project, and the ledgers that fill its tables.
// In the add-layers form it offers only the user's own feature types, to
// add to the open project.
//   CDlgFeatherLayer page(1, this);
//   if (page.DoModal() == IDOK && !page.GetSelectedTypes().empty()) { ... }

#include <vector>

#include "ad_screen_dlg.h"
#include "field_records.h"
#include "geo_string.h"
#include "ledger_db.h"

class CWorkspaceMgr;

class CDlgFeatherLayer : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = 482;
  static constexpr int IDC_BUTTON_NEW_DICTIONARY = 1279;
  static constexpr int IDC_BUTTON_LINK_LEDGER = 1280;
  static constexpr int IDC_LIST_DICTIONARIES = 1277;
  static constexpr int IDC_BUTTON_NEW_SYSTEM = 1304;
  static constexpr int IDC_LIST_SYSTEMS = 1306;

  // mode 1: the new-project form; mode 0: the add-layers form.
  explicit CDlgFeatherLayer(int mode, QWidget* parent = nullptr);

  // Before the dialog is shown: the open project, whose coordinate system
  // stands in for a missing configured default; none leaves the WGS 84
  // texts of a new configuration then.
  void SetWorkspace(CWorkspaceMgr* workspace) { m_workspace = workspace; }

  // After the dialog closes: a copy of the chosen list.
  std::vector<LayerItem> GetSelectedTypes() const;
  void GetSpatialRef(Geo_string& spatialValue, Geo_string& refPara) const;
  // The page's ledger store; the caller imports after creating the project.
  CLedgerDB& GetLedgerDB();

  BOOL OnInitDialog() override;

 private:
  int m_mode;
  CWorkspaceMgr* m_workspace = nullptr;
  std::vector<LayerItem> m_selected;
  Geo_string m_spatialValue;
  Geo_string m_refPara;
  CLedgerDB m_ledgerDB;
};
