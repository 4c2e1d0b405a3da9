#pragma once
// A full-screen page of icon buttons on a black background: the launcher
// and the tools page. A click on a button runs the page's OnCommand with
// the button's id.

#include <QSize>

#include "ui/dialog.h"

class CLauncherButton;

class CIconButtonPage : public CDialog {
 public:
  CIconButtonPage(UINT templateId, QWidget* parent);

  // Black behind the buttons and between them. TRUE.
  BOOL OnInitDialog() override;

 protected:
  CLauncherButton* AddIconButton(int id, const QRect& dialogUnits);
  CLauncherButton* Button(int id) const;
  // The icon size in pixels: `normal`, doubled on a high-resolution screen.
  static QSize IconSize(QSize normal);
};
