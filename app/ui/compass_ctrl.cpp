/*
 * Paints a compass dial in two stages: a cached picture of frame, ring and hub, then the turning
 * and moving parts laid over a copy of it. The setters store a value and ask for a repaint; a new
 * background colour or size also drops the cache, which DrawItem rebuilds after recomputing the
 * geometry. The drawing methods share the radius, centre and start angle, and At turns an angle
 * and a distance into a pixel for them.
 */
#include "ui/compass_ctrl.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <numbers>

#include "gdi/owner_draw.h"
#include "ui/mem_dc.h"
#include "ui/scoped_gdi.h"

namespace {

constexpr int kBorder = 3;           // pixels of the 3-D frame
constexpr int kArcPoints = 37;       // per band edge: every 2.5 degrees
constexpr double kArcStep = 2.5;     //
constexpr int kDarkestRing = 159;    // how far the ring's outer shade falls from white
constexpr int kHubShadeSpan = 1020;  // the hub's grey over three tick units

void Line(HDC dc, POINT from, POINT to) {
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

void Circle(HDC dc, int x, int y, int r) { Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1); }

}  // namespace

CCompassCtrl::CCompassCtrl(QWidget* parent)
    : COwnerDrawn<QWidget>(parent),
      m_background(GetSysColor(COLOR_BTNFACE)),
      m_shadow(GetSysColor(COLOR_BTNSHADOW)),
      m_highlight(GetSysColor(COLOR_BTNHIGHLIGHT)) {}

CCompassCtrl::~CCompassCtrl() { DropBackground(); }

void CCompassCtrl::SetValue(double heading) {
  if (std::isnan(heading)) return;
  m_value = heading;
  update();
}

void CCompassCtrl::SetDialValue(float value) {
  // A NaN would slip through the clamp and the comparison below and reach the conversion to int,
  // which is undefined for it.
  if (std::isnan(value)) return;
  value = std::clamp(value, float(m_minimum), float(m_maximum));
  if (std::fabs(m_dialValue - value) < 1.0f) return;
  m_dialValue = value;
  m_startAngle = 90 - int(value);
  update();
}

void CCompassCtrl::SetValues(float pointer, float dial) {
  SetDialValue(dial);
  SetValue(pointer);
}

void CCompassCtrl::SetShowNeedle(bool show) {
  m_showNeedle = show;
  update();
}

void CCompassCtrl::SetShowPointer(bool show) {
  m_showPointer = show;
  update();
}

void CCompassCtrl::SetPointerColor(COLORREF colour) {
  m_pointerColour = colour;
  update();
}

void CCompassCtrl::SetBkColor(COLORREF colour) {
  m_background = colour;
  DropBackground();
  update();
}

// All in whole pixels: a client of 220 by 220 gives a radius of 100, a centre of (110, 110) and a
// tick unit of 5.
void CCompassCtrl::SetGeometry(const RECT& client) {
  m_client = client;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  m_radius = std::min(width, height) * 10 / 22;
  m_centreX = (client.left + client.right) / 2;
  m_centreY = (client.top + client.bottom) / 2;
  m_tickUnit = m_radius / 20;
}

void CCompassCtrl::DropBackground() {
  if (!m_cacheDc) return;
  // A bitmap cannot be deleted while a DC holds it, so the old one goes back in first. The cleared
  // m_cacheDc is what tells DrawItem to rebuild.
  SelectObject(m_cacheDc, m_cacheOldBitmap);
  DeleteDC(m_cacheDc);
  DeleteObject(m_cacheBitmap);
  m_cacheDc = nullptr;
  m_cacheBitmap = nullptr;
}

// The sine is subtracted because screen y grows downwards: 90 degrees at radius 100 from (110,
// 110) gives (110, 10).
POINT CCompassCtrl::At(double degrees, double radius) const {
  const double a = degrees * std::numbers::pi / 180.0;
  return POINT{m_centreX + LONG(std::lround(radius * std::cos(a))),
               m_centreY - LONG(std::lround(radius * std::sin(a)))};
}

// Needs the geometry set and no cache held, since the handles are overwritten without being freed;
// DrawItem sees to both.
void CCompassCtrl::BuildBackground(HDC like) {
  const int width = m_client.right - m_client.left;
  const int height = m_client.bottom - m_client.top;
  m_cacheDc = CreateCompatibleDC(like);
  m_cacheBitmap = CreateCompatibleBitmap(like, width, height);
  m_cacheOldBitmap = SelectObject(m_cacheDc, m_cacheBitmap);
  ++m_backgroundBuilds;
  HDC dc = m_cacheDc;

  FillSolidRect(dc, m_client, m_background);
  for (int i = 0; i < kBorder; ++i)
    Draw3dRect(dc, i, i, width - 2 * i, height - 2 * i, m_shadow, ~m_shadow & 0xFFFFFF);

  const int ringWidth = m_radius / 18;
  SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
  // The pens narrow from twice the ring width to 2 pixels, so lighter strokes cover the middle of
  // darker ones. A radius of 100 gives a ring width of 5 and shades from 96 at k = 5 to 224 at k =
  // 1; a radius under 18 skips the loop and its division.
  for (int k = ringWidth; k >= 1; --k) {
    const BYTE shade = BYTE(255 - k * kDarkestRing / ringWidth);
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 2 * k, RGB(shade, shade, 255)));
    Circle(dc, m_centreX, m_centreY, m_radius);
  }
  {
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 0)));
    Circle(dc, m_centreX, m_centreY, 8 * m_radius / 10);
  }
  SelectGuard white(dc, GetStockObject(WHITE_BRUSH));
  const int hub = 3 * m_tickUnit / 4;
  // Discs go from largest to smallest so that the lighter centre stays visible. A tick unit of 20
  // gives a hub of 15, black at the rim (255 - 15 * 1020 / 60 = 0) and white in the middle; the
  // inner max avoids a zero divisor when the radius is under 20.
  for (int r = hub; r >= 0; --r) {
    const BYTE grey = BYTE(std::max(255 - r * kHubShadeSpan / std::max(3 * m_tickUnit, 1), 0));
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, RGB(grey, grey, grey)));
    Circle(dc, m_centreX, m_centreY, r);
  }
}

void CCompassCtrl::DrawItem(HDC target, const RECT& client) {
  if (client.right != m_client.right || client.bottom != m_client.bottom) DropBackground();
  if (!m_cacheDc) {
    SetGeometry(client);
    BuildBackground(target);
  }
  CMemDC dc(target, &client);
  BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, m_cacheDc, 0, 0,
         SRCCOPY);
  if (m_showBands) DrawBands(dc);
  DrawTicks(dc);
  if (m_showNeedle) DrawIndexMark(dc);
  DrawLabels(dc);
  if (m_showPointer) DrawPointer(dc);
}

void CCompassCtrl::DrawBands(HDC dc) const {
  const int outer = m_radius - m_radius / 18;
  const int inner = 8 * m_radius / 10;
  for (int band = 0; band < 4; ++band) {
    const double from = m_startAngle - 90.0 * band;
    POINT points[2 * kArcPoints];
    for (int i = 0; i < kArcPoints; ++i) {
      // The outer edge fills the array from the front and the inner edge from the back: i = 0 sets
      // points 0 and 73, i = 36 sets 36 and 37. The polygon so runs out along one arc and back
      // along the other without crossing itself.
      points[i] = At(from - kArcStep * i, outer);
      points[2 * kArcPoints - 1 - i] = At(from - kArcStep * i, inner);
    }
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, m_bandColours[band]));
    ScopedGdiObject brush(dc, CreateSolidBrush(m_bandColours[band]));
    Polygon(dc, points, 2 * kArcPoints);
  }
}

void CCompassCtrl::DrawTicks(HDC dc) const {
  const int ringWidth = m_radius / 18;
  const int outer = m_radius - ringWidth;
  const int inner = 8 * m_radius / 10;
  const int shortEnd = inner + (m_radius - 2 * ringWidth - inner) / 2;
  // The step in thousandths of a degree, truncated as the dial counts it.
  const int step = 360000 / (m_major * m_minor);
  const int start = m_startAngle * 1000;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
  // 12 by 3 divisions give a step of 10000 and 37 ticks, the last on top of the first. Indexes 0,
  // 3, 6 and so on get the long tick.
  for (int i = 0, angle = start; angle >= start - 360000; ++i, angle -= step) {
    const double degrees = angle / 1000.0;
    Line(dc, At(degrees, outer), At(degrees, i % m_minor == 0 ? inner : shortEnd));
  }
}

void CCompassCtrl::DrawIndexMark(HDC dc) const {
  const int outer = m_radius - m_radius / 18;
  const int inner = 8 * m_radius / 10;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 3, m_needleColour));
  Line(dc, POINT{m_centreX, m_centreY - outer},
       POINT{m_centreX, m_centreY - LONG(std::lround(0.6 * inner))});
}

void CCompassCtrl::DrawLabels(HDC dc) const {
  ScopedGdiObject font(dc, FontRequest{L"Arial", m_radius / 6});
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const double radius = 0.8 * (8 * m_radius / 10);
  for (int k = 0; k <= m_major; ++k) {
    // Multiplying before dividing keeps the quarter marks exact for the comparisons below: k = 3
    // of 12 gives exactly 90. At 360 the text stays empty, since the label for 0 already stands
    // there.
    const double v = k * 360.0 / m_major;
    wchar_t text[32] = L"";
    if (v == 0)
      std::wcscpy(text, L"北");
    else if (v == 90)
      std::wcscpy(text, L"东");
    else if (v == 180)
      std::wcscpy(text, L"南");
    else if (v == 270)
      std::wcscpy(text, L"西");
    else if (v != 360)
      std::swprintf(text, std::size(text), L"%.*lf", m_labelDecimals, v);
    if (!text[0]) continue;
    SIZE extent{};
    GetTextExtentPoint32(dc, text, int(std::wcslen(text)), &extent);
    const POINT centre = At(m_startAngle - v, radius);
    RECT box{centre.x - extent.cx / 2, centre.y - extent.cy / 2, 0, 0};
    box.right = box.left + extent.cx;
    box.bottom = box.top + extent.cy;
    DrawText(dc, text, -1, &box, DT_SINGLELINE | DT_NOCLIP);
  }
}

void CCompassCtrl::DrawPointer(HDC dc) const {
  const double span = m_maximum - m_minimum;
  double a = m_startAngle - (m_value - m_minimum) * 360.0 / span;
  // With the dial at 0, a value of 90 gives angle 0, to the right; 400 gives -310 and is held at
  // -270, the scale's end.
  a = std::clamp(a, m_startAngle - 360.0, double(m_startAngle));
  const double side = 1.25 * m_tickUnit;
  const double radians = a * std::numbers::pi / 180.0;
  const LONG dx = LONG(std::lround(side * std::sin(radians)));
  const LONG dy = LONG(std::lround(side * std::cos(radians)));
  // The offset (dx, dy) is at right angles to the pointer: at angle 0 with a tick unit of 5 the
  // side corners lie 6 pixels above and below the centre.
  const POINT first{m_centreX - dx, m_centreY - dy};
  const POINT second{m_centreX + dx, m_centreY + dy};
  const POINT tip = At(a, 0.95 * m_radius);
  const POINT tail = At(a + 180.0, m_radius / 6.0);
  {
    const POINT diamond[] = {first, tip, second, tail};
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, m_pointerColour));
    ScopedGdiObject brush(dc, CreateSolidBrush(m_pointerColour));
    Polygon(dc, diamond, 4);
  }
  // Light falls from one side: the edges away from it lie in shadow.
  const bool firstInShadow = a > 90.0;
  const POINT shadowSide = firstInShadow ? first : second;
  const POINT litSide = firstInShadow ? second : first;
  {
    const POINT edge[] = {tip, shadowSide, tail};
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 2, m_shadow));
    Polyline(dc, edge, 3);
  }
  const POINT edge[] = {tip, litSide, tail};
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, m_highlight));
  Polyline(dc, edge, 3);
}
