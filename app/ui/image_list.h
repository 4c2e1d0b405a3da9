#pragma once
// The platform's image list as far as the lists draw from it: equal-sized
// images cut from one strip, a mask colour shown as transparent.

#include <QImage>
#include <vector>

#include "gdi/gdi.h"

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // Replaces the images by those of `strip`, `cx` pixels wide each, left to
  // right; FALSE for an empty strip or a width that does not fit it.
  BOOL Create(const QImage& strip, int cx, COLORREF mask);
  int GetImageCount() const { return int(m_icons.size()); }
  int GetImageWidth() const { return m_cx; }
  int GetImageHeight() const { return m_cy; }
  // Draws image `index` with its top left at (x, y), leaving the masked
  // pixels as they were (ILD_TRANSPARENT); FALSE for an index it lacks.
  BOOL Draw(HDC dc, int index, int x, int y) const;

 private:
  void Clear();

  std::vector<HICON> m_icons;
  int m_cx = 0;
  int m_cy = 0;
};
