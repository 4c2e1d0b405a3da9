#pragma once
// The buttons of the main frame's tool bar and edit tool bar: the commands
// a field crew reaches for most, one picture each. The tool bar (shown
// under the command bands) carries the receiver, the compass, navigation,
// the query, the coordinate system, the export, the bars' own menu and the
// login; the edit tool bar (shown on demand) the measuring tools, the
// vertex editing and undo. The normal screen takes pictures 148 and 281
// with 22-pixel buttons, the high-resolution screen 227 and 277 with 44.

#include "gdi/gdi_types.h"

class CTrueColorCommandBar;

// FALSE when the bar's picture cannot be loaded.
BOOL FillToolBar(CTrueColorCommandBar* bar, bool hiRes, bool networkMode);
BOOL FillEditToolBar(CTrueColorCommandBar* bar, bool hiRes);
