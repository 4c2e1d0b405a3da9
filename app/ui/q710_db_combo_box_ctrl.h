#pragma once
// A drop-down list that its owner shows on demand and that hides itself
// again once a choice is made or abandoned, telling the window above it
// (WM_DBCOMBO_SELECT: wParam the selected index, -1 for none; lParam the
// tag the owner set).
//
// A tap on it grows its list to 8 items, down to the bottom of the
// handheld screen at most. While the list is down, a tap outside it closes
// everything and goes on to the window under the stylus. When the combo box
// loses the focus it hides and gives the focus back to the window that had
// it before. Whenever its parent window is shown or hidden, it hides.

#include <QPointer>

#include "gdi/gdi_types.h"
#include "ui/kels_combo_box_ctrl.h"

class CQ710DBComboBoxCtrl : public CKelsComboBoxCtrl {
 public:
  explicit CQ710DBComboBoxCtrl(QWidget* parent = nullptr);

  void SetTag(DWORD tag) { m_tag = tag; }

  void showPopup() override;
  void hidePopup() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The stylus went down outside while the list was down.
  void TapOutside(const QPointF& globalPosition);
  void CloseUp();
  void PostSelection();

  DWORD m_tag = 0;
  QPointer<QWidget> m_previousFocus;  // had the focus before this
  bool m_grown = false;               // tapped: the list shows 8 items, down to the screen's bottom
  bool m_closingOutside = false;
};
