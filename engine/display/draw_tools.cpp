/*
 * Puts the tools of one draw into a borrowed device context and remembers what each replaced. The
 * destructor first selects the earlier objects again and only then deletes the made ones, because
 * GDI does not delete a pen or brush that is still selected.
 */
#include "display/draw_tools.h"

namespace korvath_map {

DrawTools::~DrawTools() {
  if (m_oldRop != 0) SetROP2(m_dc, m_oldRop);
  if (m_text) {
    SetTextColor(m_dc, m_oldTextColour);
    SetBkMode(m_dc, m_oldBkMode);
  }
  if (m_oldFont) SelectObject(m_dc, m_oldFont);
  if (m_oldBrush) SelectObject(m_dc, m_oldBrush);
  if (m_oldPen) SelectObject(m_dc, m_oldPen);
  if (m_font) DeleteObject(m_font);
  if (m_brush) DeleteObject(m_brush);
  if (m_pen) DeleteObject(m_pen);
}

void DrawTools::Pen(int style, int32_t width, COLORREF colour) {
  m_pen = CreatePen(style, width < 1 ? 1 : width, colour);
  m_oldPen = SelectObject(m_dc, m_pen);
}

void DrawTools::KeptPen(HPEN pen) { m_oldPen = SelectObject(m_dc, pen); }

void DrawTools::SolidBrush(COLORREF colour) { Brush(CreateSolidBrush(colour), true); }

void DrawTools::HollowBrush() { Brush(GetStockObject(NULL_BRUSH), false); }

void DrawTools::PatternBrush(const void* packedDib) {
  Brush(CreateDIBPatternBrushPt(packedDib, DIB_RGB_COLORS), true);
}

void DrawTools::Text(const LOGFONTW& font, COLORREF colour) {
  m_font = CreateFontIndirectW(&font);
  m_oldFont = SelectObject(m_dc, m_font);
  m_oldTextColour = SetTextColor(m_dc, colour);
  m_oldBkMode = GetBkMode(m_dc);
  m_text = true;
}

// m_oldBrush is kept for a stock or kept brush too, so it leaves the context afterwards, while
// m_brush stays null and nothing is deleted.
void DrawTools::Brush(HGDIOBJ brush, bool owned) {
  if (owned) m_brush = brush;
  m_oldBrush = SelectObject(m_dc, brush);
}

// Most draws use the mode the context already has; leaving it alone saves
// two calls on a context that may be locked.
void DrawTools::Rop2(int32_t mode) {
  // Raster modes start at 1, so 0 can mark a mode that needs no restoring; a failed SetROP2 also
  // answers 0.
  if (GetROP2(m_dc) != mode) m_oldRop = SetROP2(m_dc, mode);
}

}  // namespace korvath_map
