/*
 * Draws a box with a caption above a value area that holds either one or two lines of text or a
 * latitude and longitude. DrawItem paints the background, the value area and the caption, then
 * hands over to DrawCoordinates or DrawValueLines, and all text goes through DrawLine. The fonts
 * are made in the constructor from the sizes Spec gives, remade by SetFontSize and freed in the
 * destructor.
 */
#include "ui/kels_data_box_ctrl.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "gdi/owner_draw.h"
#include "ui/degrees_minutes_text.h"
#include "ui/mem_dc.h"
#include "ui/q710_db_combo_box_ctrl.h"

namespace {

constexpr wchar_t kSong[] = L"宋体";
constexpr wchar_t kHei[] = L"黑体";
constexpr int kSideMargin = 6;
constexpr int kLineIndent = 2;

// Top and bottom halves of `area`.
RECT UpperHalf(RECT area) {
  // Integer halving gives an odd pixel to the lower half: 25 pixels split into 12 and 13.
  // LowerHalf uses the same sum, so the halves meet without a gap.
  area.bottom = area.top + (area.bottom - area.top) / 2;
  return area;
}

RECT LowerHalf(RECT area) {
  area.top = area.top + (area.bottom - area.top) / 2;
  return area;
}

}  // namespace

CKelsDataBoxCtrl::CKelsDataBoxCtrl(QWidget* parent)
    : COwnerDrawn<QWidget>(parent), m_pickList(new CQ710DBComboBoxCtrl(this)) {
  m_pickList->hide();
  CreateFonts();
}

CKelsDataBoxCtrl::~CKelsDataBoxCtrl() { DeleteFonts(); }

// Line numbers other than 0 and 1 are ignored.
void CKelsDataBoxCtrl::SetText(int line, const std::wstring& text) {
  if (line == 0 || line == 1) m_lines[line] = text;
}

// The flag and mode must be set before CreateFonts, which reads them through Spec, and the old
// fonts deleted before their handles are overwritten.
void CKelsDataBoxCtrl::SetFontSize(int mode) {
  m_largeFonts = TRUE;
  m_largeFontMode = mode;
  DeleteFonts();
  CreateFonts();
}

void CKelsDataBoxCtrl::SetColors(COLORREF valueArea, COLORREF background) {
  m_valueAreaColour = valueArea;
  m_backgroundColour = background;
  update();
}

FontRequest CKelsDataBoxCtrl::Spec(FontIndex index) const {
  const auto font = [](const wchar_t* face, LONG height, LONG weight) {
    return FontRequest{.face = face, .height = height, .weight = weight};
  };
  if (!m_largeFonts)
    return index == kCaption ? font(kSong, 16, FW_NORMAL) : font(kHei, 24, FW_HEAVY);
  if (index == kCaption) return font(kHei, 30, FW_HEAVY);
  if (m_largeFontMode != 0) return font(kHei, 32, FW_HEAVY);
  // Indexed by FontIndex, so the order here must follow that enum; the caption has already
  // returned above.
  static constexpr LONG kLargest[] = {0, 70, 90, 120};
  return font(kHei, kLargest[index], FW_HEAVY);
}

void CKelsDataBoxCtrl::CreateFonts() {
  for (int i = 0; i < kFontCount; ++i) m_fonts[i] = MakeFont(Spec(FontIndex(i)));
}

void CKelsDataBoxCtrl::DeleteFonts() {
  for (HFONT& font : m_fonts) {
    DeleteObject(font);
    font = nullptr;
  }
}

void CKelsDataBoxCtrl::DrawItem(HDC target, const RECT& client) {
  CMemDC dc(target, &client);
  FillSolidRect(dc, client, m_backgroundColour);
  // The caption's strip follows its font: height 16 gives a band of 20, with the text between 2
  // and 18. Without a caption the value area starts at 2.
  const int band = m_caption.empty() ? 2 : Spec(kCaption).height + 4;
  RECT valueArea{kSideMargin, band, client.right - kSideMargin, client.bottom};
  FillSolidRect(dc, valueArea, m_valueAreaColour);
  valueArea = {valueArea.left + 1, valueArea.top + 1, valueArea.right - 1, valueArea.bottom - 1};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawLine(dc, m_caption, kCaption, RECT{kSideMargin, 2, client.right, band - 2}, DT_LEFT);
  if (m_showCoordinates) {
    DrawCoordinates(dc, valueArea);
  } else {
    DrawValueLines(dc, valueArea);
  }
}

void CKelsDataBoxCtrl::DrawValueLines(HDC dc, const RECT& area) const {
  // An empty first line leaves the area blank, even if the second has text.
  if (m_lines[0].empty()) return;
  // A single line takes the whole height, and always kFontB, whatever m_useFontB says.
  if (m_lines[1].empty()) {
    DrawLine(dc, m_lines[0], kFontB, area, DT_LEFT);
    return;
  }
  const FontIndex font = m_useFontB ? kFontB : kFontA;
  RECT upper = UpperHalf(area), lower = LowerHalf(area);
  upper.left += kLineIndent;
  lower.left += kLineIndent;
  DrawLine(dc, m_lines[0], font, upper, DT_LEFT);
  DrawLine(dc, m_lines[1], font, lower, DT_LEFT);
}

void CKelsDataBoxCtrl::DrawCoordinates(HDC dc, const RECT& area) const {
  // Both values are zeroed together: latitude 95 with longitude 116 shows zero for both, as does a
  // latitude of exactly 90.
  double latitude = m_latitude, longitude = m_longitude;
  // Out of range the position is unknown; zero shows as north and east.
  if (std::fabs(latitude) >= 90.0 || std::fabs(longitude) >= 180.0) latitude = longitude = 0.0;
  const FontIndex font = m_useFontB ? kFontC : kFontA;
  DrawLine(dc, LatitudeText(latitude), font, UpperHalf(area), DT_CENTER);
  DrawLine(dc, LongitudeText(longitude), font, LowerHalf(area), DT_CENTER);
}

void CKelsDataBoxCtrl::DrawLine(HDC dc, const std::wstring& text, FontIndex font, RECT area,
                                UINT align) const {
  if (text.empty()) return;
  SelectGuard selected(dc, m_fonts[font]);
  DrawText(dc, text.c_str(), int(text.size()), &area,
           align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Accepting the mouse events here and below keeps Qt from passing them on to the parent widget.
void CKelsDataBoxCtrl::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CKelsDataBoxCtrl::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CKelsDataBoxCtrl::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
