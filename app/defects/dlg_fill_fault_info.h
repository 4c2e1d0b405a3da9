#pragma once
// The defect entry form (IDD_FILL_FAULT_INFO, the page "故障描述" of the defect
// tab): one editable combo box per defect level, IDC_FIRST_LEVEL to 50047,
// whose choices come from the defect dictionary. Choosing or typing a level
// narrows every later level to the dictionary rows that match all earlier
// ones: a later value still allowed stays, another becomes the first
// allowed choice, or empty when none is.
//
// Levels 4, 5, 7 and 8 are on the form but hidden; their values follow the
// cascade all the same. Level 8's list is never filled: its value is the
// first class the dictionary allows for levels 1 to 7 (a loaded record
// keeps its own only when the dictionary allows none).
//
// Without a usable dictionary the lists stay empty, nothing narrows, and
// every level keeps the text typed into it. Each form opens the dictionary
// for itself and closes it when it goes.

#include <array>

#include "defects/fault_dictionary.h"
#include "defects/fault_record.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class QComboBox;

class CDlgFillFaultInfo : public CDialog {
 public:
  static constexpr UINT IDD = IDD_FILL_FAULT_INFO;
  // Level k (1 to 8) is the control IDC_FIRST_LEVEL + k - 1.
  static constexpr int IDC_FIRST_LEVEL = 50040;
  static constexpr int kLevels = FaultRecord::kLevelCount;

  explicit CDlgFillFaultInfo(QWidget* parent);

  // On (the default) for a new defect: the form opens at the first choice
  // of every level.
  void SetAutoFill(bool autoFill) { m_autoFill = autoFill; }
  // Opens the dictionary and, with auto-fill on, InitAllChoices.
  BOOL OnInitDialog() override;

  // The record's eight levels shown, then RefreshAllLists.
  void SetFormFromRecord(const FaultRecord& record);
  // The eight texts of the controls into the record's levels; its other
  // fields stay. False, the record untouched, when a text could not come
  // back as typed (IsStorableLevelText).
  bool RecordFromForm(FaultRecord& record);
  void DisableFields();

  // Every level at its first choice under the levels before it.
  void InitAllChoices();
  // Levels `level` (2 to 8) and after brought up to date with the earlier
  // ones, keeping what is still allowed.
  void RefreshFromLevel(int level);
  // The lists filled for the values as they are; level 8 takes its first
  // choice.
  void RefreshAllLists();

  QComboBox* GetLevelCombo(int level) const;  // 1 to 8
  const FaultDictionary& GetDictionary() const { return m_dictionary; }

 private:
  // The three ways a list is brought up to date; `index` from 0.
  void Fill(int index);
  void FillAndKeep(int index);
  void FillAndTakeFirst(int index);
  // Level 8 takes its first choice when it has one.
  void TakeFirstClass();
  std::vector<Geo_string> ChoicesOf(int index) const;
  void ShowValues();
  void ReadControls();
  void OnSelected(int index, int entry);
  void OnEdited(int index);

  std::array<QComboBox*, kLevels> m_combos{};
  std::array<Geo_string, kLevels> m_values;
  FaultDictionary m_dictionary;
  bool m_autoFill = true;
};
