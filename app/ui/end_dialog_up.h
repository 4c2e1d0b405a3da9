#pragma once
// The end of a dialog that may sit inside others: a page of a tab sheet
// ends the dialog holding the sheet and the one that opened it as well.

class CDialog;

// Ends `dialog` with `code`, then the window it sits in and the window that
// one sits in (the nearest windows above it, as GetParent finds them) with
// the same code, each that exists and is a dialog; a window that is no
// dialog (the main frame) stays open. Nothing for a null dialog.
void EndDialogUp(CDialog* dialog, int code);
