/*
 * Centres a dialog once, during initialisation, using its frame size and the assumed screen.
 */
#include "ui/non_fs_dialog.h"

#include <algorithm>

#include "ui/screen_metrics.h"

CNonFSDialog::CNonFSDialog(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {
  m_bFullScreen = FALSE;
}

BOOL CNonFSDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const QSize screen = AssumedScreenSize();
  const QSize window = frameGeometry().size();
  const int x = (screen.width() - window.width()) / 2;
  // On a 240 x 320 screen with a 26-pixel strip, a 200 x 300 window gets x = 20 and y = max(10,
  // 26) = 26.
  const int y = std::max((screen.height() - window.height()) / 2, TitleStripHeight());
  move(AssumedScreenOrigin() + QPoint(x, y));
  return TRUE;
}
