/*
 * Supplies the parts of owner-drawn controls that do not depend on their Qt base class: font
 * conversion, the lookup of the window to notify, and the drawing surface over an image.
 * DrawOnImage creates a context and a font for each call and releases both before it returns.
 */
#include "ui/owner_drawn.h"

#include <QFontInfo>
#include <algorithm>

#include "win/window_messages_qt.h"

HFONT CreateFontFor(const QFont& font) {
  LOGFONTW log{};
  // Negative: the character height, the pixel size Qt speaks of (a font
  // given in points has one too, once resolved).
  log.lfHeight = -std::max(QFontInfo(font).pixelSize(), 1);
  log.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
  // Cut one short of the field so that the zero from the initialiser still ends the name.
  const std::wstring face = font.family().left(LF_FACESIZE - 1).toStdWString();
  std::copy(face.begin(), face.end(), log.lfFaceName);
  return CreateFontIndirect(&log);
}

HWND NotifyWindowOf(const QWidget* control) {
  // The search starts at the parent, so a control that has a handle itself is not its own answer.
  for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* window = dynamic_cast<CWindowMessages*>(w)) {
      return window->GetSafeHwnd();
    }
  }
  return nullptr;
}

int ControlIdOf(const QWidget* control) { return control->objectName().toInt(); }

void DrawOnImage(QImage* image, QSize size, const QFont& font,
                 const std::function<void(HDC, const RECT&)>& draw) {
  size = size.expandedTo(QSize(1, 1));
  // The image is replaced only when the size changes; otherwise the old pixels are still there
  // when drawing starts.
  if (image->size() != size) *image = QImage(size, QImage::Format_RGB32);
  HDC dc = CreateSurfaceDC(image, 96, 96);
  HFONT selected = CreateFontFor(font);
  {
    SelectGuard guard(dc, selected);
    draw(dc, RECT{0, 0, size.width(), size.height()});
  }
  DeleteDC(dc);
  DeleteObject(selected);
}
