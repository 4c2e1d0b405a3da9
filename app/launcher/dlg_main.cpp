/*
 * Lays out the main menu's icon buttons and turns a press into the code that ends the page. The
 * constructor places the buttons, OnInitDialog disables or hides those that do not apply and loads
 * the pictures, and OnCommand runs the dialog that belongs to a button before ending with its
 * code. Some choices run no dialog here and leave the work to whoever reads the code. The network
 * mode held by CGlobalData decides the task button's picture and action and whether login is
 * shown.
 */
#include "launcher/dlg_main.h"

#include <iterator>

#include "coords/dlg_spacial_ref.h"
#include "geodesy/coord_transform.h"
#include "icon_library.h"
#include "launcher/dlg_set.h"
#include "launcher/dlg_tools.h"
#include "launcher/launcher_button.h"
#include "launcher/transform_change.h"
#include "receiver/dlg_port_setting.h"
#include "settings/global_data.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "workspace/workspace_mgr.h"

namespace {

// A button's pictures: normal (also pressed) and disabled, at each
// resolution.
struct ButtonIcons {
  // The button's control id, which SetButtonIcons uses to find the button; the other fields are
  // picture ids in the icon library.
  int id;
  UINT normal, disabled;
  UINT hiResNormal, hiResDisabled;
};

// The task button's pictures depend on the working mode.
constexpr ButtonIcons kBasicTaskIcons = {CDlgMain::IDC_BUTTON_TASK, IDB_ICON_TASK,
                                         IDB_ICON_TASK_OFF, IDB_ICON_TASK_HIRES,
                                         IDB_ICON_TASK_OFF_HIRES};
// Same button id as kBasicTaskIcons: SetButtonIcons applies one of the two sets, never both.
constexpr ButtonIcons kNetworkTaskIcons = {CDlgMain::IDC_BUTTON_TASK, IDB_ICON_NET_TASK,
                                           IDB_ICON_NET_TASK_OFF, IDB_ICON_NET_TASK_HIRES,
                                           IDB_ICON_NET_TASK_OFF_HIRES};
constexpr ButtonIcons kOtherIcons[] = {
    {CDlgMain::IDC_BUTTON_LAYER, IDB_ICON_LAYER, IDB_ICON_LAYER_OFF, IDB_ICON_LAYER_HIRES,
     IDB_ICON_LAYER_OFF_HIRES},
    {CDlgMain::IDC_BUTTON_COORD_SYS, IDB_ICON_COORD_SYS, IDB_ICON_COORD_SYS_OFF,
     IDB_ICON_COORD_SYS_HIRES, IDB_ICON_COORD_SYS_OFF_HIRES},
    {CDlgMain::IDC_BUTTON_QUERY, IDB_ICON_QUERY, IDB_ICON_QUERY_OFF, IDB_ICON_QUERY_HIRES,
     IDB_ICON_QUERY_OFF_HIRES},
    {CDlgMain::IDC_BUTTON_GNSS_PORT, IDB_ICON_GNSS_PORT, IDB_ICON_GNSS_PORT_OFF,
     IDB_ICON_GNSS_PORT_HIRES, IDB_ICON_GNSS_PORT_OFF_HIRES},
    {CDlgMain::IDC_BUTTON_SETTINGS, IDB_ICON_SETTINGS, IDB_ICON_SETTINGS_OFF,
     IDB_ICON_SETTINGS_HIRES, IDB_ICON_SETTINGS_OFF_HIRES},
    {CDlgMain::IDC_BUTTON_TOOLS, IDB_ICON_TOOLS, IDB_ICON_TOOLS_OFF, IDB_ICON_TOOLS_HIRES,
     IDB_ICON_TOOLS_OFF_HIRES},
    {CDlgMain::IDC_BUTTON_LOGIN, IDB_ICON_LOGIN, IDB_ICON_LOGIN_OFF, IDB_ICON_LOGIN_HIRES,
     IDB_ICON_LOGIN_OFF_HIRES},
};

// The size before IconSize has adjusted it; SetButtonIcons hands the adjusted one to the buttons.
constexpr QSize kIconSize(54, 73);

// Three rows of three cells in dialog units, filled in reading order.
QRect Cell(int index) { return QRect(1 + 53 * (index % 3), 60 * (index / 3), 52, 58); }

}  // namespace

CDlgMain::CDlgMain(QWidget* parent, korvath_map::ITF_Map* map, CWorkspaceMgr* workspace,
                   HMODULE iconLibrary)
    : CIconButtonPage(IDD, parent), m_map(map), m_workspace(workspace), m_iconLibrary(iconLibrary) {
  setWindowTitle(QStringLiteral("主菜单"));
  // The position in this list decides the cell, so reordering it moves buttons on the page.
  // IDC_BUTTON_GNSS_PORT has index 4, column 1 of row 1, and gets the rectangle at (54, 60). The
  // eight ids leave the ninth cell empty.
  const int ids[] = {IDC_BUTTON_TASK,  IDC_BUTTON_LAYER,     IDC_BUTTON_COORD_SYS,
                     IDC_BUTTON_QUERY, IDC_BUTTON_GNSS_PORT, IDC_BUTTON_SETTINGS,
                     IDC_BUTTON_TOOLS, IDC_BUTTON_LOGIN};
  for (int i = 0; i < int(std::size(ids)); ++i) AddIconButton(ids[i], Cell(i));
}

BOOL CDlgMain::OnInitDialog() {
  CIconButtonPage::OnInitDialog();
  // A missing map counts as one without layers. The workspace is asked about a running collection
  // only when there are layers, and it must not be null then.
  const bool noLayers = !m_map || m_map->GetLayerCount() == 0;
  if (noLayers || m_workspace->GetCollectStatus().IsBusy()) {
    Button(IDC_BUTTON_QUERY)->setEnabled(false);
    Button(IDC_BUTTON_COORD_SYS)->setEnabled(false);
  }
  SetButtonIcons();
  // Logging in means nothing without a server, whether or not the
  // pictures could be loaded.
  if (!CGlobalData::GetInstance()->IsNetVersion()) Button(IDC_BUTTON_LOGIN)->hide();
  return TRUE;
}

void CDlgMain::SetButtonIcons() {
  if (!m_iconLibrary) return;
  const bool hiRes = AssumedScreenHiRes();
  const QSize size = IconSize(kIconSize);
  // Takes both pictures of a button from the same resolution, so the normal and the disabled one
  // always match.
  const auto set = [&](const ButtonIcons& icons) {
    Button(icons.id)->SetLibraryIcons(m_iconLibrary, hiRes ? icons.hiResNormal : icons.normal,
                                      hiRes ? icons.hiResDisabled : icons.disabled, size);
  };
  set(CGlobalData::GetInstance()->IsNetVersion() ? kNetworkTaskIcons : kBasicTaskIcons);
  for (const ButtonIcons& icons : kOtherIcons) set(icons);
}

// Dialogs that need something from this page (the GNSS state, the map, the icon library) are built
// here; the others are run by template id through RunThenEnd. Ids that are not menu buttons go on
// to the base class.
BOOL CDlgMain::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_TASK:
      if (CGlobalData::GetInstance()->IsNetVersion()) {
        RunThenEnd(IDD_TASK_MANAGE, kMenuTaskManager);
      } else {
        // No dialog runs in basic mode: the code alone tells the caller that the workspace was
        // chosen.
        EndDialog(kMenuWorkspace);
      }
      return TRUE;
    case IDC_BUTTON_LAYER:
      RunThenEnd(IDD_LAYER, kMenuLayers);
      return TRUE;
    case IDC_BUTTON_COORD_SYS:
      OnCoordSysSetting();
      // The page ends with this code even when the user cancelled or nothing changed, so the
      // caller cannot tell from it whether new parameters were applied.
      EndDialog(kMenuCoordSys);
      return TRUE;
    case IDC_BUTTON_QUERY:
      RunThenEnd(IDD_QUERY_DIALOG, kMenuQuery);
      return TRUE;
    case IDC_BUTTON_GNSS_PORT: {
      CDlgPortSetting dlg(this);
      // Must come before DoModal, so that the dialog already knows the state when it opens.
      dlg.SetGnssOpen(m_gnssOpen);
      dlg.DoModal();
      EndDialog(kMenuGnssPort);
      return TRUE;
    }
    case IDC_BUTTON_SETTINGS: {
      CDlgSet dlg(this, m_map);
      dlg.DoModal();
      EndDialog(kMenuSettings);
      return TRUE;
    }
    case IDC_BUTTON_TOOLS: {
      CDlgTools dlg(this, m_iconLibrary);
      dlg.DoModal();
      EndDialog(kMenuTools);
      return TRUE;
    }
    case IDC_BUTTON_LOGIN:
      EndDialog(kMenuLogin);
      return TRUE;
    default:
      return CIconButtonPage::OnCommand(id);
  }
}

void CDlgMain::RunThenEnd(UINT templateId, MainMenuResult result) {
  // The dialog's own answer is not looked at: cancelled or accepted, the page ends with the same
  // `result`.
  RunDialog(templateId, this);
  // Ending hides the page.
  if (isVisible()) EndDialog(result);
}

// Compares two transforms, one built from the project's texts and one from the dialog's. Nothing
// is written until the user has answered yes; an unreadable text, a cancelled dialog, no question
// to ask or any other answer returns with the project as this method found it.
void CDlgMain::OnCoordSysSetting() {
  Geo_string spatialValue, refPara;
  m_workspace->GetSpatialReference(spatialValue);
  m_workspace->GetTransPara(refPara);
  // Built before the dialog opens, so the comparison later is against the state the user started
  // from.
  CCoordTransform current;
  current.SetSpatialReference(spatialValue);
  current.SetTransPara(refPara);

  CDlgSpacialRef dlg(this);
  dlg.SetMode(2);
  dlg.SetWorkspace(m_workspace);
  // Texts the dialog cannot read leave nothing to show or edit.
  if (!dlg.SetSpatialRef(L"当前坐标系统", spatialValue, refPara) || dlg.DoModal() != IDOK) return;

  Geo_string name, newSpatialValue, newRefPara;
  dlg.GetSpatialRef(name, newSpatialValue, newRefPara);
  CCoordTransform proposed;
  proposed.SetSpatialReference(newSpatialValue);
  proposed.SetTransPara(newRefPara);
  // A null question means there is no change to confirm, and the method returns without showing a
  // message box.
  const wchar_t* question = TransformChangeQuestion(current, proposed);
  if (!question || MessageBox(this, question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_workspace->ApplyTransPara(newRefPara);
  CGlobalData::GetInstance()->SaveSpatialRef(spatialValue, newRefPara);
}
