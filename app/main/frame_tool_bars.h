#pragma once
// The main frame's button bars, built from the command table's layouts:
// the command bar along the bottom (the GPS, the map tools, full screen,
// tracking, the launcher, the whole map), the tool bar under the command
// bands (the receiver, the compass, navigation, the query, the coordinate
// system, the export, the bars' own menu and the login) and the edit tool
// bar shown on demand (the measuring tools, the vertex editing and undo).
// Each button shows its command's cell of the command pictures at the
// bar's size: 17 and 30 pixels on the command bar (pictures IDB_COMMAND_BAR
// and IDB_COMMAND_BAR_HIRES), 22 and 44 on the tool bars (IDR_TOOL_BAR,
// IDR_TOOL_BAR_HIRES, IDR_EDIT_TOOL_BAR and IDR_EDIT_TOOL_BAR_HIRES).

#include "gdi/gdi_types.h"
#include "resources/command_table.h"

class CTrueColorCommandBar;

// FALSE when the bar's picture cannot be loaded.
BOOL FillCommandBar(CTrueColorCommandBar* bar, const CommandTable& table, bool hiRes,
                    bool networkMode);
BOOL FillToolBar(CTrueColorCommandBar* bar, const CommandTable& table, bool hiRes,
                 bool networkMode);
BOOL FillEditToolBar(CTrueColorCommandBar* bar, const CommandTable& table, bool hiRes,
                     bool networkMode);
