#pragma once
// A colour swatch with its transparency: the colour blended over a grey
// checkerboard inside a sunken frame, with a caption in the middle. Also
// the text pane of the timed message window.

#include <string>

#include "gdi/gdi_types.h"
#include "ui/owner_drawn.h"

class CRgbaColorCtrl : public COwnerDrawn<QWidget> {
 public:
  explicit CRgbaColorCtrl(QWidget* parent = nullptr);
  ~CRgbaColorCtrl() override;

  // Stores the colour and repaints.
  virtual void SetColor(BYTE red, BYTE green, BYTE blue, BYTE alpha);
  // Shown at the next repaint.
  virtual void SetText(const std::wstring& caption);

 protected:
  void DrawItem(HDC dc, const RECT& client) override;

 private:
  BYTE m_rgba[4] = {255, 255, 255, 255};
  std::wstring m_caption;
  HFONT m_captionFont;
};
