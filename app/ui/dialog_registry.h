#pragma once
// Dialogs that the program runs by template id without knowing their
// classes (the login dialog, the task chooser, the compass, ...): the
// parts that make them register a factory, and tests register doubles.
// UI thread.

#include <functional>
#include <memory>

#include "gdi/gdi_types.h"

class CDialog;
class QWidget;

using DialogFactory = std::function<std::unique_ptr<CDialog>(QWidget* parent)>;

// Replaces the factory of `templateId`; a null factory removes it.
void RegisterDialog(UINT templateId, DialogFactory factory);

// The dialog the factory of `templateId` makes, for a caller that sets its
// inputs before running it and reads its answers afterwards; null when no
// factory is registered for the id.
std::unique_ptr<CDialog> MakeDialog(UINT templateId, QWidget* parent);

// Makes the dialog, runs it modally and destroys it: its result, or -1,
// with nothing shown, when no factory is registered for the id or the
// factory makes no dialog.
int RunDialog(UINT templateId, QWidget* parent);
