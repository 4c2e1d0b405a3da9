#pragma once
// Painting a map envelope's device rectangle (or the whole device frame)
// in one colour: how displays and caches clear what they hold.

#include "itf_displaytrans.h"

namespace korvath_map {

// Fills `rect` on dc with a solid brush of `colour`, made and deleted
// here: FillRect's answer.
int FillWithColour(HDC dc, const RECT& rect, COLORREF colour);

// Fills the device rectangle of `envelope` through `trans` (left and right
// from x, top and bottom from y), or the whole device frame for null, on dc
// with a solid brush of `colour`: FillRect's answer.
int FillEnvelope(HDC dc, ITF_DisplayTrans* trans, const Gis_EnvelopeRect* envelope,
                 COLORREF colour);

}  // namespace korvath_map
