#pragma once
// The launcher page (IDD_MAIN): eight icon buttons that open the
// program's main dialogs. The page ends with the MainMenuResult of the
// button used, after running that button's dialog:
//   CDlgMain dlg(this, map, workspace, iconLibrary);
//   dlg.SetGnssOpen(gnssOpen);
//   const int result = dlg.DoModal();
// Query and coordinate system need a map with layers and no collection in
// progress. The login button is offered in network mode only.

#include "itf_map.h"
#include "launcher/icon_button_page.h"
#include "launcher/main_menu_result.h"
#include "platform_dll.h"
#include "resources/resource_ids.h"

class CWorkspaceMgr;

class CDlgMain : public CIconButtonPage {
 public:
  static constexpr UINT IDD = IDD_MAIN;
  static constexpr int IDC_BUTTON_TASK = 1320;
  static constexpr int IDC_BUTTON_LAYER = 1321;
  static constexpr int IDC_BUTTON_COORD_SYS = 1322;
  static constexpr int IDC_BUTTON_QUERY = 1323;
  static constexpr int IDC_BUTTON_GNSS_PORT = 1324;
  static constexpr int IDC_BUTTON_SETTINGS = 1325;
  static constexpr int IDC_BUTTON_TOOLS = 1326;
  static constexpr int IDC_BUTTON_LOGIN = 1246;
  // The dialogs other parts of the program register.

  // The map and the workspace outlive the page; a null icon library gives
  // buttons without pictures.
  CDlgMain(QWidget* parent, korvath_map::ITF_Map* map, CWorkspaceMgr* workspace,
           HMODULE iconLibrary);

  // Whether a GNSS source is open, for the receiver settings.
  void SetGnssOpen(bool open) { m_gnssOpen = open; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // Shows the open project's coordinate system and, when its parameters
  // were changed and the user agrees, applies them to the project and
  // keeps them as the default system.
  void OnCoordSysSetting();

 private:
  void SetButtonIcons();
  // Runs the dialog of `templateId` through the registry, then ends with
  // `result`, unless that dialog already ended this page as well (the task
  // manager's chooser page does): its code stands.
  void RunThenEnd(UINT templateId, MainMenuResult result);

  korvath_map::ITF_Map* m_map;
  CWorkspaceMgr* m_workspace;
  HMODULE m_iconLibrary;
  bool m_gnssOpen = false;
};
