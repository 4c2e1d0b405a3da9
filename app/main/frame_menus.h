#pragma once
// The main frame's two menus, shown as the menu bar along the bottom of the
// main window: IDR_MENU_BASIC in the basic working mode, IDR_MENU_NETWORK
// in the network mode. They hold the same commands (command_table.h) and
// differ only in what the login command is called. Every command of the
// frame, the view and the application that has a caption sits in one of
// their popups, so that one tap on a title and one on an entry reach it;
// the commands nothing handles are shown greyed.

#include "gdi/gdi_types.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "ui/menu_resource.h"

// The menu of a working mode.
UINT FrameMenuId(bool networkMode);
// Menu `menuId`; null for any other id.
const MenuResource* FrameMenu(UINT menuId);
// The same, captioned from `table`.
MenuResource FrameMenu(UINT menuId, const CommandTable& table);
