#pragma once
// The main frame's two menus: 130 in the basic working mode's wording, 374
// in the network mode's. Both carry the frame's commands with their
// captions in one popup; they differ only in what the login command is
// called.

#include "gdi/gdi_types.h"
#include "menu_resource.h"

inline constexpr UINT kMenuBasic = 130;
inline constexpr UINT kMenuNetwork = 374;

// Menu `menuId`; null for any other id.
const MenuResource* FrameMenu(UINT menuId);
