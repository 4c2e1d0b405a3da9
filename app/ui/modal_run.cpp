/*
 * Runs a dialog modally, or in test mode without an event loop, where a driver looked up by
 * template id works the dialog directly. Either way the caller receives the dialog's result.
 */
#include "ui/modal_run.h"

#include <map>

#include "ui/dialog.h"
#include "ui/ui_services.h"

namespace {

// Test mode's scripts and record.
std::map<UINT, DialogDriver> g_drivers;
std::vector<UINT> g_runs;

int RunScripted(CDialog& dialog) {
  // Recorded before the driver runs, so a dialog opened by the driver is listed after the one that
  // opened it.
  g_runs.push_back(dialog.GetTemplateId());
  dialog.show();
  const auto script = g_drivers.find(dialog.GetTemplateId());
  if (script != g_drivers.end()) {
    // A copy: the driver may script this template again.
    const DialogDriver driver = script->second;
    driver(dialog);
  }
  if (dialog.isVisible()) {
    dialog.EndDialog(IDCANCEL);
  }
  return dialog.result();
}

}  // namespace

int RunModal(CDialog& dialog) { return IsUiTestMode() ? RunScripted(dialog) : dialog.exec(); }

void ScriptDialog(UINT templateId, DialogDriver driver) {
  // A later script for the same template replaces the earlier one.
  g_drivers[templateId] = std::move(driver);
}

void ScriptDialogResult(UINT templateId, int result) {
  ScriptDialog(templateId, [result](CDialog& dialog) { dialog.EndDialog(result); });
}

const std::vector<UINT>& RunDialogIds() { return g_runs; }

void ClearDialogScripts() {
  g_drivers.clear();
  g_runs.clear();
}
