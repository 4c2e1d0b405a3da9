#pragma once
// A dialog's menu bar that cannot be made, for the tests of what a dialog
// does without it. CMenuBar names this as a friend; it is defined here
// alone, so the program holds none of it.

#include "ui/menu_bar.h"

struct MenuBarTestAccess {
  // While `refuse` holds, CreateMenuBar makes no bar.
  static void Refuse(bool refuse) { CMenuBar::s_refused = refuse; }
};
