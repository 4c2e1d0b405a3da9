/*
 * Draws a drop-down colour button and carries the colour between its popup and the window above. A
 * click creates the popup with the current colour; the popup answers with WM_COLOUR_ messages that
 * arrive in WindowProc, which stores the colour for the current mode and passes the news on
 * through NotifyParent. The arrow stays pressed while m_popupOpen is set, and only the popup's OK
 * or cancel message clears it, so a popup has to end with one of them.
 */
#include "ui/colour_picker.h"

#include <QFontInfo>
#include <algorithm>

#include "gdi/owner_draw.h"
#include "ui/colour_palette.h"
#include "ui/colour_popup.h"
#include "ui/mem_dc.h"
#include "win/window_messages.h"

namespace {

constexpr int kTextMode = 1;

}  // namespace

CColourPicker::CColourPicker(QWidget* parent)
    : COwnerDrawn<QPushButton>(parent),
      m_bkColour(GetSysColor(COLOR_BTNFACE)),
      m_textColour(GetSysColor(COLOR_BTNTEXT)) {
  // The arrow fixes the height; the width keeps room for a swatch.
  const int a = ArrowWidth();
  setFixedHeight(a + 2 * GetSystemMetrics(SM_CYEDGE));
  setMinimumWidth(2 * (a + GetSystemMetrics(SM_CXEDGE)));
  connect(this, &QPushButton::clicked, this, [this] { OpenPopup(); });
}

COLORREF CColourPicker::GetColour() const {
  return m_mode == kTextMode ? m_textColour : m_bkColour;
}

void CColourPicker::SetColour(COLORREF colour) {
  (m_mode == kTextMode ? m_textColour : m_bkColour) = colour;
  update();
}

// With edges of 2 the result is 18, since 5 * 2 = 10 is smaller; from edges of 4 on the edges
// decide, 5 * 4 = 20.
int CColourPicker::ArrowWidth() const {
  const int cx = GetSystemMetrics(SM_CXEDGE), cy = GetSystemMetrics(SM_CYEDGE);
  return std::max({5 * cy, 5 * cx, 18, 16});
}

// On a button 60 wide and 22 high with edges of 2, the arrow spans 40 to 58 across and 4 to 20
// down.
RECT CColourPicker::ArrowRect() const {
  const int a = ArrowWidth();
  const int cx = GetSystemMetrics(SM_CXEDGE), cy = GetSystemMetrics(SM_CYEDGE);
  return RECT{width() - a - cx, cy + 2, width() - cx, height() - cy};
}

void CColourPicker::OpenPopup() {
  m_popupOpen = TRUE;
  update();
  // The popup shows itself in its constructor and deletes itself on closing, so no pointer is
  // kept.
  new CColourPopup(this, QRect(mapToGlobal(QPoint(0, 0)), size()), GetColour(), m_defaultText,
                   m_customText);
  NotifyParent(WM_COLOUR_DROPDOWN, GetColour());
}

void CColourPicker::NotifyParent(UINT message, COLORREF colour) {
  SendMessage(NotifyWindowOf(this), message, colour, ControlIdOf(this));
}

LRESULT CColourPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto colour = COLORREF(wParam);
  switch (message) {
    case WM_COLOUR_SELECT_OK: {
      m_popupOpen = FALSE;
      // The old colour must be read before SetColour overwrites it. When tracking has already
      // stored the picked colour the two are equal, and no further WM_COLOUR_CHANGED goes out.
      const COLORREF before = GetColour();
      SetColour(colour);
      NotifyParent(WM_COLOUR_CLOSEUP, colour);
      NotifyParent(WM_COLOUR_SELECT_OK, colour);
      if (colour != before) NotifyParent(WM_COLOUR_CHANGED, colour);
      return 1;
    }
    case WM_COLOUR_SELECT_CANCEL:
      m_popupOpen = FALSE;
      // The popup sends its starting colour with a cancel, which undoes whatever tracking had
      // shown.
      SetColour(colour);
      NotifyParent(WM_COLOUR_CLOSEUP, colour);
      NotifyParent(WM_COLOUR_SELECT_CANCEL, colour);
      return 1;
    case WM_COLOUR_CHANGED:
      if (m_trackSelection) SetColour(colour);
      NotifyParent(WM_COLOUR_CHANGED, colour);
      return 1;
  }
  return CWindowMessages::WindowProc(message, wParam, lParam);
}

void CColourPicker::DrawItem(HDC target, const RECT& client) {
  CMemDC dc(target, &client);
  const int cx = GetSystemMetrics(SM_CXEDGE), cy = GetSystemMetrics(SM_CYEDGE);
  FillSolidRect(dc, client, GetSysColor(COLOR_BTNFACE));
  RECT arrow = ArrowRect();
  UINT state = DFCS_SCROLLDOWN;
  if (isDown() || m_popupOpen) state |= DFCS_PUSHED;
  if (!isEnabled()) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &arrow, DFC_SCROLL, state);
  RECT edge = client;
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  const RECT swatch{client.left + 2 + cx, client.top + 2 + cy, arrow.left - cx,
                    client.bottom - 2 - cy};
  // kDefaultColour is a marker, so a real colour has to replace it before painting.
  const COLORREF bk = m_bkColour == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : m_bkColour;
  FillSolidRect(dc, swatch, bk);
  const std::wstring caption = text().toStdWString();
  if (!caption.empty()) {
    // The height is fixed by the arrow: a larger dialog font (high
    // resolution) is brought down to the swatch.
    QFont captionFont = font();
    captionFont.setPixelSize(
        std::min(QFontInfo(captionFont).pixelSize(), int(swatch.bottom - swatch.top)));
    HFONT fitted = CreateFontFor(captionFont);
    {
      // The inner block ends the guard before the font is deleted, because a GDI font must not be
      // deleted while it is selected.
      SelectGuard selected(dc, fitted);
      DrawCaption(dc, swatch, caption);
    }
    DeleteObject(fitted);
  }
  if (hasFocus()) {
    const RECT focus{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    DrawFocusRect(dc, &focus);
  }
}

void CColourPicker::DrawCaption(HDC dc, RECT area, const std::wstring& caption) {
  SetBkMode(dc, TRANSPARENT);
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // Embossing takes two passes: a highlight copy one pixel right and down, then the shadow copy
  // over it at the true position.
  if (!isEnabled()) {
    RECT shifted{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawText(dc, caption.c_str(), int(caption.size()), &shifted, flags);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, m_textColour == kDefaultColour ? RGB(0, 0, 0) : m_textColour);
  }
  DrawText(dc, caption.c_str(), int(caption.size()), &area, flags);
}
