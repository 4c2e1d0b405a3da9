#pragma once
// The base of the small dialogs that float over the map (the input dialog,
// the timed message window, the login dialog, ...): not full screen, so the
// window keeps its template size, and centred on the assumed screen.
//
// The user cannot drag it (it has no system frame, only its own title
// strip), and nothing moves it afterwards: activation and setting changes
// (the soft input panel opening or closing) leave it where it is.

#include "ui/dialog.h"

class CNonFSDialog : public CDialog {
 public:
  CNonFSDialog(UINT templateId, QWidget* parent);

  // x = (screen width - w) / 2, not bounded; y = (screen height - h) / 2,
  // at least the title strip's height so the dialog clears the title bar;
  // both divisions truncate toward zero. TRUE.
  BOOL OnInitDialog() override;
};
