/*
 * Draws two stacked arrow buttons and turns a left press into a step of one. The press records the
 * arrow in m_pressed, which DrawItem reads to sink that half, then asks OnDeltaPos and changes
 * m_pos unless refused. The release just clears m_pressed, so holding the button down does not
 * repeat the step.
 */
#include "ui/spin_button_ctrl.h"

#include <QMouseEvent>
#include <algorithm>

#include "gdi/owner_draw.h"

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : COwnerDrawn<QWidget>(parent) {}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  SetPos32(m_pos);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_lower;
  upper = m_upper;
}

void CSpinButtonCtrl::SetPos32(int pos) {
  // std::clamp needs its lower bound first, so the ends are put in order here; a range given as
  // 100 to 0 still works.
  m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
  update();
}

BOOL CSpinButtonCtrl::OnDeltaPos(int) { return FALSE; }

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
  update();
  if (OnDeltaPos(m_pressed)) return;
  const int next = m_pos + m_pressed;
  // In a range of 0 to 100, a step up from 100 gives 101, which becomes 0 with wrap and stays 100
  // without.
  if (next > m_upper) {
    m_pos = m_wrap ? m_lower : m_upper;
  } else if (next < m_lower) {
    m_pos = m_wrap ? m_upper : m_lower;
  } else {
    m_pos = next;
  }
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent*) {
  m_pressed = 0;
  update();
}

void CSpinButtonCtrl::DrawItem(HDC dc, const RECT& client) {
  const int middle = client.bottom / 2;
  const RECT halves[2] = {{0, 0, client.right, middle}, {0, middle, client.right, client.bottom}};
  HBRUSH arrowBrush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < 2; ++i) {
    const int direction = i == 0 ? 1 : -1;
    RECT r = halves[i];
    FillSolidRect(dc, r, GetSysColor(COLOR_BTNFACE));
    DrawEdge(dc, &r, m_pressed == direction ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // A triangle half as high as it is wide, pointing the way the position moves.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // In a half 16 pixels each way this is 4: the up arrow's tip lies 2 above the centre and its
    // base 3 below.
    const int half = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    const int tip = cy - direction * half / 2, base = cy + direction * (half / 2 + 1);
    const POINT arrow[3] = {{cx, tip}, {cx - half, base}, {cx + half, base}};
    SelectGuard pen(dc, GetStockObject(NULL_PEN));
    SelectGuard brush(dc, arrowBrush);
    Polygon(dc, arrow, 3);
  }
  // The guards ended with each pass of the loop, so the brush is no longer selected when it is
  // deleted.
  DeleteObject(arrowBrush);
}
