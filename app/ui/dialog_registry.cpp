#include "ui/dialog_registry.h"

#include <map>

#include "ui/dialog.h"

namespace {

// Never destroyed: the application object, a global of another file,
// takes its factories out as it goes, whichever of the two the exit would
// destroy first.
std::map<UINT, DialogFactory>& Factories() {
  static auto* const factories = new std::map<UINT, DialogFactory>;
  return *factories;
}

}  // namespace

void RegisterDialog(UINT templateId, DialogFactory factory) {
  if (factory) {
    Factories()[templateId] = std::move(factory);
  } else {
    Factories().erase(templateId);
  }
}

std::unique_ptr<CDialog> MakeDialog(UINT templateId, QWidget* parent) {
  const auto entry = Factories().find(templateId);
  return entry == Factories().end() ? nullptr : entry->second(parent);
}

int RunDialog(UINT templateId, QWidget* parent) {
  const std::unique_ptr<CDialog> dialog = MakeDialog(templateId, parent);
  return dialog ? dialog->DoModal() : -1;
}
