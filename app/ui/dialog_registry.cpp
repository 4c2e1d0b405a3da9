#include "ui/dialog_registry.h"

#include <map>

#include "ui/dialog.h"

namespace {

std::map<UINT, DialogFactory> g_factories;

}  // namespace

void RegisterDialog(UINT templateId, DialogFactory factory) {
  if (factory) {
    g_factories[templateId] = std::move(factory);
  } else {
    g_factories.erase(templateId);
  }
}

std::unique_ptr<CDialog> MakeDialog(UINT templateId, QWidget* parent) {
  const auto entry = g_factories.find(templateId);
  return entry == g_factories.end() ? nullptr : entry->second(parent);
}

int RunDialog(UINT templateId, QWidget* parent) {
  const std::unique_ptr<CDialog> dialog = MakeDialog(templateId, parent);
  return dialog ? dialog->DoModal() : -1;
}
