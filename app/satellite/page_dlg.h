#pragma once
// A dialog made to be a page inside another window (a tab of the satellite
// status dialog, a page of the feature attribute dialog): it draws no
// title strip, its controls fill the whole window, and it takes the size
// its host gives it.

#include "ui/dialog.h"

class CPageDlg : public CDialog {
 public:
  CPageDlg(UINT templateId, QWidget* parent);

  // Neither covers the screen nor frames the content.
  BOOL OnInitDialog() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
