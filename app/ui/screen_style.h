#pragma once
// The widget style of the handheld's screen: the platform's own style, with
// the marks a finger has to hit or an eye has to read sized for the screen
// in force (check and radio boxes as tall as a line of the dialogs' font,
// message-box icons two lines tall), not for a desktop's.

#include <QProxyStyle>

class CScreenStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// Makes it the application's style, once; later calls keep it.
void InstallScreenStyle();
