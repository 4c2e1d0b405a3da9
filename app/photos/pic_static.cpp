/*
 * Paints a photo and a preview of its stamp with GDI calls. SetPhoto stores what to show and
 * requests a repaint; DrawItem later fills the background and picks the waiting text, the photo or
 * nothing more. DrawStamp relies on the font and transparent mode that DrawItem has set in the
 * device context.
 */
#include "photos/pic_static.h"

#include "imaging/photo_stamp.h"
#include "photos/photo_stamp_style.h"

namespace {

constexpr COLORREF kBackground = RGB(109, 122, 134);

// The text's size, its lines broken only where it breaks them itself.
SIZE MeasureText(HDC dc, const Geo_string& text) {
  // DT_CALCRECT draws nothing and fits the box to the text; without DT_WORDBREAK the starting
  // width of 10 wraps no line.
  RECT box{0, 0, 10, 10};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_NOPREFIX);
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace

CPicStatic::CPicStatic(QWidget* parent) : COwnerDrawn<QWidget>(parent) {}

void CPicStatic::SetPhoto(const Geo_string& path, int format, const Geo_string& stampTextA,
                          const Geo_string& stampTextB) {
  m_path = path;
  m_format = format;
  m_stampTextA = stampTextA;
  m_stampTextB = stampTextB;
  update();
}

void CPicStatic::DrawItem(HDC dc, const RECT& client) {
  HBRUSH background = CreateSolidBrush(kBackground);
  FillRect(dc, &client, background);
  DeleteObject(background);
  const LOGFONTW logFont = PhotoStampFont();
  HFONT font = CreateFontIndirect(&logFont);
  {
    // The inner block ends the guard's life before DeleteObject, since a font must not be deleted
    // while selected into a device context.
    SelectGuard selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // Asked before imaging::Draw, so a photo about to be replaced is not drawn from its file.
    if (m_pending && !m_path.empty() && m_pending(m_path)) {
      SetTextColor(dc, RGB(255, 255, 255));
      RECT box = client;
      DrawText(dc, L"照片处理中...", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (!m_path.empty() && imaging::Draw(m_path, dc, client, m_format)) {
      // A photo that could not be drawn gets no stamp either.
      DrawStamp(dc, client);
    }
  }
  DeleteObject(font);
}

void CPicStatic::DrawStamp(HDC dc, const RECT& client) const {
  SetTextColor(dc, kPhotoStampColour);
  const UINT flags = DT_WORDBREAK | DT_NOPREFIX;
  if (!m_stampTextA.empty()) {
    const SIZE size = MeasureText(dc, m_stampTextA);
    // In a client of 200 by 150 at the origin, a text of 90 by 40 gets the box (0, 110) to (90,
    // 150).
    RECT box{client.left, client.bottom - size.cy, client.left + size.cx, client.bottom};
    DrawText(dc, m_stampTextA.c_str(), static_cast<int>(m_stampTextA.size()), &box, flags);
  }
  if (!m_stampTextB.empty()) {
    const SIZE size = MeasureText(dc, m_stampTextB);
    RECT box{client.left, client.top, client.left + size.cx, client.top + size.cy};
    DrawText(dc, m_stampTextB.c_str(), static_cast<int>(m_stampTextB.size()), &box,
             flags | DT_VCENTER);
  }
}
