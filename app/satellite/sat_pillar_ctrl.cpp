/*
 * Paints the signal bars from a fixed array of slots that the setter fills and the next paint
 * reads. A paint goes back to front: plain ground, gradient, grid, then bars, so later layers
 * cover earlier ones. Grid and bars share one step height and one base line, which is what makes a
 * bar's top readable against the levels.
 */
#include "satellite/sat_pillar_ctrl.h"

#include <algorithm>

#include "gdi/owner_draw.h"
#include "geo_string.h"
#include "satellite/blit_bitmap.h"
#include "satellite/gradient_bits.h"
#include "ui/mem_dc.h"
#include "ui/scoped_gdi.h"
#include "ui/screen_metrics.h"

namespace {

constexpr COLORREF kBackground = RGB(152, 204, 255);
constexpr COLORREF kGradientTop = RGB(197, 237, 244);
constexpr COLORREF kGradientBottom = RGB(237, 251, 254);
constexpr int kGradientWidth = 230;
constexpr int kGradientHeight = 70;
constexpr int kGradientSteps = 256;
constexpr COLORREF kGridColour = RGB(48, 95, 141);  // also the unused bars' outline
constexpr COLORREF kUsedColour = RGB(102, 153, 255);
constexpr int kBarInset = 3;  // each side of a bar inside its column
// Five lines bound four steps of 7, labelled 22 to 50; GridStep's divisor of 4 has to match.
constexpr int kGridLines = 5;

}  // namespace

CSatPillarCtrl::CSatPillarCtrl(QWidget* parent) : COwnerDrawn<QWidget>(parent) {
  const bool hiRes = AssumedScreenHiRes();
  m_margin = hiRes ? 32 : 16;
  m_labelRow = hiRes ? 40 : 16;
  m_scale = hiRes ? 2 : 1;
  // Two digits under a bar a column wide.
  QFont small = font();
  small.setPixelSize(10 * m_scale);
  setFont(small);
}

bool CSatPillarCtrl::SetSatellite(int index, int prn, int elevation, int azimuth, int snr,
                                  bool used) {
  if (index < 0 || index >= kSlots) return false;
  // Replaces the whole slot but requests no repaint; the system is stored as 0 because bars don't
  // depend on it.
  m_slots[size_t(index)] = SatSlot{prn, elevation, azimuth, snr, 0, used ? 1 : 0};
  return true;
}

// The 5 spare pixels keep the top line inside the control: at height 111, (111 - 16 - 5) / 4 is
// 22, so that line lies at 95 - 88 = 7.
int CSatPillarCtrl::GridStep() const { return (height() - m_labelRow - 5) / 4; }

RECT CSatPillarCtrl::ColumnRect(int index) const {
  // Whole pixels only: width 219 gives 203 / 12 = 16, leaving 11 pixels blank on the right.
  const int barWidth = (width() - m_margin) / kSlots;
  const int left = m_margin + index * barWidth;
  return RECT{left, 0, left + barWidth, height() - m_labelRow};
}

void CSatPillarCtrl::DrawItem(HDC target, const RECT& client) {
  CMemDC dc(target, &client);
  FillSolidRect(dc, client, kBackground);
  HBITMAP gradient = MakeGradientBits(kGradientTop, kGradientBottom, kGradientWidth,
                                      kGradientHeight, kGradientRows, kGradientSteps);
  BlitBitmap(dc, 0, 0, kGradientWidth, std::min(kGradientHeight, int(client.bottom) - m_labelRow),
             gradient);
  // Every paint makes a new bitmap, so it must be deleted here or each repaint would leak a
  // handle.
  if (gradient) DeleteObject(gradient);
  DrawGrid(dc, client);
  DrawBars(dc);
}

void CSatPillarCtrl::DrawGrid(HDC dc, const RECT& client) const {
  const int step = GridStep();
  const int base = client.bottom - m_labelRow;
  const int square = 14 * m_scale;
  const int above = 6 * m_scale;
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, kGridColour));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (int k = 0; k < kGridLines; ++k) {
    const int y = base - k * step;
    MoveToEx(dc, m_margin, y, nullptr);
    LineTo(dc, client.right, y);
    Geo_string level;
    level.format(L"%d", kLowestLevel + k * kLevelStep);
    RECT box{0, y - above, square, y - above + square};
    DrawText(dc, level.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void CSatPillarCtrl::DrawBars(HDC dc) const {
  const int step = GridStep();
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < kSlots; ++i) {
    const SatSlot& slot = m_slots[size_t(i)];
    const RECT column = ColumnRect(i);
    // The label is drawn before the bar is decided, so a slot without a bar still shows its
    // number, or dashes when prn is 0.
    Geo_string label = L"--";
    if (slot.prn != 0) label.format(L"%02d", slot.prn);
    RECT labelBox{column.left, column.bottom, column.right, column.bottom + m_labelRow};
    DrawText(dc, label.c_str(), -1, &labelBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    if (!slot.used && slot.snr <= kLowestLevel) continue;
    const int level = std::clamp(slot.snr, kLowestLevel, kHighestLevel) - kLowestLevel;
    // Multiplying before dividing keeps heights between grid lines: 23 gives 1 * 22 / 7 = 3
    // pixels. A used satellite below 22 clamps to zero height.
    const int top = column.bottom - level * step / kLevelStep;
    if (slot.used) {
      const RECT bar{column.left + kBarInset, top, column.right - kBarInset, column.bottom};
      FillSolidRect(dc, bar, kUsedColour);
    } else {
      ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, kGridColour));
      // The null brush leaves gradient and grid visible inside the outline.
      SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, column.left + kBarInset, top, column.right - kBarInset, column.bottom);
    }
  }
}
