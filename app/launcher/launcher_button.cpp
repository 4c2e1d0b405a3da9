/*
 * Sets up a flat icon button, loads its three state pictures from a library as one unit, and
 * paints the black behind them.
 */
#include "launcher/launcher_button.h"

#include "gdi/owner_draw.h"
#include "resources/resource_loader.h"

CLauncherButton::CLauncherButton(QWidget* parent) : CCeButtonST(parent) {
  SetFlat(TRUE, FALSE);
  SetFlatFocus(FALSE, FALSE);
  SetAlign(ST_ALIGN_VERT, FALSE);
}

bool CLauncherButton::SetLibraryIcons(HMODULE library, UINT normal, UINT disabled, QSize size) {
  if (!library) return false;
  const int cx = size.width(), cy = size.height();
  // The button owns each handle, so the normal picture is loaded twice.
  HICON pressed = LoadIconSized(library, normal, cx, cy);
  HICON shown = LoadIconSized(library, normal, cx, cy);
  HICON greyed = LoadIconSized(library, disabled, cx, cy);
  // All or nothing: if one of the three fails to load, the others are destroyed here, because
  // SetIcon never received them, and the button's earlier pictures are dropped too.
  if (!pressed || !shown || !greyed) {
    for (HICON icon : {pressed, shown, greyed})
      if (icon) DestroyIcon(icon);
    SetIcon(nullptr, 0, 0);
    return false;
  }
  SetIcon(pressed, cx, cy, shown, cx, cy, greyed, cx, cy);
  return true;
}

DWORD CLauncherButton::PaintBackground(HDC dc, const RECT* rect) {
  FillSolidRect(dc, *rect, RGB(0, 0, 0));
  return 0;
}
