/*
 * Paints a device rectangle in one colour; the rectangle is given directly or comes from the
 * transformation, which converts an envelope or supplies the whole frame for null.
 */
#include "display/envelope_fill.h"

#include <gdi/gdi.h>

namespace korvath_map {

int FillWithColour(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  const int filled = FillRect(dc, &rect, brush);
  DeleteObject(brush);
  return filled;
}

int FillEnvelope(HDC dc, ITF_DisplayTrans* trans, const Gis_EnvelopeRect* envelope,
                 COLORREF colour) {
  RECT rect{};
  if (envelope)
    trans->EnvelopeToDeviceRect(envelope, &rect);
  else
    trans->GetDeviceFrame(&rect);
  return FillWithColour(dc, rect, colour);
}

}  // namespace korvath_map
