#pragma once
// An up-down control that turns pages rather than keeping a position: each
// arrow hands its step to the page it serves (+1 up, -1 down), which
// decides where it leads; the control's own position never moves.

#include <functional>

#include "ui/spin_button_ctrl.h"

class CPageStepSpin : public CSpinButtonCtrl {
 public:
  explicit CPageStepSpin(std::function<void(int delta)> onStep, QWidget* parent = nullptr);

 protected:
  BOOL OnDeltaPos(int delta) override;

 private:
  std::function<void(int delta)> m_onStep;
};

// The page a step leads to from `page` of `pages` (1-based): below 0 the
// next, above 0 the previous, 0 the same page; false, with `page` kept,
// past either end.
bool StepPage(int& page, int pages, int delta);
