/*
 * Hands each arrow's step to the callback, if there is one, and answers TRUE in either case.
 */
#include "ui/page_step_spin.h"

CPageStepSpin::CPageStepSpin(std::function<void(int delta)> onStep, QWidget* parent)
    : CSpinButtonCtrl(parent), m_onStep(std::move(onStep)) {}

BOOL CPageStepSpin::OnDeltaPos(int delta) {
  if (m_onStep) m_onStep(delta);
  return TRUE;
}
