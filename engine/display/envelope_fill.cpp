#include "envelope_fill.h"

#include <gdi/gdi.h>

namespace korvath_map {

int FillEnvelope(HDC dc, ITF_DisplayTrans* trans, const Gis_EnvelopeRect* envelope,
                 COLORREF colour) {
  RECT rect{};
  if (envelope)
    trans->EnvelopeToDeviceRect(envelope, &rect);
  else
    trans->GetDeviceFrame(&rect);
  HBRUSH brush = CreateSolidBrush(colour);
  const int filled = FillRect(dc, &rect, brush);
  DeleteObject(brush);
  return filled;
}

}  // namespace korvath_map
