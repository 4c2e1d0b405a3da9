/*
 * Builds each menu from its layout and the command table on the first call; later calls return
 * that same object.
 */
#include "view/view_menus.h"

#include "resources/command_table.h"

const MenuResource& NavigationMenu() {
  static const MenuResource menu =
      MenuFromLayout(IDR_MENU_NAVIGATION, NavigationMenuLayout(), ProgramCommands(), false);
  return menu;
}

const MenuResource& CollectionMenu() {
  static const MenuResource menu =
      MenuFromLayout(IDR_MENU_COLLECTION, CollectionMenuLayout(), ProgramCommands(), false);
  return menu;
}
