#pragma once
// "校准高度" (IDD_PRESS_OPTION): the height in metres at which the altimeter
// stands now, entered to calibrate it. A tap on the height box raises the
// soft input panel, a tap anywhere else in the dialog lowers it.
//   CDlgPressOption dlg(this);
//   if (dlg.DoModal() == IDOK) offset = dlg.GetHeight();

#include "resources/resource_ids.h"
#include "ui/non_fs_dialog.h"

class QLineEdit;

class CDlgPressOption : public CNonFSDialog {
 public:
  static constexpr UINT IDD = IDD_PRESS_OPTION;
  static constexpr int IDC_EDIT_HEIGHT = 1217;

  explicit CDlgPressOption(QWidget* parent);

  double GetHeight() const { return m_height; }
  void SetHeight(double metres) { m_height = metres; }

  BOOL OnInitDialog() override;
  // Text that is no number is refused with the platform's message and the
  // dialog stays open.
  void OnOK() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_edit;
  double m_height = 0.0;
};
