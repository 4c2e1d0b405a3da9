/*
 * Steps a bounded whole number read from the buddy's text, and writes each result back to both
 * that text and the spin's position.
 */
#include "receiver/count_spin.h"

#include <QIntValidator>
#include <algorithm>

CCountSpin::CCountSpin(QLineEdit* buddy, int minimum, int maximum)
    : m_minimum(minimum), m_maximum(maximum) {
  SetBuddy(buddy);
  SetRange32(minimum, maximum);
  buddy->setValidator(new QIntValidator(minimum, maximum, buddy));
}

int CCountSpin::GetValue(int fallback) const {
  bool number = false;
  const int value = GetBuddy()->text().toInt(&number);
  return Clamp(number ? value : fallback);
}

void CCountSpin::SetValue(int value) {
  const int kept = Clamp(value);
  GetBuddy()->setText(QString::number(kept));
  SetPos32(kept);
}

// The step is made here, on the buddy's value; the control's own move is
// refused.
BOOL CCountSpin::OnDeltaPos(int delta) {
  // In a range of 1 to 10, an empty text steps up to 2, and 10 stays 10.
  SetValue(GetValue(m_minimum) + (delta > 0 ? 1 : -1));
  return TRUE;
}

int CCountSpin::Clamp(int value) const { return std::clamp(value, m_minimum, m_maximum); }
