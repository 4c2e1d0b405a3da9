#pragma once
// The main frame's two menus: 130 in the basic working mode's wording, 374
// in the network mode's. Both carry the frame's commands with their
// captions; they differ only in what the login command is called.

#include <vector>

#include "gdi/gdi_types.h"

struct FrameMenuEntry {
  UINT command;
  const wchar_t* caption;
};

inline constexpr UINT kMenuBasic = 130;
inline constexpr UINT kMenuNetwork = 374;

// The entries of menu `menuId`, in order; empty for any other id.
const std::vector<FrameMenuEntry>& FrameMenu(UINT menuId);
