#pragma once
// The scale bar the screen display draws on every picture it presents and
// on every pan frame: one centimetre of bar near the bottom right corner,
// the length of ground it stands for above it (red, edged in white), and
// the map units' letter to its left.

#include <string>

#include "itf_displaytrans.h"

namespace korvath_map {

// The ground length of one centimetre at 1:scale: whole metres below a
// kilometre ("500米"), whole kilometres from there ("2公里"). A scale
// whose length leaves the 32-bit range (a view loaded with factor 0 has
// an infinite one) saturates as device coordinates do.
std::wstring ScaleBarLabel(double scale);

// The letter of a map-units code: "d", "m", "k", "c", "mm" for degrees to
// millimetres, nothing for other codes.
const wchar_t* ScaleBarUnitText(int32_t units);

// Draws the bar for `frame` (a usable one, device_area.h) on dc with the
// transformation's horizontal DPI, scale and units. The context's pen
// outlines the bar and its font writes the texts; its brush, text colour
// and background mode are given back.
void DrawScaleBar(HDC dc, ITF_DisplayTrans* trans, const RECT& frame);

}  // namespace korvath_map
