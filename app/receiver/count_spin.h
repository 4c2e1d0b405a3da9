#pragma once
// A spin button that steps the whole number in its buddy edit box by one:
// the up arrow adds, the down arrow subtracts, and the value stops at the
// ends of its range. The value lives in the buddy's text, so what the user
// typed is what the next step starts from.

#include "ui/spin_button_ctrl.h"

class CCountSpin : public CSpinButtonCtrl {
 public:
  CCountSpin(QLineEdit* buddy, int minimum, int maximum);

  // The buddy's number brought into the range; `fallback` (likewise) for
  // a text that is no number.
  int GetValue(int fallback) const;
  void SetValue(int value);

 protected:
  BOOL OnDeltaPos(int delta) override;

 private:
  int Clamp(int value) const;

  int m_minimum;
  int m_maximum;
};
