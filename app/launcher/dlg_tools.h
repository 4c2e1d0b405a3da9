#pragma once
// The tools page (IDD_TOOLS): icon buttons for the layer export, the
// barometric altimeter, the compass and the RFID reader, of which only the
// export is offered. Each runs its dialog and ends the page: the export
// and the altimeter with 0, the compass with 2, the RFID reader with 3.
//   CDlgTools dlg(this, iconLibrary);
//   dlg.DoModal();

#include "launcher/icon_button_page.h"
#include "platform_dll.h"
#include "resources/resource_ids.h"

class CDlgTools : public CIconButtonPage {
 public:
  static constexpr UINT IDD = IDD_TOOLS;
  static constexpr int IDC_BUTTON_EXPORT = 1325;
  static constexpr int IDC_BUTTON_ALTIMETER = 1326;
  static constexpr int IDC_BUTTON_COMPASS = 1327;
  static constexpr int IDC_BUTTON_RFID = 1328;
  // Registered by the parts that make them.

  // A null icon library gives buttons without pictures.
  CDlgTools(QWidget* parent, HMODULE iconLibrary);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

 private:
  HMODULE m_iconLibrary;
};
