/*
 * Builds a menu from a command layout, keeping the order of groups and commands. Texts are held as
 * plain pointers, so the strings must outlive the menu.
 */
#include "ui/menu_resource.h"

MenuResource MenuFromLayout(UINT id, const CommandLayout& layout, const CommandTable& table,
                            bool networkMode) {
  MenuResource menu{id, {}};
  for (const CommandGroup& group : layout.groups) {
    MenuPopup popup{group.title, {}};
    for (const UINT command : group.commands)
      popup.commands.push_back({command, table.Caption(command, networkMode)});
    menu.popups.push_back(std::move(popup));
  }
  return menu;
}
