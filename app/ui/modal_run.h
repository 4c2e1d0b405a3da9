#pragma once
// The modal-run service: CDialog::DoModal comes here once the dialog is
// initialised. It runs the dialog's own event loop, or in test mode shows
// the dialog without one and lets the template's script drive it.

#include <functional>
#include <vector>

#include "gdi/gdi_types.h"

class CDialog;

// The result the dialog ended with. UI thread.
int RunModal(CDialog& dialog);

// Test mode. A driver receives the shown, initialised dialog and works it
// as a user would (types text, presses buttons); the run answers the
// result the dialog ended with. A dialog still open after its driver, or
// run without a script, ends with IDCANCEL. Scripts hold for every run of
// their template until cleared.
using DialogDriver = std::function<void(CDialog& dialog)>;
void ScriptDialog(UINT templateId, DialogDriver driver);
// A driver that ends the dialog with `result` (its OnOK or OnCancel do not
// run).
void ScriptDialogResult(UINT templateId, int result);
// The template ids of the runs, oldest first.
const std::vector<UINT>& RunDialogIds();
void ClearDialogScripts();  // the scripts and the record
