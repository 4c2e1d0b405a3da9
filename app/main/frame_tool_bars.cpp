#include "main/frame_tool_bars.h"

#include <QAction>
#include <QWidget>

#include "frame/true_color_command_bar.h"
#include "resources/resource_ids.h"

namespace {

// Button widths: the command bar's pictures are not twice as wide in high
// resolution, the tool bars' are.
constexpr int kCommandButtonWidth = 17;
constexpr int kCommandButtonWidthHiRes = 30;
constexpr int kToolButtonWidth = 22;

}  // namespace

BOOL FillCommandBar(CTrueColorCommandBar* bar, const CommandTable& table, bool hiRes,
                    bool networkMode) {
  bar->AddCommands(CommandBarLayout(), table, networkMode);
  const UINT picture = hiRes ? IDB_COMMAND_BAR_HIRES : IDB_COMMAND_BAR;
  return bar->LoadTrueColorImages(hiRes ? kCommandButtonWidthHiRes : kCommandButtonWidth, picture,
                                  picture);
}

namespace {

BOOL FillToolButtons(CTrueColorCommandBar* bar, const CommandLayout& layout,
                     const CommandTable& table, bool hiRes, bool networkMode, UINT picture) {
  bar->AddCommands(layout, table, networkMode);
  const int side = hiRes ? 2 * kToolButtonWidth : kToolButtonWidth;
  if (!bar->LoadTrueColorImages(side, picture, picture)) return FALSE;
  // A button is as wide as its picture and a thin edge, as on the
  // handheld, so that all nine fit across the screen; its height is the
  // bar's.
  for (QAction* action : bar->actions())
    if (QWidget* button = action->isSeparator() ? nullptr : bar->widgetForAction(action))
      button->setFixedWidth(side + 2);
  return TRUE;
}

}  // namespace

BOOL FillToolBar(CTrueColorCommandBar* bar, const CommandTable& table, bool hiRes,
                 bool networkMode) {
  return FillToolButtons(bar, ToolBarLayout(), table, hiRes, networkMode,
                         hiRes ? IDR_TOOL_BAR_HIRES : IDR_TOOL_BAR);
}

BOOL FillEditToolBar(CTrueColorCommandBar* bar, const CommandTable& table, bool hiRes,
                     bool networkMode) {
  return FillToolButtons(bar, EditToolBarLayout(), table, hiRes, networkMode,
                         hiRes ? IDR_EDIT_TOOL_BAR_HIRES : IDR_EDIT_TOOL_BAR);
}
