#pragma once
// The timed message window's pane as it shows a text, drawn alone, to
// compare with what the window shows.

#include <QImage>
#include <QPixmap>
#include <string>

#include "ui/rgba_color_ctrl.h"

inline QImage Rgb(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage PaneShowing(const std::wstring& text, QSize size) {
  CRgbaColorCtrl pane;
  pane.resize(size);
  pane.SetColor(200, 109, 100, 200);
  pane.SetText(text);
  return Rgb(pane.grab());
}
