#pragma once
// The main window's menu bar along the bottom of the screen, under the
// command bar, as the handheld shows a program's menu: one title for each
// popup of the frame's menu (frame_menus.h). A tap on a title opens its
// popup above it; the entry chosen runs as the frame's command.

#include <QToolBar>

#include "gdi/gdi_types.h"

class CMainFrame;
class QToolButton;

class CFrameMenuBar : public QToolBar {
 public:
  // The titles of menu `menuId`, each button named "popup<index>".
  CFrameMenuBar(CMainFrame* frame, UINT menuId);

  UINT GetMenuId() const { return m_menuId; }
  // The title of popup `index`; null beyond the last.
  QToolButton* GetTitle(int index) const;

 private:
  UINT m_menuId;
};
