#include "display/scale_bar.h"

#include <gdi/gdi.h>

#include "display/device_units.h"
#include "display/draw_tools.h"
#include "display/map_units.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

constexpr COLORREF kLabelColour = 255;      // red
constexpr COLORREF kHaloColour = 0xFFFFFF;  // round the label: red on red would vanish
constexpr COLORREF kBarColour = 0xFEC121;   // the bar and the units' letter

// A 480-pixel-wide screen (a frame ending between these) has room for a
// bar twice as far from the corner, and its texts twice as far from the bar.
constexpr int32_t kWideFrom = 400, kWideTo = 520;

}  // namespace

std::wstring ScaleBarLabel(double scale) {
  Geo_string label;
  if (scale * 0.00001 < 1.0)
    label.format(L"%d米", TruncToDevice(scale * 0.01 + 0.5));
  else
    label.format(L"%d公里", TruncToDevice(scale * 0.00001 + 0.5));
  return label;
}

const wchar_t* ScaleBarUnitText(int32_t units) {
  switch (units) {
    case kUnitsDegree:
      return L"d";
    case kUnitsMetre:
      return L"m";
    case kUnitsKilometre:
      return L"k";
    case kUnitsCentimetre:
      return L"c";
    case kUnitsMillimetre:
      return L"mm";
    default:
      return L"";
  }
}

void DrawScaleBar(HDC dc, ITF_DisplayTrans* trans, const RECT& frame) {
  const int32_t k = frame.right >= kWideFrom && frame.right <= kWideTo ? 2 : 1;
  const int32_t x0 = frame.right - 60 * k, y0 = frame.bottom - 20 * k;
  int32_t dpiX = 0;
  trans->GetDPI(&dpiX, nullptr);
  const int32_t length = TruncToDevice(dpiX * InchesPerMapUnit(kUnitsCentimetre) + 0.5);
  const std::wstring label = ScaleBarLabel(trans->GetScale(nullptr));
  const std::wstring units = ScaleBarUnitText(trans->GetMapUnits());

  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // The label in white one pixel round, then in red over it: readable over
  // a red selection or symbol too.
  const COLORREF oldColour = SetTextColor(dc, kHaloColour);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy)
        ExtTextOut(dc, x0 + dx, y0 - 15 * k + dy, 0, nullptr, label.c_str(), UINT(label.size()),
                   nullptr);
  SetTextColor(dc, kLabelColour);
  ExtTextOut(dc, x0, y0 - 15 * k, 0, nullptr, label.c_str(), UINT(label.size()), nullptr);
  SetTextColor(dc, kBarColour);
  ExtTextOut(dc, x0 - 11 * k, y0 - 6 * k, 0, nullptr, units.c_str(), UINT(units.size()), nullptr);
  {
    DrawTools tools(dc);
    tools.SolidBrush(kBarColour);
    Rectangle(dc, x0, y0, x0 + length, y0 + length / 6);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

}  // namespace korvath_map
