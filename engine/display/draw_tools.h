#pragma once
// The drawing tools of one symbol draw call. A symbol makes its pen and
// brush when a draw starts and gives the device context back as it found
// it: the previous pen and brush selected again, the made ones deleted
// (after they are out of the context), the previous raster-operation mode
// restored. The device context belongs to the caller.

#include <gdi/gdi.h>

#include <cstdint>

namespace korvath_map {

class DrawTools {
 public:
  explicit DrawTools(HDC dc) : m_dc(dc) {}
  ~DrawTools();
  DrawTools(const DrawTools&) = delete;
  DrawTools& operator=(const DrawTools&) = delete;

  // A solid pen of `width` pixels (1 at least), made for this call.
  void SolidPen(int32_t width, COLORREF colour);
  // A solid brush made for this call, or the stock hollow one.
  void SolidBrush(COLORREF colour);
  void HollowBrush();
  // The mode for this call; the context's own is put back afterwards.
  void Rop2(int32_t mode);

 private:
  void Brush(HGDIOBJ brush, bool owned);

  HDC m_dc;
  HGDIOBJ m_pen = nullptr;       // made here
  HGDIOBJ m_brush = nullptr;     // made here or given to us; null for a stock one
  HGDIOBJ m_oldPen = nullptr;    // selected before ours
  HGDIOBJ m_oldBrush = nullptr;  // likewise
  int m_oldRop = 0;              // 0 while the mode was not set
};

}  // namespace korvath_map
