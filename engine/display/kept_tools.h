#pragma once
// A symbol's pen and solid brush, made when a draw first needs them and
// kept for the draws after it, made anew only when their width or colour
// changes. A layer's pass draws thousands of features with one symbol,
// and making and deleting a pen and a brush for each would cost as much
// as drawing a small feature. They are selected only during a draw (the
// draw's DrawTools puts the previous ones back), so they can be deleted
// with the symbol. A copied symbol makes its own.

#include <gdi/gdi.h>

#include <cstdint>

namespace korvath_map {

class KeptTools {
 public:
  KeptTools() = default;
  ~KeptTools();
  KeptTools(const KeptTools&) {}
  KeptTools& operator=(const KeptTools&) { return *this; }

  // A solid pen `width` pixels wide (1 at least).
  HPEN SolidPen(int32_t width, COLORREF colour);
  HBRUSH SolidBrush(COLORREF colour);

 private:
  HPEN m_pen = nullptr;
  int32_t m_penWidth = 0;    // of m_pen
  COLORREF m_penColour = 0;  // likewise
  HBRUSH m_brush = nullptr;
  COLORREF m_brushColour = 0;  // of m_brush
};

}  // namespace korvath_map
