#include "image_list.h"

#include "gdi/image_objects.h"
#include "gdi/owner_draw.h"

CImageList::~CImageList() { Clear(); }

void CImageList::Clear() {
  for (HICON icon : m_icons) DestroyIcon(icon);
  m_icons.clear();
}

BOOL CImageList::Create(const QImage& strip, int cx, COLORREF mask) {
  Clear();
  if (strip.isNull() || cx <= 0 || strip.width() % cx != 0) return FALSE;
  m_cx = cx;
  m_cy = strip.height();
  const QRgb masked = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
  QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == (masked & 0xFFFFFF)) line[x] = 0;
    }
  }
  for (int left = 0; left < argb.width(); left += cx) {
    m_icons.push_back(GdiCreateIcon(argb.copy(left, 0, cx, m_cy)));
  }
  return TRUE;
}

BOOL CImageList::Draw(HDC dc, int index, int x, int y) const {
  if (index < 0 || index >= GetImageCount()) return FALSE;
  return DrawIcon(dc, x, y, m_icons[size_t(index)]);
}
