/*
 * Makes GDI pens and brushes on demand and remembers the width and colour each was made with, so
 * that a repeated request gets the same handle back.
 */
#include "display/kept_tools.h"

namespace korvath_map {

KeptTools::~KeptTools() {
  if (m_pen) DeleteObject(m_pen);
  if (m_brush) DeleteObject(m_brush);
}

HPEN KeptTools::SolidPen(int32_t width, COLORREF colour) {
  // Clamped before the comparison, so widths 0 and 1 share one pen.
  if (width < 1) width = 1;
  if (!m_pen || m_penWidth != width || m_penColour != colour) {
    if (m_pen) DeleteObject(m_pen);
    m_pen = CreatePen(PS_SOLID, width, colour);
    m_penWidth = width;
    m_penColour = colour;
  }
  return m_pen;
}

HBRUSH KeptTools::SolidBrush(COLORREF colour) {
  if (!m_brush || m_brushColour != colour) {
    if (m_brush) DeleteObject(m_brush);
    m_brush = CreateSolidBrush(colour);
    m_brushColour = colour;
  }
  return m_brush;
}

}  // namespace korvath_map
