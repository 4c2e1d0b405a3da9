#pragma once
// The platform's up-down control: an up arrow over a down arrow that move
// a whole-number position within a range. A click asks OnDeltaPos first,
// which may refuse the move; otherwise the position moves by the delta,
// and past an end it stops there, or with the wrap style goes to the other
// end. The buddy is the edit box the control serves; the control only
// keeps it for the classes built on it.

#include <QLineEdit>
#include <QPointer>

#include "gdi/gdi_types.h"
#include "ui/owner_drawn.h"

class CSpinButtonCtrl : public COwnerDrawn<QWidget> {
 public:
  explicit CSpinButtonCtrl(QWidget* parent = nullptr);

  // The position is brought into the new range.
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  // Out of the range, the nearest end.
  void SetPos32(int pos);
  int GetPos32() const { return m_pos; }
  void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
  QLineEdit* GetBuddy() const { return m_buddy; }
  void SetWrap(BOOL wrap) { m_wrap = wrap; }
  BOOL IsWrap() const { return m_wrap; }

 protected:
  // A click on the up (+1) or down (-1) arrow. TRUE refuses the move.
  virtual BOOL OnDeltaPos(int delta);
  void DrawItem(HDC dc, const RECT& client) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int m_lower = 0;
  int m_upper = 100;
  int m_pos = 0;
  BOOL m_wrap = FALSE;
  int m_pressed = 0;  // the arrow held down: +1 up, -1 down, 0 none
  QPointer<QLineEdit> m_buddy;
};
