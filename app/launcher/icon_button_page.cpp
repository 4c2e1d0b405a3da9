/*
 * Builds the shared black page and turns clicks on its icon buttons into virtual OnCommand calls,
 * so a derived page only adds buttons and handles their ids.
 */
#include "launcher/icon_button_page.h"

#include <QPalette>

#include "launcher/launcher_button.h"
#include "ui/screen_metrics.h"

CIconButtonPage::CIconButtonPage(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

BOOL CIconButtonPage::OnInitDialog() {
  CDialog::OnInitDialog();
  QWidget* content = GetContentArea();
  content->setAutoFillBackground(true);
  QPalette black = content->palette();
  black.setColor(QPalette::Window, Qt::black);
  content->setPalette(black);
  return TRUE;
}

CLauncherButton* CIconButtonPage::AddIconButton(int id, const QRect& dialogUnits) {
  auto* button = new CLauncherButton;
  PlaceControl(button, id, dialogUnits);
  connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
  return button;
}

CLauncherButton* CIconButtonPage::Button(int id) const {
  // The cast is unchecked, so the id must belong to a button made by AddIconButton on this page.
  return static_cast<CLauncherButton*>(GetDlgItem(id));
}

QSize CIconButtonPage::IconSize(QSize normal) { return AssumedScreenHiRes() ? normal * 2 : normal; }
