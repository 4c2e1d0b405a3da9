// The popups the view opens from its commands: collection modes at band
// 0's mode button, and navigation and tool bars at the view's bottom-right
// corner. A chosen command runs as if it came from a menu.

#include "cmd_band_helper.h"
#include "collect_status.h"
#include "kel_mapper_view.h"
#include "map_frame.h"
#include "popup_menu.h"
#include "resource_ids.h"
#include "view_menus.h"

namespace {}  // namespace

void CKel_MapperView::OpenCollectModePopup() {
  QPoint at = mapToGlobal(QPoint(0, 0));
  if (m_frame) {
    CTrueColorCommandBar* band = m_frame->GetCmdBands().GetCommandBar(0);
    QAction* action = band ? band->GetButton(ID_WORK_COLLECT_MODE) : nullptr;
    if (QWidget* button = action ? band->widgetForAction(action) : nullptr)
      at = button->mapToGlobal(QPoint(0, button->height()));
  }
  CPopupMenu popup(CollectionMenu(), kPopupCollectMode);
  for (const UINT command : {ID_COLLECT_GPS, ID_COLLECT_MANUAL})
    popup.CheckItem(command, IsCollectModeChecked(command));
  RunPopup(popup, at, PopupAlign::LeftTop);
}

// Manual collection counts only once a stylus tool for it is chosen.
bool CKel_MapperView::IsCollectModeChecked(UINT command) const {
  if (!m_collect) return false;
  const int mode = m_collect->GetMode();
  if (command == ID_COLLECT_GPS) return mode == CCollectStatus::kCollectGnss;
  return command == ID_COLLECT_MANUAL && mode == CCollectStatus::kCollectManual &&
         m_currentTool >= ToolTapPoint;
}

void CKel_MapperView::OnNaviPopup() {
  const size_t popup =
      m_naviPoints.GetNaviMode() == 1 ? kPopupEndNavigation : kPopupStartNavigation;
  RunPopup(CPopupMenu(NavigationMenu(), popup), mapToGlobal(QPoint(width(), height())),
           PopupAlign::RightBottom);
}

void CKel_MapperView::OnToolBarPopup() {
  CPopupMenu popup(NavigationMenu(), kPopupToolBars);
  popup.CheckItem(ID_VIEW_EDIT_TOOL_BAR, m_frame && m_frame->IsEditToolBarShown());
  popup.CheckItem(ID_VIEW_COORD_BAR, m_frame && m_frame->IsCoordBarShown());
  RunPopup(popup, mapToGlobal(QPoint(width(), height())), PopupAlign::RightBottom);
}

void CKel_MapperView::RunPopup(const CPopupMenu& popup, QPoint at, PopupAlign align) {
  if (const UINT command = popup.Track(this, at, align)) OnCommand(command);
}
