#include "ui/end_dialog_up.h"

#include "ui/dialog.h"

namespace {

// The nearest object above `window` that is a window, past the plain
// widgets a page sits in (the tab sheet, the content area).
CWindowMessages* WindowAbove(CWindowMessages* window) {
  auto* object = dynamic_cast<QObject*>(window);
  for (QObject* up = object ? object->parent() : nullptr; up; up = up->parent())
    if (auto* above = dynamic_cast<CWindowMessages*>(up)) return above;
  return nullptr;
}

}  // namespace

void EndDialogUp(CDialog* dialog, int code) {
  constexpr int kLevels = 3;
  CWindowMessages* window = dialog;
  for (int level = 0; level < kLevels && window; ++level) {
    if (auto* ending = dynamic_cast<CDialog*>(window)) ending->EndDialog(code);
    window = WindowAbove(window);
  }
}
