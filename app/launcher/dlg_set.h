#pragma once
// The settings page (IDD_SET): the working mode, which takes effect
// at the next start, and where the project data live (the machine's
// memory or the storage card). Each has its own "设置" button; the page
// stays open after either.
//   CDlgSet dlg(this, map);
//   dlg.DoModal();

#include "geo_string.h"
#include "itf_map.h"
#include "resources/resource_ids.h"
#include "ui/ad_screen_dlg.h"

class QComboBox;

class CDlgSet : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_SET;
  static constexpr int IDC_COMBO_MODE = 1315;
  static constexpr int IDC_COMBO_STORAGE = 1345;
  static constexpr int IDC_BUTTON_MODE = 2;  // the template's Cancel id
  static constexpr int IDC_BUTTON_STORAGE = 1324;

  // The map whose web tile layer follows the data root; it outlives the
  // page and may be null.
  CDlgSet(QWidget* parent, korvath_map::ITF_Map* map);

  BOOL OnInitDialog() override;
  // The mode button applies the mode; leaving the page is the title
  // strip's OK, or Escape.
  BOOL OnCommand(UINT id) override;

 private:
  void OnApplyMode();
  void OnApplyStorage();

  QComboBox* m_modeCombo;
  QComboBox* m_storageCombo;
  korvath_map::ITF_Map* m_map;
  Geo_string m_card;  // the storage card's folder; empty without one
};
