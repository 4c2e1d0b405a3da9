#pragma once
// The start-up splash screen: the program's picture over the whole screen,
// on top of everything, until four seconds have passed or the user presses
// a key or a button; it ends with 1 either way. The main frame shows it
// only when GetSplashPath finds the picture.

#include <string>

#include "resources/resource_ids.h"
#include "ui/dialog.h"

class CSplashDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = IDD_SPLASH;
  static constexpr UINT_PTR kCloseTimer = 1;
  static constexpr UINT kCloseAfterMs = 4000;

  explicit CSplashDlg(QWidget* parent = nullptr);

  // The picture for a screen `screenWidth` pixels wide under the program
  // folder: res/back/Ombrix480.bmp for the high-resolution screen
  // (IsHiResWidth), else Ombrix240.bmp; empty when that file does not exist.
  static std::wstring GetSplashPath(int screenWidth);

  // Without a readable picture the dialog shows bare, and waits for a tap.
  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};
