#pragma once
// The main frame's two menus, shown as the menu bar along the bottom of the
// main window: 130 in the basic working mode, 374 in the network mode. They
// differ only in what the login command is called. Every command of the
// frame, the view and the application that has a caption sits in one of
// their popups, so that one tap on a title and one on an entry reach it;
// the commands nothing handles are shown greyed.

#include "gdi/gdi_types.h"
#include "menu_resource.h"
#include "resource_ids.h"

// The menu of a working mode.
UINT FrameMenuId(bool networkMode);
// Menu `menuId`; null for any other id.
const MenuResource* FrameMenu(UINT menuId);
// True for the commands of the menus that have no handler: they stay
// without effect.
bool IsUnhandledFrameCommand(UINT command);
