#include "navigation_dialogs.h"

#include <memory>

#include "com_pass.h"
#include "dialog_registry.h"
#include "navigation_host.h"

void RegisterNavigationDialogs() {
  RegisterDialog(CComPass::IDD, [](QWidget* parent) {
    return std::make_unique<CComPass>(parent, NavigationHost());
  });
}
