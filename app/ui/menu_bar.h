#pragma once
// A dialog's menu bar, the handheld's bar along the bottom of the screen:
// each entry opens a popup of commands, and choosing a command runs the
// dialog's OnCommand with its id. The bar lies across the bottom of the
// dialog's content, as high as the title strip; the dialog lays its
// controls out above it. Each command's action is named by its id in
// decimal ("33016"), as controls are.

#include <QMenuBar>

#include "ui/menu_resource.h"

class CDialog;

class CMenuBar : public QMenuBar {
 public:
  UINT GetMenuId() const { return m_menuId; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend CMenuBar* CreateMenuBar(CDialog& dialog, QWidget* area, const MenuResource& resource);
  // The tests' way to a bar that cannot be made, defined in test support
  // and nowhere in the program.
  friend struct MenuBarTestAccess;
  CMenuBar(CDialog& dialog, QWidget* area, const MenuResource& resource);
  void FollowParent();

  // While set, no bar can be made.
  static inline bool s_refused = false;

  UINT m_menuId;
};

// The bar of `resource` along the bottom of `area` (the dialog's content),
// its commands run by `dialog`; null when it cannot be made.
CMenuBar* CreateMenuBar(CDialog& dialog, QWidget* area, const MenuResource& resource);
// The height a bar takes from the dialog's content.
int MenuBarHeight();
