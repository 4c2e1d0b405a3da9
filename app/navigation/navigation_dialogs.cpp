/*
 * Registers a factory for the compass dialog that looks up the navigation host at each opening.
 */
#include "navigation/navigation_dialogs.h"

#include <memory>

#include "navigation/com_pass.h"
#include "navigation/navigation_host.h"
#include "ui/dialog_registry.h"

void RegisterNavigationDialogs() {
  RegisterDialog(CComPass::IDD, [](QWidget* parent) {
    return std::make_unique<CComPass>(parent, NavigationHost());
  });
}
