#pragma once
// The base of the owner-drawn controls: a control draws itself through the
// drawing layer into a surface over an image of its own size, and its paint
// event shows that image. The control's font is selected into the surface
// while it draws. Tests read the control's pixels from Snapshot().
//
// Controls report to the window above them that has a handle (the dialog),
// as the handheld's controls report to their parent window.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "win/window_handle.h"

// A drawing-layer font for a Qt font: its face and pixel size.
HFONT CreateFontFor(const QFont& font);
// The nearest ancestor window with a handle; null when there is none.
HWND NotifyWindowOf(const QWidget* control);
// The control id: the object name read as a decimal number, 0 when none.
int ControlIdOf(const QWidget* control);

template <class QtBase>
class COwnerDrawn : public QtBase {
 public:
  using QtBase::QtBase;

  // The control drawn afresh at its current size.
  QImage Snapshot() {
    Render();
    return m_image;
  }

 protected:
  // Draws the whole client rectangle (0, 0, width, height).
  virtual void DrawItem(HDC dc, const RECT& client) = 0;

  void paintEvent(QPaintEvent*) override {
    Render();
    QPainter(this).drawImage(0, 0, m_image);
  }

 private:
  void Render() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (m_image.size() != size) m_image = QImage(size, QImage::Format_RGB32);
    HDC dc = CreateSurfaceDC(&m_image, 96, 96);
    HFONT font = CreateFontFor(this->font());
    {
      SelectGuard selected(dc, font);
      DrawItem(dc, RECT{0, 0, size.width(), size.height()});
    }
    DeleteDC(dc);
    DeleteObject(font);
  }

  QImage m_image;  // RGB32, the control's size
};
