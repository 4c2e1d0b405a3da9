#pragma once
// A menu resource as the program declares it: its id and its popups, each
// a title over a list of commands with their texts. Menu bars show every
// popup along the bottom of a dialog; the popup-menu service opens one of
// them where the stylus or a button calls for it.

#include <vector>

#include "gdi/gdi_types.h"
#include "resources/command_table.h"

struct MenuCommand {
  UINT id;
  const wchar_t* text;
};

struct MenuPopup {
  const wchar_t* text;
  std::vector<MenuCommand> commands;
};

// Popups left to right, as a menu bar shows them.
struct MenuResource {
  UINT id;
  std::vector<MenuPopup> popups;
};

// Menu `id` of the popups of `layout`, each command captioned as `table`
// names it in the working mode.
MenuResource MenuFromLayout(UINT id, const CommandLayout& layout, const CommandTable& table,
                            bool networkMode);
