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
#include <functional>

#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "win/window_handle.h"

// A drawing-layer font for a Qt font: its face and pixel size.
HFONT CreateFontFor(const QFont& font);
// The nearest ancestor window with a handle; null when there is none.
HWND NotifyWindowOf(const QWidget* control);
// The control id: the object name read as a decimal number, 0 when none.
int ControlIdOf(const QWidget* control);
// Sizes `image` (RGB32) to `size`, at least 1 x 1, and runs `draw` on a
// surface over it with `font` selected, the client rectangle given.
void DrawOnImage(QImage* image, QSize size, const QFont& font,
                 const std::function<void(HDC, const RECT&)>& draw);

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
    DrawOnImage(&m_image, this->size(), this->font(),
                [this](HDC dc, const RECT& client) { DrawItem(dc, client); });
  }

  QImage m_image;  // RGB32, the control's size
};
