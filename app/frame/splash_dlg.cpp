#include "frame/splash_dlg.h"

#include <QImage>

#include "geo_path.h"
#include "ui/screen_metrics.h"
#include "win/timers.h"
#include "win/window_messages.h"

CSplashDlg::CSplashDlg(QWidget* parent) : CDialog(kTemplateId, parent) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
}

std::wstring CSplashDlg::GetSplashPath(int screenWidth) {
  const Geo_string name =
      IsHiResWidth(screenWidth) ? L"res/back/Ombrix480.bmp" : L"res/back/Ombrix240.bmp";
  const Geo_string path = Geo_JoinPath(Geo_GetProgramFolder(), name);
  return Geo_FileExists(path) ? path.toWString() : std::wstring();
}

BOOL CSplashDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The picture is the whole screen: no caption strip, no content frame.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();
  const QImage picture(QString::fromStdWString(GetSplashPath(AssumedScreenSize().width())));
  if (picture.isNull()) return TRUE;
  // A pattern of the picture, tiled from the top-left corner.
  QPalette palette = this->palette();
  palette.setBrush(QPalette::Window, QBrush(picture));
  setPalette(palette);
  raise();
  // Its timers end with the window, so nothing else stops this one.
  SetTimer(GetSafeHwnd(), kCloseTimer, kCloseAfterMs, nullptr);
  return TRUE;
}

LRESULT CSplashDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kCloseTimer) {
    KillTimer(GetSafeHwnd(), kCloseTimer);
    EndDialog(1);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CSplashDlg::keyPressEvent(QKeyEvent*) { EndDialog(1); }

void CSplashDlg::mousePressEvent(QMouseEvent*) { EndDialog(1); }
