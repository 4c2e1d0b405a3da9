/*
 * Cuts a strip into icons of equal width and draws them by index. The list owns the icons: Clear
 * destroys them, both on destruction and at the start of each Create.
 */
#include "ui/image_list.h"

#include "gdi/image_objects.h"
#include "gdi/owner_draw.h"
#include "ui/colour_key.h"

CImageList::~CImageList() { Clear(); }

void CImageList::Clear() {
  for (HICON icon : m_icons) DestroyIcon(icon);
  m_icons.clear();
}

BOOL CImageList::Create(const QImage& strip, int cx, COLORREF mask) {
  Clear();
  // With cx 16, a 64-pixel strip gives four icons; a 60-pixel one is refused, leaving the list
  // empty.
  if (strip.isNull() || cx <= 0 || strip.width() % cx != 0) return FALSE;
  m_cx = cx;
  m_cy = strip.height();
  const QImage argb = TransparentWhere(strip, mask);
  for (int left = 0; left < argb.width(); left += cx) {
    m_icons.push_back(GdiCreateIcon(argb.copy(left, 0, cx, m_cy)));
  }
  return TRUE;
}

BOOL CImageList::Draw(HDC dc, int index, int x, int y) const {
  if (index < 0 || index >= GetImageCount()) return FALSE;
  return DrawIcon(dc, x, y, m_icons[size_t(index)]);
}
