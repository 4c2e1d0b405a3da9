#pragma once
// An up-down control that turns pages rather than keeping a position: each
// arrow hands its step to the page it serves (+1 up, -1 down), which
// decides where it leads (StepPage of list_pages.h); the control's own
// position never moves.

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
