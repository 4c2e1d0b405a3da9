#pragma once
// The one-line input dialog "输入名称" (IDD_INPUT): an editable combo
// box (IDC_COMBO_INPUT) whose sorted list offers choices, OK (1) and Cancel
// (2). The caller sets the choices, runs it and on IDOK reads the text
// entered:
//   CDlgInput dlg(this);
//   dlg.SetChoices(controlPoints);
//   if (dlg.DoModal() == IDOK) { name = dlg.GetResultText(); ... }
// The soft input panel is up from the initialisation until the dialog
// object goes.

#include <vector>

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class QComboBox;

class CDlgInput : public CNonFSDialog {
 public:
  static constexpr UINT IDD = IDD_INPUT;
  static constexpr int IDC_COMBO_INPUT = 1045;

  explicit CDlgInput(QWidget* parent);
  ~CDlgInput() override;

  // Before the dialog is shown: appends the `name` of each record, in the
  // list's order, to the choices.
  template <class RecordList>
  void SetChoices(RecordList records) {
    for (const auto& record : records) {
      m_choices.push_back(record.name);
    }
  }

  // The text entered; empty unless OK succeeded.
  const Geo_string& GetResultText() const { return m_resultText; }

  // The choices go into the sorted list; the soft input panel rises.
  BOOL OnInitDialog() override;
  // An empty entry is refused with a message box and the dialog stays
  // open.
  void OnOK() override;

 private:
  QComboBox* m_combo;
  std::vector<Geo_string> m_choices;
  Geo_string m_resultText;
};
