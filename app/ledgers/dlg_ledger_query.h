#pragma once
// The ledger query dialog "查询台账" (IDD_LEDGER_QUERY): up to three conditions
// on fields of a layer's ledger table, and whether only rows not yet linked
// to a feature count. "条件查询" and "浏览全部" run the result dialog; when
// it ends with a row taken, this dialog ends with IDOK and holds it:
//   CDlgLedgerQuery dlg(this, workspace, layerName);
//   if (dlg.DoModal() == IDOK) Link(dlg.GetLedgerRow());
// The fields and their domain values come from the project settings file.

#include <array>
#include <map>
#include <vector>

#include "ledgers/ledger_row.h"
#include "ledgers/ledger_sql.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CWorkspaceMgr;
class QCheckBox;
class QComboBox;

class CDlgLedgerQuery : public CDialog {
 public:
  static constexpr UINT IDD = IDD_LEDGER_QUERY;
  static constexpr int IDC_BUTTON_BROWSE = 50024;
  static constexpr int IDC_BUTTON_QUERY = 50025;
  static constexpr std::array<int, 3> IDC_COMBO_FIELD = {50026, 50027, 50028};
  static constexpr std::array<int, 3> IDC_COMBO_VALUE = {1008, 979, 1290};
  static constexpr int IDC_CHECK_UNLINKED = 1291;

  // The workspace outlives the dialog: its open project names the settings
  // file, and `layerName` the layer whose ledger table and fields are asked,
  // the layer of the feature that is to be linked.
  CDlgLedgerQuery(QWidget* parent, const CWorkspaceMgr& workspace, const Geo_string& layerName);

  // The row taken in a result dialog; empty until then.
  const LedgerRow& GetLedgerRow() const { return m_row; }

  // The fields of the layer into the condition boxes, the unlinked-only box
  // checked.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // The title strip's OK: a row taken ends the dialog at once, so nothing
  // has been chosen here, and the caller must not read IDOK.
  void OnOK() override { OnCancel(); }

 private:
  void ReadFieldDictionary();
  // Empties the condition's value box and fills it with its field's
  // domain values, none of them chosen.
  void FillValues(std::size_t condition);
  // Runs the result dialog on `query`; ends this one when it took a row.
  void ShowResults(const LedgerSql& query);
  std::vector<LedgerCondition> ReadConditions() const;

  const CWorkspaceMgr& m_workspace;
  Geo_string m_table;  // the layer's name
  // Field name -> its domain values, as the settings file lists them.
  std::map<Geo_string, std::vector<Geo_string>> m_fieldDict;
  std::array<QComboBox*, 3> m_fieldBoxes;
  std::array<QComboBox*, 3> m_valueBoxes;
  QCheckBox* m_unlinkedBox;
  LedgerRow m_row;
};
