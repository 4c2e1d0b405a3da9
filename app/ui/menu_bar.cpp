/*
 * Turns a menu resource into a bar of popups whose actions call the dialog's command handler. The
 * bar is a child of the content area and watches that area's events, so each resize puts it back
 * along the bottom edge. CreateMenuBar is the way in, because the constructor is private.
 */
#include "ui/menu_bar.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include "ui/dialog.h"
#include "ui/screen_metrics.h"

CMenuBar::CMenuBar(CDialog& dialog, QWidget* area, const MenuResource& resource)
    : QMenuBar(area), m_menuId(resource.id) {
  setFont(DialogFont());
  // Keeps the bar a widget inside the area where the platform would otherwise take it over.
  setNativeMenuBar(false);
  for (const MenuPopup& popup : resource.popups) {
    QMenu* menu = addMenu(QString::fromWCharArray(popup.text));
    for (const MenuCommand& command : popup.commands) {
      QAction* action = menu->addAction(QString::fromWCharArray(command.text));
      action->setObjectName(QString::number(command.id));
      const UINT id = command.id;
      // Naming the dialog as context ends the connection when the dialog is destroyed, so the
      // captured reference is not used after that.
      connect(action, &QAction::triggered, &dialog, [&dialog, id] { dialog.OnCommand(id); });
    }
  }
  area->installEventFilter(this);
  FollowParent();
  show();
}

bool CMenuBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) FollowParent();
  return QMenuBar::eventFilter(watched, event);
}

void CMenuBar::FollowParent() {
  const QWidget* area = parentWidget();
  // In an area 240 wide and 294 high, a bar 26 high lies at y = 268.
  setGeometry(0, area->height() - MenuBarHeight(), area->width(), MenuBarHeight());
}

CMenuBar* CreateMenuBar(CDialog& dialog, QWidget* area, const MenuResource& resource) {
  if (CMenuBar::s_refused) return nullptr;
  return new CMenuBar(dialog, area, resource);
}

int MenuBarHeight() { return TitleStripHeight(); }
