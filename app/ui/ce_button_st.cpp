/*
 * Draws a push button from state that is read afresh at each drawing: DrawItem sets the pressed,
 * focused and disabled flags first, and the steps after it choose colours, picture and caption
 * place from them. The hot flag lives longer. A mouse move over a flat button sets it and starts a
 * timer, and EndHotTracking clears both when the pointer, the focus or the active window goes, or
 * the button is disabled.
 */
#include "ui/ce_button_st.h"

#include <QMouseEvent>

#include "gdi/owner_draw.h"
#include "resources/resource_loader.h"
#include "ui/mem_dc.h"
#include "win/timers.h"
#include "win/window_messages.h"

namespace {

constexpr int kMargin = 3;
constexpr int kMaxCaption = 256;

}  // namespace

CCeButtonST::CCeButtonST(QWidget* parent, DWORD style)
    : COwnerDrawn<QPushButton>(parent),
      m_bkHot(GetSysColor(COLOR_BTNFACE)),
      m_fgHot(GetSysColor(COLOR_BTNTEXT)),
      m_bkOut(GetSysColor(COLOR_BTNFACE)),
      m_fgOut(GetSysColor(COLOR_BTNTEXT)),
      m_bkFocus(GetSysColor(COLOR_BTNFACE)),
      m_fgFocus(GetSysColor(COLOR_BTNTEXT)) {
  // BS_AUTOCHECKBOX (3) holds the bit of BS_CHECKBOX (2) as well, so either style gives a button
  // that toggles.
  m_checkBox = (style & BS_CHECKBOX) != 0;
  // In a dialog Qt would otherwise let the button become the default one as it takes the focus;
  // here SetButtonStyle alone decides that.
  setAutoDefault(false);
  SetButtonStyle(style & 0x1F);
  // Without tracking, Qt reports moves only while a mouse button is held, and hovering would not
  // make the button hot.
  setMouseTracking(true);
  // Connected first: the button toggles before the dialog hears the click.
  connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

CCeButtonST::~CCeButtonST() {
  KillTimer(GetSafeHwnd(), kHoverTimer);
  FreeIcons();
}

void CCeButtonST::Repaint(BOOL repaint) {
  if (repaint) update();
}

DWORD CCeButtonST::SetFlat(BOOL flat, BOOL repaint) {
  m_flat = flat;
  Repaint(repaint);
  return BTNST_OK;
}

DWORD CCeButtonST::SetFlatFocus(BOOL draw, BOOL repaint) {
  m_drawFlatFocus = draw;
  Repaint(repaint);
  return BTNST_OK;
}

DWORD CCeButtonST::SetAlign(int align, BOOL repaint) {
  if (align < ST_ALIGN_HORIZ || align > ST_ALIGN_HORIZ_RIGHT) return BTNST_INVALIDALIGN;
  m_align = align;
  Repaint(repaint);
  return BTNST_OK;
}

DWORD CCeButtonST::SetDrawBorder(BOOL draw, BOOL repaint) {
  m_drawBorder = draw;
  Repaint(repaint);
  return BTNST_OK;
}

void CCeButtonST::FreeIcons() {
  for (Picture& p : m_pictures) {
    if (p.icon) DestroyIcon(p.icon);
    // Emptied at once, so that a later call does not destroy the same icon twice.
    p = Picture();
  }
}

DWORD CCeButtonST::SetIcon(HICON pressed, int cxPressed, int cyPressed, HICON normal, int cxNormal,
                           int cyNormal, HICON disabled, int cxDisabled, int cyDisabled) {
  // The old icons are destroyed before the new ones are stored, so a handle the button already
  // holds must not be passed in again.
  FreeIcons();
  if (pressed) {
    m_pictures[kPressedPicture] = {pressed, cxPressed, cyPressed};
    if (normal) m_pictures[kNormalPicture] = {normal, cxNormal, cyNormal};
    if (disabled) m_pictures[kDisabledPicture] = {disabled, cxDisabled, cyDisabled};
  }
  update();
  return BTNST_OK;
}

DWORD CCeButtonST::SetIconIds(UINT pressed, int cxPressed, int cyPressed, UINT normal, int cxNormal,
                              int cyNormal, UINT disabled, int cxDisabled, int cyDisabled) {
  const auto load = [](UINT id, int cx, int cy) {
    return id ? LoadIconSized(ProgramInstance(), id, cx, cy) : nullptr;
  };
  return SetIcon(load(pressed, cxPressed, cyPressed), cxPressed, cyPressed,
                 load(normal, cxNormal, cyNormal), cxNormal, cyNormal,
                 load(disabled, cxDisabled, cyDisabled), cxDisabled, cyDisabled);
}

void CCeButtonST::SetButtonStyle(DWORD style) {
  // Other types leave the default flag as it is; the check-box styles 2 and 3 come through here
  // from the constructor without effect.
  if (style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON) {
    m_default = style == BS_DEFPUSHBUTTON;
    setDefault(m_default);
    update();
  }
}

UINT CCeButtonST::GetDlgCode() const {
  return DLGC_BUTTON | (m_default ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void CCeButtonST::SetCheck(BOOL checked) {
  m_checked = checked;
  update();
}

void CCeButtonST::OnClicked() {
  if (m_checkBox) SetCheck(!m_checked);
}

DWORD CCeButtonST::PaintBackground(HDC dc, const RECT* rect) {
  COLORREF colour = m_bkOut;
  // Hot or pressed goes before focused: a focused button under the pointer takes the hot colour.
  if (m_hot || m_pressed) {
    colour = m_bkHot;
  } else if (m_focused) {
    colour = m_bkFocus;
  }
  FillSolidRect(dc, *rect, colour);
  return 0;
}

DWORD CCeButtonST::PaintBorder(HDC dc, const RECT* r) {
  // Turning the border off counts for a flat button only; a raised one keeps its frame.
  if (m_flat && !m_drawBorder) return 0;
  const int w = r->right - r->left, h = r->bottom - r->top;
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Shadow at the top left looks sunken, light there looks raised. A flat button neither pressed
  // nor hot gets no frame.
  if (m_pressed) {
    Draw3dRect(dc, r->left, r->top, w, h, shadow, light);
  } else if (!m_flat || m_hot) {
    Draw3dRect(dc, r->left, r->top, w, h, light, shadow);
  }
  return 0;
}

const CCeButtonST::Picture& CCeButtonST::ShownPicture() const {
  const Picture& pressed = m_pictures[kPressedPicture];
  const Picture& normal = m_pictures[kNormalPicture];
  const Picture& disabled = m_pictures[kDisabledPicture];
  // The pressed picture stands in for a missing one. A check box passes over the hot state, since
  // its picture has to tell checked from unchecked.
  if (m_disabled) return disabled.icon ? disabled : pressed;
  if (m_checkBox) return !m_pressed && normal.icon ? normal : pressed;
  if (m_pressed || m_hot) return pressed;
  return normal.icon ? normal : pressed;
}

RECT CCeButtonST::CaptionArea(const RECT& client) const {
  RECT area = client;
  // SetIcon stores the other pictures only along with a pressed one, so this icon tells whether
  // there are any.
  if (!m_pictures[kPressedPicture].icon) return area;
  const Picture& p = ShownPicture();
  // In a button 100 wide with a picture 24 wide, the caption gets 27 to 100 beside a picture on
  // the left, and 3 to 73 before one on the right.
  switch (m_align) {
    case ST_ALIGN_HORIZ:
      area.left = p.cx + kMargin;
      break;
    case ST_ALIGN_VERT:
      area.top += p.cy;
      break;
    case ST_ALIGN_HORIZ_RIGHT:
      area.left = kMargin;
      area.right = client.right - client.left - p.cx - kMargin;
      break;
  }
  return area;
}

QRect CCeButtonST::CaptionRoom() const {
  const RECT area = CaptionArea(RECT{0, 0, width(), height()});
  // QRect counts its bottom right corner as inside, RECT does not: 27 to 100 becomes 27 to 99,
  // still 73 wide.
  return QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
}

void CCeButtonST::DrawPicture(HDC dc, const RECT& client, bool hasCaption) {
  const Picture& p = ShownPicture();
  const int w = client.right - client.left, h = client.bottom - client.top;
  // Centred both ways to begin with; a caption moves the picture to its edge along one axis and
  // leaves the other centred.
  int x = (w - p.cx) / 2, y = (h - p.cy) / 2;
  if (hasCaption) {
    switch (m_align) {
      case ST_ALIGN_HORIZ:
        x = kMargin;
        break;
      case ST_ALIGN_VERT:
        y = kMargin;
        break;
      case ST_ALIGN_HORIZ_RIGHT:
        x = w - p.cx - kMargin;
        break;
    }
  }
  // The picture sinks by a pixel with the press. A check box stays put, as it is drawn pressed for
  // as long as it is checked.
  if (m_pressed && !m_checkBox) {
    ++x;
    ++y;
  }
  DrawIcon(dc, client.left + x, client.top + y, p.icon);
}

void CCeButtonST::DrawCaption(HDC dc, RECT area, const std::wstring& caption) {
  if (m_pressed && !m_checkBox) OffsetRect(&area, 1, 1);
  const UINT flags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  RECT measured = area;
  // DT_CALCRECT only measures, and it changes the rectangle it is given, hence the copy. The
  // height includes the lines made by word breaks.
  DrawText(dc, caption.c_str(), int(caption.size()), &measured, flags | DT_CALCRECT);
  // Centred in the area both ways.
  const int height = measured.bottom - measured.top;
  // A text 16 high in an area 40 high starts 12 lower; one taller than the area sticks out evenly
  // above and below.
  area.top += (area.bottom - area.top - height) / 2;
  area.bottom = area.top + height;
  // A light copy one pixel down and right, with the shadow-coloured text over it, makes the
  // caption look engraved.
  if (m_disabled) {
    RECT shifted = area;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawText(dc, caption.c_str(), int(caption.size()), &shifted, flags);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, m_hot || m_pressed ? m_fgHot : m_fgOut);
  }
  DrawText(dc, caption.c_str(), int(caption.size()), &area, flags);
}

void CCeButtonST::DrawItem(HDC target, const RECT& client) {
  CMemDC dc(target, &client);
  // Set before any step below, as they all read these flags. A checked check box counts as pressed
  // with no finger on it.
  m_pressed = isDown() || (m_checkBox && m_checked);
  m_focused = hasFocus();
  m_disabled = !isEnabled();
  SetBkMode(dc, TRANSPARENT);
  RECT item = client;
  // The black frame takes the outermost pixel, and background and border move inside it. Picture
  // and caption keep to the whole client area, so they do not shift when the focus comes.
  if (!m_flat && (m_focused || m_default)) {
    Draw3dRect(dc, item.left, item.top, item.right - item.left, item.bottom - item.top, 0, 0);
    item = RECT{item.left + 1, item.top + 1, item.right - 1, item.bottom - 1};
  }
  PaintBackground(dc, &item);
  PaintBorder(dc, &item);
  const std::wstring caption = text().left(kMaxCaption).toStdWString();
  if (m_pictures[kPressedPicture].icon) DrawPicture(dc, client, !caption.empty());
  if (!caption.empty()) DrawCaption(dc, CaptionArea(client), caption);
  // Drawn last, or the background would cover it.
  if (m_focused && (!m_flat || m_drawFlatFocus)) {
    const RECT focus{item.left + 3, item.top + 3, item.right - 3, item.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
}

void CCeButtonST::mouseMoveEvent(QMouseEvent* event) {
  COwnerDrawn<QPushButton>::mouseMoveEvent(event);
  if (!m_flat) return;
  // A press that began elsewhere and is dragged in does not light the button; one that began while
  // it was hot keeps it lit.
  if ((event->buttons() & Qt::LeftButton) && !m_hot) return;
  if (!m_hot && rect().contains(event->position().toPoint())) {
    m_hot = TRUE;
    update();
    // The timer looks for the pointer's departure in case no leave event reports it.
    m_hoverTimer = SetTimer(GetSafeHwnd(), kHoverTimer, kHoverPeriodMs, nullptr);
  }
}

LRESULT CCeButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kHoverTimer) {
    // The pointer is asked for its place now, since the timer message carries none.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) EndHotTracking();
    return 0;
  }
  return CWindowMessages::WindowProc(message, wParam, lParam);
}

void CCeButtonST::EndHotTracking() {
  // Each part checks its own flag, so the several events that end here may come in any order or
  // more than once.
  if (m_hoverTimer) {
    KillTimer(GetSafeHwnd(), kHoverTimer);
    m_hoverTimer = 0;
  }
  if (m_hot) {
    m_hot = FALSE;
    update();
  }
}

// A second tap in quick succession is one more press, so it clicks too.
void CCeButtonST::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CCeButtonST::leaveEvent(QEvent* event) {
  COwnerDrawn<QPushButton>::leaveEvent(event);
  EndHotTracking();
}

void CCeButtonST::focusOutEvent(QFocusEvent* event) {
  COwnerDrawn<QPushButton>::focusOutEvent(event);
  // This ends the hot state even with the pointer still over the button; the next move starts it
  // again.
  EndHotTracking();
}

void CCeButtonST::changeEvent(QEvent* event) {
  COwnerDrawn<QPushButton>::changeEvent(event);
  // The event comes for enabling too, and only disabling ends the hot state.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) {
    EndHotTracking();
  } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    EndHotTracking();
  }
}
