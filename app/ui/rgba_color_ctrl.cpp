/*
 * Shows a translucent colour with opaque fills only: the colour is mixed beforehand with two
 * greys, and the squares of a checkerboard take the two results in turn. SetColor and SetText just
 * store what DrawItem later paints through a CMemDC: frame first, then squares, then the caption
 * on top.
 */
#include "ui/rgba_color_ctrl.h"

#include <algorithm>

#include "gdi/owner_draw.h"
#include "ui/mem_dc.h"

namespace {

constexpr int kSquare = 8;

// The colour at `alpha` over a grey level, truncated.
COLORREF Blend(const BYTE rgba[4], int grey) {
  // Alpha 255 gives c itself, alpha 0 the grey. For c = 0, alpha 200 and grey 192: (-192 * 200 +
  // 192 * 255) / 255 = 41.
  const auto mix = [&](int c) { return BYTE(((c - grey) * rgba[3] + grey * 255) / 255); };
  return RGB(mix(rgba[0]), mix(rgba[1]), mix(rgba[2]));
}

HFONT CaptionFont() {
  LOGFONTW log{};
  log.lfHeight = 20;
  log.lfWidth = 10;
  log.lfWeight = FW_SEMIBOLD;
  log.lfCharSet = 1;  // the default character set
  log.lfPitchAndFamily = 0x20;
  const wchar_t face[] = L"Times New Roman";
  // std::end lies past the terminating null, so the null is copied too.
  std::copy(std::begin(face), std::end(face), log.lfFaceName);
  return CreateFontIndirect(&log);
}

}  // namespace

CRgbaColorCtrl::CRgbaColorCtrl(QWidget* parent)
    : COwnerDrawn<QWidget>(parent), m_captionFont(CaptionFont()) {}

CRgbaColorCtrl::~CRgbaColorCtrl() { DeleteObject(m_captionFont); }

void CRgbaColorCtrl::SetColor(BYTE red, BYTE green, BYTE blue, BYTE alpha) {
  m_rgba[0] = red;
  m_rgba[1] = green;
  m_rgba[2] = blue;
  m_rgba[3] = alpha;
  update();
}

void CRgbaColorCtrl::SetText(const std::wstring& caption) { m_caption = caption; }

void CRgbaColorCtrl::DrawItem(HDC target, const RECT& client) {
  CMemDC dc(target, &client);
  const int w = client.right, h = client.bottom;
  FillSolidRect(dc, client, RGB(208, 208, 208));
  Draw3dRect(dc, 0, 0, w, h, RGB(0x40, 0x40, 0x40), RGB(255, 255, 255));
  Draw3dRect(dc, 1, 1, w - 2, h - 2, RGB(0x80, 0x80, 0x80), RGB(255, 255, 255));
  const COLORREF light = Blend(m_rgba, 192), dark = Blend(m_rgba, 128);
  for (int y = 2; y < h - 2; y += kSquare) {
    for (int x = 2; x < w - 2; x += kSquare) {
      // Squares at the right and bottom are cut short, which keeps the two-pixel frame visible.
      const RECT square{x, y, std::min(x + kSquare, w - 2), std::min(y + kSquare, h - 2)};
      FillSolidRect(dc, square, (x + y) / kSquare % 2 ? light : dark);
    }
  }
  if (m_caption.empty()) return;
  SelectGuard font(dc, m_captionFont);
  SetBkMode(dc, TRANSPARENT);
  RECT text = client;
  DrawText(dc, m_caption.c_str(), int(m_caption.size()), &text,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
