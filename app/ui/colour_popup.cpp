/*
 * Runs one colour choice from opening to a single final report. The constructor lays out the
 * boxes, finds the one holding the starting colour, places the window and grabs the mouse. Pointer
 * and arrow-key input goes through Choose, which moves m_chosenBox and reports a provisional
 * colour; release, Enter, Space, Escape and closing go through End, which reports OK or cancel
 * once. BoxRect and BoxAt are inverse mappings over the rectangles set by Layout, so painting and
 * hit testing agree as long as both use them.
 */
#include "ui/colour_popup.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

#include "gdi/owner_draw.h"
#include "ui/colour_palette.h"
#include "ui/colour_picker.h"
#include "ui/mem_dc.h"
#include "ui/rgb_color_dlg.h"
#include "ui/screen_metrics.h"
#include "win/window_messages.h"

namespace {

constexpr int kRows = kPaletteColours / kPaletteColumns;
constexpr int kLastColour = kPaletteColours - 1;

// QRect's right() and bottom() name the last pixel inside, while RECT's edges lie one past it: a
// box at 2 that is 18 wide has right() 19 and becomes 2 to 20.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

// The order matters: Layout needs the font, margin and box size, Place needs the size Layout sets,
// and the mouse is grabbed once the window is visible. Since closing deletes the object, it has to
// be created with new.
CColourPopup::CColourPopup(CColourPicker* picker, const QRect& pickerOnScreen, COLORREF colour,
                           const std::wstring& defaultText, const std::wstring& customText)
    : COwnerDrawn<QWidget>(nullptr, Qt::Popup),
      m_picker(picker),
      m_defaultText(defaultText),
      m_customText(customText),
      m_startColour(colour),
      m_colour(colour) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(DialogFont());
  setMouseTracking(false);
  const int edge = GetSystemMetrics(SM_CXEDGE);
  m_margin = edge;
  // With an edge of 2 the second term is 11 and the box stays 18 or 36; the term makes sure that
  // wide edges still leave room for a swatch.
  m_boxSize = std::max(AssumedScreenHiRes() ? 36 : 18, 2 * edge + 7);
  Layout();
  m_startBox = FindStartBox();
  m_chosenBox = m_startBox;
  Place(pickerOnScreen);
  show();
  setFocus();
  grabMouse();
}

// Stacks default box, grid and custom box downwards. With margin 2, box size 18, font height 14
// and both texts short, the text boxes are 14 + 8 + 2 = 24 high and the grid is 144 by 90, giving
// a window of 148 by 142. A longer text widens the text boxes but not the grid. The rectangle of
// an omitted box stays empty, so BoxAt cannot hit it.
void CColourPopup::Layout() {
  const QFontMetrics metrics(font());
  const int textBoxHeight = metrics.height() + 4 * m_margin + 2;
  const int textWidth = std::max(metrics.horizontalAdvance(QString::fromStdWString(m_defaultText)),
                                 metrics.horizontalAdvance(QString::fromStdWString(m_customText))) +
                        4 * m_margin;
  const int width = std::max(kPaletteColumns * m_boxSize, textWidth);
  int y = m_margin;
  if (!m_defaultText.empty()) {
    m_defaultRect = QRect(m_margin, y, width, textBoxHeight);
    y += textBoxHeight;
  }
  m_gridRect = QRect(m_margin, y, kPaletteColumns * m_boxSize, kRows * m_boxSize);
  y += m_gridRect.height();
  if (!m_customText.empty()) {
    m_customRect = QRect(m_margin, y, width, textBoxHeight);
    y += textBoxHeight;
  }
  resize(width + 2 * m_margin, y + m_margin);
}

void CColourPopup::Place(const QRect& pickerOnScreen) {
  const QRect screen(AssumedScreenOrigin(), AssumedScreenSize());
  QPoint at = pickerOnScreen.bottomLeft() + QPoint(0, 1);
  // right() is the last pixel, hence the + 1. On a screen 800 wide starting at 0, a popup 148 wide
  // below a picker at 700 would end at 848 and moves to 652. The left edge is checked afterwards,
  // so it wins when the popup is wider than the screen.
  if (at.x() + width() > screen.right() + 1) at.setX(screen.right() + 1 - width());
  if (at.x() < screen.left()) at.setX(screen.left());
  if (at.y() + height() > screen.bottom() + 1) at.setY(pickerOnScreen.top() - height());
  setGeometry(QRect(at, size()));
}

QRect CColourPopup::BoxRect(int box) const {
  if (box == kDefaultBox) return m_defaultRect;
  if (box == kCustomBox) return m_customRect;
  if (box < 0 || box > kLastColour) return QRect();
  // Box 13 is row 1, column 5: with box size 18 it lies 90 right of and 18 below the grid's
  // corner.
  return QRect(m_gridRect.left() + box % kPaletteColumns * m_boxSize,
               m_gridRect.top() + box / kPaletteColumns * m_boxSize, m_boxSize, m_boxSize);
}

// Margins and the space beside a narrower grid give kNoBox. Inside the grid, an offset of (95, 20)
// with box size 18 gives 20 / 18 * 8 + 95 / 18 = 8 + 5 = 13.
int CColourPopup::BoxAt(const QPoint& point) const {
  if (m_defaultRect.contains(point)) return kDefaultBox;
  if (m_customRect.contains(point)) return kCustomBox;
  if (!m_gridRect.contains(point)) return kNoBox;
  const QPoint p = point - m_gridRect.topLeft();
  return p.y() / m_boxSize * kPaletteColumns + p.x() / m_boxSize;
}

// The default colour without a default box is searched for like any other. A colour outside the
// palette belongs to the custom box, if there is one.
int CColourPopup::FindStartBox() const {
  if (m_startColour == kDefaultColour && !m_defaultText.empty()) return kDefaultBox;
  for (int i = 0; i < kPaletteColours; ++i) {
    if (PaletteEntry(i).colour == m_startColour) return i;
  }
  return m_customText.empty() ? kNoBox : kCustomBox;
}

// The arrow keys' moves. A box that does not exist hands over to the next
// choice; from no box at all every key starts at the first colour.
int CColourPopup::NextBox(int key) const {
  const bool hasDefault = !m_defaultText.empty(), hasCustom = !m_customText.empty();
  const int box = m_chosenBox;
  const int defaultElseFirst = hasDefault ? kDefaultBox : 0;
  const int customElseLast = hasCustom ? kCustomBox : kLastColour;
  if (box == kNoBox) return 0;
  // The special boxes have negative numbers, so box >= 0 means a colour. Right and Left run
  // through default, 0 to 39 and custom as a ring. Down from 31 gives 39, while 32 to 39 leave the
  // grid; Up from 8 gives 0, while 0 to 7 leave it.
  switch (key) {
    case Qt::Key_Right:
      if (box >= 0 && box < kLastColour) return box + 1;
      if (box == kLastColour) return hasCustom ? kCustomBox : defaultElseFirst;
      if (box == kDefaultBox) return 0;
      return defaultElseFirst;
    case Qt::Key_Left:
      if (box > 0) return box - 1;
      if (box == 0) return hasDefault ? kDefaultBox : customElseLast;
      if (box == kDefaultBox) return customElseLast;
      return kLastColour;
    case Qt::Key_Down:
      if (box >= 0 && box < kPaletteColours - kPaletteColumns) return box + kPaletteColumns;
      if (box >= 0) return hasCustom ? kCustomBox : defaultElseFirst;
      if (box == kCustomBox) return defaultElseFirst;
      return 0;
    case Qt::Key_Up:
      if (box >= kPaletteColumns) return box - kPaletteColumns;
      if (box >= 0) return hasDefault ? kDefaultBox : customElseLast;
      if (box == kDefaultBox) return customElseLast;
      return kLastColour;
  }
  return box;
}

void CColourPopup::Choose(int box, bool always) {
  // Sliding onto a margin or out of the window keeps the last choice.
  if (box == kNoBox) return;
  const bool changed = box != m_chosenBox;
  m_chosenBox = box;
  update();
  if (!changed && !always) return;
  // The custom box has no colour until its dialog has run, so the starting colour is reported and
  // m_colour is left alone; End settles it.
  COLORREF reported = m_startColour;  // the custom box's
  if (box == kDefaultBox) {
    m_colour = reported = kDefaultColour;
  } else if (box >= 0) {
    m_colour = reported = PaletteEntry(box).colour;
  }
  Notify(WM_COLOUR_CHANGED, reported);
}

void CColourPopup::End(bool ok) {
  // close() below leads to closeEvent, which calls End(false) again. Setting the flag first keeps
  // that second call from reporting a cancel after an OK.
  if (m_ended) return;
  m_ended = true;
  // The grab has to go before the modal dialog opens, or the dialog would get no mouse input.
  releaseMouse();
  if (ok && m_chosenBox == kCustomBox) {
    CRgbColorDlg dialog(nullptr);
    if (dialog.DoModal() == IDOK) {
      m_colour = dialog.GetColor();
    } else {
      // Leaving the RGB dialog without OK cancels the whole choice, and m_colour falls back to the
      // starting colour.
      ok = false;
    }
  }
  if (!ok) m_colour = m_startColour;
  Notify(ok ? WM_COLOUR_SELECT_OK : WM_COLOUR_SELECT_CANCEL, m_colour);
  close();
}

void CColourPopup::Notify(UINT message, COLORREF colour) {
  // The QPointer turns null if the picker is destroyed while the popup is open.
  if (m_picker) SendMessage(m_picker->GetSafeHwnd(), message, colour, 0);
}

void CColourPopup::mousePressEvent(QMouseEvent* event) { Choose(BoxAt(event->pos()), false); }

void CColourPopup::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Choose(BoxAt(event->pos()), false);
}

// Qt delivers the second of two quick presses as a double click; it has to choose a box like any
// other press.
void CColourPopup::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// The grab brings releases from outside here too, and those cancel. A release inside accepts the
// current choice, even over a margin.
void CColourPopup::mouseReleaseEvent(QMouseEvent* event) { End(rect().contains(event->pos())); }

void CColourPopup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Up:
      Choose(NextBox(event->key()), true);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      End(true);
      return;
    case Qt::Key_Escape:
      End(false);
      return;
  }
  QWidget::keyPressEvent(event);
}

void CColourPopup::focusOutEvent(QFocusEvent* event) {
  releaseMouse();
  QWidget::focusOutEvent(event);
}

// Closed from outside (another window took over): a cancel.
void CColourPopup::closeEvent(QCloseEvent* event) {
  End(false);
  QWidget::closeEvent(event);
}

bool CColourPopup::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int box = BoxAt(help->pos());
    // Only colour boxes have names; the special boxes and kNoBox are negative and hide the tip.
    if (box >= 0) {
      QToolTip::showText(help->globalPos(), QString::fromWCharArray(PaletteEntry(box).name), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return COwnerDrawn<QWidget>::event(e);
}

void CColourPopup::DrawBox(HDC dc, int box, const QRect& area) {
  const bool underStylus = box == m_chosenBox, start = box == m_startBox;
  RECT r = ToRect(area);
  // When the chosen box is also the starting one, the raised look of the choice wins and the
  // highlight is dropped.
  FillSolidRect(dc, r, GetSysColor(start && !underStylus ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  if (underStylus) {
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  } else if (start) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  }
  if (box >= 0) {
    // With margin 2 the inset is 3, so a box of 18 shows a swatch of 12.
    const int inset = m_margin + 1;
    const RECT swatch{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    FillSolidRect(dc, swatch, PaletteEntry(box).colour);
    Draw3dRect(dc, swatch.left, swatch.top, swatch.right - swatch.left, swatch.bottom - swatch.top,
               GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    return;
  }
  const std::wstring& text = box == kDefaultBox ? m_defaultText : m_customText;
  RECT inner{r.left + 2 * m_margin, r.top + 2 * m_margin, r.right - 2 * m_margin,
             r.bottom - 2 * m_margin};
  if (box == kDefaultBox) {
    // The line that parts the default box from the colours.
    FillSolidRect(dc, RECT{inner.left, r.bottom - 2, inner.right, r.bottom - 1},
                  GetSysColor(COLOR_BTNSHADOW));
  } else {
    Draw3dRect(dc, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top,
               GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawText(dc, text.c_str(), int(text.size()), &inner,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CColourPopup::DrawItem(HDC target, const RECT& client) {
  CMemDC dc(target, &client);
  FillSolidRect(dc, client, GetSysColor(COLOR_BTNFACE));
  for (int box = 0; box < kPaletteColours; ++box) DrawBox(dc, box, BoxRect(box));
  if (!m_defaultText.empty()) DrawBox(dc, kDefaultBox, m_defaultRect);
  if (!m_customText.empty()) DrawBox(dc, kCustomBox, m_customRect);
  RECT all = client;
  // The frame comes last so that no box's background paints over it.
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
}
