/*
 * Holds two pieces of UI-thread state, the high-resolution flag and the main window, from which
 * the dialogs' scale, sizes and origin are worked out anew on each call. A rectangle or font
 * obtained before the flag changes keeps its old scale.
 */
#include "ui/screen_metrics.h"

#include <QPointer>
#include <QWidget>

namespace {

// The UI thread sets and reads both.
bool g_hiRes = false;
QPointer<QWidget> g_mainWindow;

}  // namespace

void SetAssumedScreenHiRes(bool hiRes) { g_hiRes = hiRes; }

bool AssumedScreenHiRes() { return g_hiRes; }

int AssumedScreenScale() { return g_hiRes ? 2 : 1; }

QSize AssumedScreenSize() { return g_hiRes ? kHiResScreenSize : kNormalScreenSize; }

void SetProgramMainWindow(QWidget* window) { g_mainWindow = window; }

QPoint AssumedScreenOrigin() {
  return g_mainWindow ? g_mainWindow->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
}

int TitleStripHeight() { return 26 * AssumedScreenScale(); }

QRect MapDialogRect(const QRect& dialogUnits) {
  const int scale = AssumedScreenScale();
  // Scaling before dividing keeps the half pixel: 5 units give 7 pixels, and 15 rather than 14 in
  // high resolution.
  const auto x = [scale](int units) { return units * 3 * scale / 2; };
  const auto y = [scale](int units) { return units * 13 * scale / 8; };
  const int left = x(dialogUnits.x());
  const int top = y(dialogUnits.y());
  // At normal scale, x 5 with width 5 runs from 7 to 15, so the width is 8, though 5 units alone
  // give 7.
  return QRect(left, top, x(dialogUnits.x() + dialogUnits.width()) - left,
               y(dialogUnits.y() + dialogUnits.height()) - top);
}

QFont DialogFont() {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12 * AssumedScreenScale());
  return font;
}
