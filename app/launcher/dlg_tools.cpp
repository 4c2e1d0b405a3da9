/*
 * Fills the tools page from one table and answers its clicks. The constructor creates a button for
 * each table row, OnInitDialog gives those buttons pictures chosen by screen resolution and hides
 * the ones not offered, and a click comes back through OnCommand, which runs the matching dialog
 * and then closes the page.
 */
#include "launcher/dlg_tools.h"

#include <iterator>

#include "icon_library.h"
#include "launcher/launcher_button.h"
#include "ui/dialog_registry.h"
#include "ui/screen_metrics.h"

namespace {

// One picture for every state, at each resolution.
struct ToolIcon {
  int id;
  UINT normal, hiRes;
};
constexpr ToolIcon kToolIcons[] = {
    {CDlgTools::IDC_BUTTON_EXPORT, IDB_ICON_EXPORT, IDB_ICON_EXPORT_HIRES},
    {CDlgTools::IDC_BUTTON_ALTIMETER, IDB_ICON_ALTIMETER, IDB_ICON_ALTIMETER_HIRES},
    {CDlgTools::IDC_BUTTON_COMPASS, IDB_ICON_COMPASS, IDB_ICON_COMPASS_HIRES},
    {CDlgTools::IDC_BUTTON_RFID, IDB_ICON_RFID, IDB_ICON_RFID_HIRES},
};

constexpr QSize kIconSize(72, 97);

// Two rows of two cells in dialog units, filled in reading order.
QRect Cell(int index) { return QRect(2 + 78 * (index % 2), 2 + 90 * (index / 2), 76, 86); }

}  // namespace

CDlgTools::CDlgTools(QWidget* parent, HMODULE iconLibrary)
    : CIconButtonPage(IDD, parent), m_iconLibrary(iconLibrary) {
  setWindowTitle(QStringLiteral("工具"));
  // A row's position in the table picks its cell: index 3, the RFID reader, lands at x = 2 + 78 =
  // 80 and y = 2 + 90 = 92, so reordering the rows moves the buttons.
  for (int i = 0; i < int(std::size(kToolIcons)); ++i) AddIconButton(kToolIcons[i].id, Cell(i));
}

BOOL CDlgTools::OnInitDialog() {
  CIconButtonPage::OnInitDialog();
  const bool hiRes = AssumedScreenHiRes();
  for (const ToolIcon& icon : kToolIcons) {
    const UINT id = hiRes ? icon.hiRes : icon.normal;
    // The same id serves as the disabled picture, so disabling a button does not swap its artwork.
    // On a high-resolution screen the size becomes 144 by 194.
    Button(icon.id)->SetLibraryIcons(m_iconLibrary, id, id, IconSize(kIconSize));
  }
  // Only the export is offered, with or without pictures.
  for (int id : {IDC_BUTTON_ALTIMETER, IDC_BUTTON_COMPASS, IDC_BUTTON_RFID}) Button(id)->hide();
  Button(IDC_BUTTON_ALTIMETER)->setEnabled(false);
  Button(IDC_BUTTON_COMPASS)->setEnabled(false);
  return TRUE;
}

BOOL CDlgTools::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_EXPORT:
      RunDialog(IDD_EXPORT_DATA_TO_CSV, this);
      EndDialog(0);
      return TRUE;
    case IDC_BUTTON_ALTIMETER:
      RunDialog(IDD_PRESS_BAR, this);
      EndDialog(0);
      return TRUE;
    case IDC_BUTTON_COMPASS:
      RunDialog(IDD_ELEC_COMPASS, this);
      EndDialog(2);
      return TRUE;
    case IDC_BUTTON_RFID:
      RunDialog(IDD_RFID, this);
      EndDialog(3);
      return TRUE;
    default:
      return CIconButtonPage::OnCommand(id);
  }
}
