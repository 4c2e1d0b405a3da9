#include "dialog_registry.h"

#include <map>

#include "dialog.h"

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

int RunDialog(UINT templateId, QWidget* parent) {
  const auto entry = g_factories.find(templateId);
  if (entry == g_factories.end()) {
    return -1;
  }
  const std::unique_ptr<CDialog> dialog = entry->second(parent);
  return dialog ? dialog->DoModal() : -1;
}
