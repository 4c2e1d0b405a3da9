#include "ui/page_step_spin.h"

CPageStepSpin::CPageStepSpin(std::function<void(int delta)> onStep, QWidget* parent)
    : CSpinButtonCtrl(parent), m_onStep(std::move(onStep)) {}

BOOL CPageStepSpin::OnDeltaPos(int delta) {
  if (m_onStep) m_onStep(delta);
  return TRUE;
}

bool StepPage(int& page, int pages, int delta) {
  if (delta < 0) {
    if (page >= pages) return false;
    ++page;
  } else if (delta > 0) {
    if (page <= 1) return false;
    --page;
  }
  return true;
}
