#pragma once
// The drawing tools of one symbol draw call. A symbol makes its pen, brush
// and font when a draw starts and gives the device context back as it
// found it: the previous pen, brush and font selected again, the made ones
// deleted (after they are out of the context), the previous text colour,
// background mode and raster-operation mode restored. The device context
// belongs to the caller.

#include <gdi/gdi.h>

#include <cstdint>

namespace korvath_map {

class DrawTools {
 public:
  explicit DrawTools(HDC dc) : m_dc(dc) {}
  ~DrawTools();
  DrawTools(const DrawTools&) = delete;
  DrawTools& operator=(const DrawTools&) = delete;

  // A pen of `style` and `width` pixels (1 at least), made for this call.
  void Pen(int style, int32_t width, COLORREF colour);
  void SolidPen(int32_t width, COLORREF colour) { Pen(PS_SOLID, width, colour); }
  // A pen or brush the symbol keeps (kept_tools.h), selected for this
  // call only.
  void KeptPen(HPEN pen);
  void KeptBrush(HBRUSH brush) { Brush(brush, false); }
  // A solid brush made for this call, or the stock hollow one.
  void SolidBrush(COLORREF colour);
  void HollowBrush();
  // A brush tiling a packed device-independent image (header, colour
  // table, rows), made for this call; the image may be dropped afterwards.
  void PatternBrush(const void* packedDib);
  // A font made for this call from `font`, and the text colour. The
  // background mode is left as the context has it, and put back with the
  // rest all the same.
  void Text(const LOGFONTW& font, COLORREF colour);
  // The mode for this call; the context's own is put back afterwards.
  void Rop2(int32_t mode);

 private:
  void Brush(HGDIOBJ brush, bool owned);

  HDC m_dc;
  HGDIOBJ m_pen = nullptr;       // made here
  HGDIOBJ m_brush = nullptr;     // made here or given to us; null for a stock one
  HGDIOBJ m_oldPen = nullptr;    // selected before ours
  HGDIOBJ m_oldBrush = nullptr;  // likewise
  HGDIOBJ m_font = nullptr;      // made here
  HGDIOBJ m_oldFont = nullptr;   // selected before ours
  COLORREF m_oldTextColour = 0;  // meaningful while m_text
  int m_oldBkMode = 0;           // likewise
  bool m_text = false;           // Text was called
  int m_oldRop = 0;              // 0 while the mode was not set
};

}  // namespace korvath_map
