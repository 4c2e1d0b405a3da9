/*
 * Paints into a memory bitmap for as long as one object lives. The constructor prepares and fills
 * the bitmap, callers draw through the HDC conversion, and the destructor copies the picture out,
 * so the target context must outlive the object.
 */
#include "ui/mem_dc.h"

#include "gdi/owner_draw.h"

CMemDC::CMemDC(HDC target, const RECT* rect, BOOL offScreen)
    : m_target(target), m_offScreen(offScreen), m_dc(target) {
  if (rect) {
    m_rect = *rect;
  } else {
    GetClipBox(target, &m_rect);
  }
  if (m_offScreen) {
    m_dc = CreateCompatibleDC(target);
    // Made compatible with the target because a fresh memory context holds only a monochrome
    // bitmap.
    m_bitmap =
        CreateCompatibleBitmap(target, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    m_oldFont = SelectObject(m_dc, GetCurrentObject(target, OBJ_FONT));
  }
  FillSolidRect(m_dc, GetClientRect(), GetBkColor(target));
}

CMemDC::~CMemDC() {
  if (!m_offScreen) return;
  BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
         m_dc, 0, 0, SRCCOPY);
  // The original objects go back in first: a bitmap still selected into a context cannot be
  // deleted.
  SelectObject(m_dc, m_oldFont);
  SelectObject(m_dc, m_oldBitmap);
  DeleteDC(m_dc);
  DeleteObject(m_bitmap);
}

// Off screen, a target rectangle of {10, 20, 110, 70} comes back as {0, 0, 100, 50}.
RECT CMemDC::GetClientRect() const {
  if (!m_offScreen) return m_rect;
  return RECT{0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
}
