/*
 * Converts raw pressure readings to a value and a height, and paints them as a gauge. The setters
 * that affect the picture store their argument and ask for a repaint; DrawItem later paints from
 * the stored members. It derives the tube's centre, foot and length from the client size and hands
 * them to the scale and caption, so these line up with the column at any size. The reference and
 * offset must be set before a reading, since the height is worked out when the reading arrives.
 */
#include "devices/thermometer.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

#include "gdi/owner_draw.h"
#include "ui/mem_dc.h"
#include "ui/scoped_gdi.h"

namespace {

// A linear rate: a pressure 100 Pa below the reference gives about 9.02 m of height.
constexpr double kMetresPerPascal = 0.0902255639;
// The readout fills the strip of this height along the bottom edge; the
// scale's foot stands 5 pixels above it.
constexpr int kReadoutStrip = 40;
constexpr int kFootMargin = 45;
constexpr int kTopMargin = 5;
constexpr int kLabelGap = 2;
constexpr int kCaptionGap = 4;

const FontRequest kLabelFont{L"Times New Roman", 14, 6, FW_BOLD};
const FontRequest kReadoutFont{L"Times New Roman", 18, 0, FW_HEAVY};
// The 900 is a quarter turn in tenths of a degree, which makes the caption run upwards.
const FontRequest kCaptionFont{L"楷体_GB2312", 18, 8, FW_HEAVY, 900, GB2312_CHARSET};

// LineTo leaves out the end point, so a tick of 10 pixels covers its start and the nine pixels
// after it.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

Cthermometer::Cthermometer(QWidget* parent) : COwnerDrawn<QWidget>(parent) {}

void Cthermometer::SetCaption(const std::wstring& caption) {
  m_caption = caption;
  update();
}

void Cthermometer::SetTubeHalfWidth(int pixels) {
  m_halfWidth = pixels;
  update();
}

void Cthermometer::SetScale(float minimum, float maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
  update();
}

void Cthermometer::SetDivisions(int major, int minorPerMajor) {
  // At least one of each keeps the tick count above zero; DrawScale divides by it and takes a
  // remainder by m_minor.
  m_major = std::max(major, 1);
  m_minor = std::max(minorPerMajor, 1);
  update();
}

void Cthermometer::SetBackgroundColor(COLORREF colour) {
  m_background = colour;
  update();
}

// A reading of 8990000 is 89900 Pa, shown as 899 hPa; with the reference at 90000 and no offset
// the height is 100 x 0.0902, or 9.02 m. A later change of reference or offset shows only after
// the next reading.
void Cthermometer::SetPressureReading(float reading) {
  const double pascals = double(reading) * 0.01;
  m_value = float(pascals / 100.0);
  m_height = float((m_reference - pascals) * kMetresPerPascal + m_offset);
  update();
}

std::wstring Cthermometer::ReadoutText() const {
  wchar_t text[128];
  std::swprintf(text, std::size(text), L"当前气压:%.3fhPa\r\n当前高度:%.2f米", double(m_value),
                double(m_height));
  return text;
}

void Cthermometer::DrawItem(HDC target, const RECT& client) {
  CMemDC dc(target, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  FillSolidRect(dc, dc.GetClientRect(), m_background);

  const int centreX = width / 2;
  const int baseY = height - kFootMargin;
  const int length = height - kFootMargin - kTopMargin;
  DrawScale(dc, centreX, baseY, length);
  DrawReadout(dc, dc.GetClientRect());
  DrawCaption(dc, centreX, baseY, length);

  // The column stops at the scale's ends: sea-level pressure lies above the
  // altimeter's maximum.
  const float span = m_maximum - m_minimum;
  // On a scale of -100 to 1000 the value 450 gives 550 / 1100 = 0.5, half the tube. An empty or
  // reversed scale gives 0 and avoids the division.
  const double share = span > 0 ? std::clamp((m_value - m_minimum) / span, 0.0f, 1.0f) : 0.0;
  const int top = baseY - int(std::lround(share * length));
  // The right and bottom edges are exclusive. With a half-width of 10 the column spans centreX - 8
  // to centreX + 8, leaving one background pixel beside each wall, and at share 0 the row at baseY
  // is still filled.
  FillSolidRect(dc, RECT{centreX - m_halfWidth + 2, top, centreX + m_halfWidth - 1, baseY + 1},
                m_columnColour);
}

void Cthermometer::DrawScale(HDC dc, int centreX, int baseY, int length) const {
  const int left = centreX - m_halfWidth;
  const int right = centreX + m_halfWidth;
  Line(dc, left, baseY, left, baseY - length);
  Line(dc, right, baseY, right, baseY - length);

  const int ticks = m_major * m_minor;
  // Both ends get a tick, so 10 x 5 divisions draw 51. Each position is rounded from the foot,
  // which keeps rounding errors from adding up. The last tick also paints the top pixel of the
  // walls, which the wall lines leave out.
  for (int k = 0; k <= ticks; ++k) {
    const int y = baseY - int(std::lround(double(k) * length / ticks));
    const int tick = k % m_minor == 0 ? m_longTick : m_shortTick;
    Line(dc, left, y, left - tick, y);
    Line(dc, right, y, right + tick, y);
  }

  ScopedGdiObject font(dc, kLabelFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_labelColour);
  const int x = right + m_longTick + kLabelGap;
  for (int k = 0; k <= m_major; ++k) {
    const int y = baseY - int(std::lround(double(k) * length / m_major));
    wchar_t label[32];
    std::swprintf(label, std::size(label), L"%.0f",
                  double(m_minimum + (m_maximum - m_minimum) / m_major * k));
    // The box is centred on the long tick's row, and DT_VCENTER works only together with
    // DT_SINGLELINE.
    RECT box{x, y - kLabelFont.height, x + 10 * kLabelFont.height, y + kLabelFont.height};
    DrawText(dc, label, -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }
}

void Cthermometer::DrawReadout(HDC dc, const RECT& client) const {
  ScopedGdiObject font(dc, kReadoutFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const std::wstring text = ReadoutText();
  // DT_CALCRECT only measures and may change the rectangle's width, so the text is drawn in a
  // fresh box of the full client width to stay centred.
  RECT measure{client.left, 0, client.right, 0};
  DrawText(dc, text.c_str(), -1, &measure, DT_CENTER | DT_CALCRECT);
  const int textHeight = measure.bottom - measure.top;
  const int top = client.bottom - kReadoutStrip + (kReadoutStrip - textHeight) / 2;
  RECT box{client.left, top, client.right, top + textHeight};
  DrawText(dc, text.c_str(), -1, &box, DT_CENTER | DT_NOCLIP);
}

void Cthermometer::DrawCaption(HDC dc, int centreX, int baseY, int length) const {
  ScopedGdiObject font(dc, kCaptionFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_captionColour);
  SIZE extent{};
  GetTextExtentPoint32(dc, m_caption.c_str(), int(m_caption.size()), &extent);
  // Turned upwards, the line's cell lies right of its reference point.
  const int x = centreX - m_halfWidth - m_longTick - kCaptionGap - extent.cy;
  // The extent is measured along the unturned line, so cx is the caption's height on screen. With
  // a length of 350 and a cx of 200 the text starts 75 pixels above the foot; a caption longer
  // than the tube starts at the foot.
  const int y = baseY - std::max(length - extent.cx, 0) / 2;
  ExtTextOut(dc, x, y, 0, nullptr, m_caption.c_str(), UINT(m_caption.size()), nullptr);
}
