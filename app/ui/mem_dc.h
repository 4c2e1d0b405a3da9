#pragma once
// The off-screen drawing context of the owner-drawn controls: drawing goes
// into an image of the rectangle's size, which is copied onto the target in
// one piece when the context ends, so the control never shows half drawn.
//
// Off screen the context's coordinates start at the rectangle's top-left
// corner (the controls draw their client rectangle, which starts at 0, 0).
// Not off screen, it draws straight into the target. Either way the
// rectangle starts filled with the target's background colour, and the
// target's font is selected.

#include "gdi/gdi.h"

class CMemDC {
 public:
  // Without a rectangle, the target's whole clip box.
  CMemDC(HDC target, const RECT* rect = nullptr, BOOL offScreen = TRUE);
  ~CMemDC();
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  operator HDC() const { return m_dc; }
  // The area drawn, in the context's own coordinates.
  RECT GetClientRect() const;

 private:
  HDC m_target;
  RECT m_rect;       // on the target
  bool m_offScreen;  // drawing into m_bitmap until the end
  HDC m_dc;          // the memory context, or the target
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  HGDIOBJ m_oldFont = nullptr;
};
