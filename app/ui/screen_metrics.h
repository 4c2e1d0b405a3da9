#pragma once
// The handheld's screen as the dialogs assume it: 240 x 320 pixels, or
// 480 x 640 when the main frame runs in high resolution, whatever the size
// of the desktop the program runs on. Dialogs are placed on it and sized
// from dialog units, the device's font-relative measure of templates.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The two screens the handheld comes with.
inline constexpr QSize kNormalScreenSize(240, 320);
inline constexpr QSize kHiResScreenSize(480, 640);

// Whether a screen, or a window as wide as one, is the high-resolution
// one: wider than 400 pixels, which lies between the two.
constexpr bool IsHiResWidth(int width) { return width > 400; }

// Whether the screen is the high-resolution one, for the widget kit and
// every dialog above it alike. The program decides it (IsHiResWidth) from
// the main window's size before it makes the window's contents and hands
// it in; until then the screen is the normal one.
void SetAssumedScreenHiRes(bool hiRes);
bool AssumedScreenHiRes();

// 1, or 2 in high resolution: what pixel sizes meant for the small screen
// are multiplied by.
int AssumedScreenScale();
// kNormalScreenSize, or kHiResScreenSize in high resolution.
QSize AssumedScreenSize();

// The main window shows the screen on the desktop; dialogs are placed
// relative to its client area. Null unregisters it; a window that is
// destroyed unregisters itself.
void SetProgramMainWindow(QWidget* window);
// The desktop position of the screen's top-left pixel: the main window's
// client origin, or (0, 0) while none is registered.
QPoint AssumedScreenOrigin();

// The title bar across the top of the screen: 26 pixels, or 52 in high
// resolution. Dialogs draw their own title strip of this height.
int TitleStripHeight();

// Dialog units to pixels: x * 3 / 2 and y * 13 / 8, doubled in high
// resolution. Each edge is converted on its own, so neighbouring controls
// stay neighbours.
QRect MapDialogRect(const QRect& dialogUnits);

// The face and size the dialogs' texts are drawn in (12 pixels, 24 in
// high resolution).
QFont DialogFont();
