/*
 * Picks the menu for a working mode and builds both menus from one layout, with the network flag
 * derived from the id.
 */
#include "main/frame_menus.h"

UINT FrameMenuId(bool networkMode) { return networkMode ? IDR_MENU_NETWORK : IDR_MENU_BASIC; }

MenuResource FrameMenu(UINT menuId, const CommandTable& table) {
  return MenuFromLayout(menuId, FrameMenuLayout(), table, menuId == IDR_MENU_NETWORK);
}

const MenuResource* FrameMenu(UINT menuId) {
  // Built on the first call and kept, so returned pointers stay valid between calls.
  static const MenuResource basic = FrameMenu(IDR_MENU_BASIC, ProgramCommands());
  static const MenuResource network = FrameMenu(IDR_MENU_NETWORK, ProgramCommands());
  if (menuId == IDR_MENU_BASIC) return &basic;
  if (menuId == IDR_MENU_NETWORK) return &network;
  return nullptr;
}
