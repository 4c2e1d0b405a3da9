/*
 * Paints a list's column header into an off-screen image and copies that to the viewport.
 * DrawHeader fills the background, then goes over the visible sections, drawing separator and
 * caption for each. The caption font, inset and alignment used there are also given out through
 * CaptionQFont, CaptionBox and CaptionAlignment, so a change to the drawing must keep those in
 * step.
 */
#include "ui/header_ctrl_cl.h"

#include <QPainter>

#include "gdi/font_objects.h"
#include "gdi/owner_draw.h"
#include "gdi/select_guard.h"
#include "resources/resource_ids.h"
#include "resources/resource_loader.h"
#include "ui/owner_drawn.h"
#include "ui/scoped_gdi.h"
#include "ui/screen_metrics.h"

namespace {

constexpr int kMaxCaption = 255;
// The captions' face; fontconfig maps it to the installed CJK font.
constexpr wchar_t kCaptionFace[] = L"宋体";

// Between an item's edge and its caption's box: one pixel, so that a
// two-character caption fits a column an eighth of a small screen wide.
constexpr int kCaptionInset = 1;

// Only the first character counts: "120" centres every caption. An empty string or an unknown
// character means left.
UINT CaptionFlags(const std::string& alignment) {
  if (alignment.empty()) return DT_LEFT;
  if (alignment[0] == '1') return DT_CENTER;
  if (alignment[0] == '2') return DT_RIGHT;
  return DT_LEFT;
}

// The default font's attributes with the captions' face and cell height.
HFONT CaptionFont(int height) { return MakeFont({.face = kCaptionFace, .height = height}); }

}  // namespace

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_fontHeight(AssumedScreenHiRes() ? 30 : 15) {
  setSectionsClickable(false);
  setHighlightSections(false);
}

// Only stores the colour; it shows at the next paint.
void CHeaderCtrlCl::SetBkColor(int red, int green, int blue) {
  m_red = red;
  m_green = green;
  m_blue = blue;
}

COLORREF CHeaderCtrlCl::GetBkColor() const { return RGB(m_red, m_green, m_blue); }

// updateGeometry makes the enclosing layout ask sizeHint again, where the factor is applied.
void CHeaderCtrlCl::SetHeightFactor(float factor) {
  m_heightFactor = factor;
  updateGeometry();
}

// The font handle is needed only to resolve the QFont, so it is deleted before returning.
QFont CHeaderCtrlCl::CaptionQFont() const {
  HFONT font = CaptionFont(m_fontHeight);
  const QFont resolved = GdiResolvedFont(font);
  DeleteObject(font);
  return resolved;
}

// A section at 40, 60 wide in a viewport 20 high, gives a box at (41, 1) of 58 by 18.
QRect CHeaderCtrlCl::CaptionBox(int section) const {
  const QRect item(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
  return item.adjusted(kCaptionInset, kCaptionInset, -kCaptionInset, -kCaptionInset);
}

Qt::Alignment CHeaderCtrlCl::CaptionAlignment() const {
  const UINT alignment = CaptionFlags(m_alignment);
  if (alignment == DT_CENTER) return Qt::AlignHCenter;
  return alignment == DT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
}

// The fraction is cut off: a height of 25 with factor 1.5 becomes 37.
QSize CHeaderCtrlCl::sizeHint() const {
  QSize hint = QHeaderView::sizeHint();
  hint.setHeight(int(float(hint.height()) * m_heightFactor));
  return hint;
}

void CHeaderCtrlCl::paintEvent(QPaintEvent*) {
  DrawOnImage(&m_image, viewport()->size(), font(),
              [this](HDC dc, const RECT& client) { DrawHeader(dc, client); });
  QPainter(viewport()).drawImage(0, 0, m_image);
}

void CHeaderCtrlCl::DrawHeader(HDC dc, const RECT& client) {
  FillSolidRect(dc, client, GetBkColor());
  const bool hiRes = AssumedScreenHiRes();
  HFONT captionFont = CaptionFont(m_fontHeight);
  HBITMAP separator =
      LoadBitmap(ProgramInstance(), hiRes ? IDB_HEADER_SEPARATOR_HIRES : IDB_HEADER_SEPARATOR);
  HDC separatorDc = CreateCompatibleDC(dc);
  {
    // The inner block ends both guards before the clean-up below, because a GDI object must not be
    // deleted while it is selected into a device context.
    SelectGuard fontGuard(dc, captionFont);
    SelectGuard bitmapGuard(separatorDc, separator);
    SetBkMode(dc, TRANSPARENT);
    const UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | CaptionFlags(m_alignment);
    for (int i = 0; i < count(); ++i) {
      if (isSectionHidden(i)) continue;
      const int left = sectionViewportPosition(i);
      RECT item{left, client.top, left + sectionSize(i), client.bottom};
      // Without a loaded separator picture the captions are still drawn.
      if (i > 0 && separator) {
        BitBlt(dc, item.left, item.top, 1, item.bottom - item.top, separatorDc, 0, 0, SRCCOPY);
      }
      const std::wstring caption =
          model()->headerData(i, orientation()).toString().left(kMaxCaption).toStdWString();
      item = RECT{item.left + kCaptionInset, item.top + kCaptionInset, item.right - kCaptionInset,
                  item.bottom - kCaptionInset};
      DrawText(dc, caption.c_str(), int(caption.size()), &item, flags);
    }
  }
  DeleteDC(separatorDc);
  if (separator) DeleteObject(separator);
  DeleteObject(captionFont);
}
