#pragma once
// The icon buttons of the launcher and tools pages: flat, on the pages'
// black background, the picture above the caption and no focus rectangle.
// Their captions are painted into the icon artwork, so they have no text.

#include <QSize>

#include "platform_dll.h"
#include "ui/ce_button_st.h"

class CLauncherButton : public CCeButtonST {
 public:
  explicit CLauncherButton(QWidget* parent = nullptr);

  // From the icon library, both scaled to `size`: `normal` for the normal
  // and the pressed look, `disabled` while the button is disabled. Without
  // the library, or with an id it has no picture for, the button keeps no
  // picture. Answers whether the pictures were set.
  bool SetLibraryIcons(HMODULE library, UINT normal, UINT disabled, QSize size);

 protected:
  DWORD PaintBackground(HDC dc, const RECT* rect) override;
};
