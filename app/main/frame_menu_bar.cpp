/*
 * Builds a fixed, text-only bar with one action per popup and passes each tap to the frame with
 * the popup's index. That index is also in the button's object name, by which GetTitle finds it
 * again.
 */
#include "main/frame_menu_bar.h"

#include <QToolButton>

#include "main/frame_menus.h"
#include "main/main_frame.h"
#include "ui/popup_menu.h"
#include "ui/screen_metrics.h"

CFrameMenuBar::CFrameMenuBar(CMainFrame* frame, UINT menuId) : QToolBar(frame), m_menuId(menuId) {
  setObjectName(QString::number(menuId));
  setMovable(false);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setFloatable(false);
  setFont(DialogFont());
  setFixedHeight(TitleStripHeight());
  const MenuResource* menu = FrameMenu(menuId);
  // An unknown id leaves the bar without titles.
  if (!menu) return;
  for (size_t index = 0; index < menu->popups.size(); ++index) {
    QAction* title = addAction(QString::fromWCharArray(menu->popups[index].text));
    QWidget* button = widgetForAction(title);
    button->setObjectName(QStringLiteral("popup%1").arg(index));
    button->setFont(DialogFont());
    connect(title, &QAction::triggered, frame, [frame, menuId, index, button] {
      // The corner is mapped at the tap, so the popup follows wherever the bar then is.
      frame->TrackFrameMenu(menuId, index, button->mapToGlobal(QPoint(0, 0)),
                            PopupAlign::LeftBottom);
    });
  }
}

QToolButton* CFrameMenuBar::GetTitle(int index) const {
  return findChild<QToolButton*>(QStringLiteral("popup%1").arg(index));
}
