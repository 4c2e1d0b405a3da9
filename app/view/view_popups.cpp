// The popups the view opens from its commands: collection modes at band
// 0's mode button, and navigation and tool bars at the view's bottom-right
// corner. A chosen command runs as if it came from a menu.

#include "frame/cmd_band_helper.h"
#include "frame/map_frame.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "ui/popup_menu.h"
#include "view/kel_mapper_view.h"
#include "view/view_menus.h"

void CKel_MapperView::OpenCollectModePopup() {
  QPoint at = mapToGlobal(QPoint(0, 0));
  if (m_frame) {
    CTrueColorCommandBar* band = m_frame->GetCmdBands().GetCommandBar(0);
    QAction* action = band ? band->GetButton(ID_WORK_COLLECT_MODE) : nullptr;
    if (QWidget* button = action ? band->widgetForAction(action) : nullptr)
      at = button->mapToGlobal(QPoint(0, button->height()));
  }
  RunPopup(CPopupMenu(CollectionMenu(), kPopupCollectMode), at, PopupAlign::LeftTop);
}

void CKel_MapperView::OnNaviPopup() {
  const size_t popup =
      m_naviPoints.GetNaviMode() == 1 ? kPopupEndNavigation : kPopupStartNavigation;
  RunPopup(CPopupMenu(NavigationMenu(), popup), mapToGlobal(QPoint(width(), height())),
           PopupAlign::RightBottom);
}

void CKel_MapperView::OnToolBarPopup() {
  RunPopup(CPopupMenu(NavigationMenu(), kPopupToolBars), mapToGlobal(QPoint(width(), height())),
           PopupAlign::RightBottom);
}

void CKel_MapperView::RunPopup(CPopupMenu popup, QPoint at, PopupAlign align) {
  popup.ShowStates(ProgramCommands(), GetCommandState());
  if (const UINT command = popup.Track(this, at, align)) OnCommand(command);
}
