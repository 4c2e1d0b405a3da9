#include "ui/screen_style.h"

#include <QApplication>
#include <QIcon>

#include "ui/screen_metrics.h"

namespace {

// On the 240 x 320 screen, doubled in high resolution.
constexpr int kIndicatorSide = 13;    // a check or radio box, one line of 12-pixel text
constexpr int kMessageIconSide = 24;  // two lines

}  // namespace

int CScreenStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return kIndicatorSide * AssumedScreenScale();
    case PM_MessageBoxIconSize:
      return kMessageIconSide * AssumedScreenScale();
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

// The platform has message-box icons of 32 pixels and never scales one up;
// the high-resolution screen wants them larger.
QIcon CScreenStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const {
  const QIcon icon = QProxyStyle::standardIcon(which, option, widget);
  if (which < SP_MessageBoxInformation || which > SP_MessageBoxQuestion) return icon;
  const int side = pixelMetric(PM_MessageBoxIconSize, option, widget);
  const QPixmap picture = icon.pixmap(side);
  if (picture.isNull() || picture.width() >= side) return icon;
  return QIcon(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void InstallScreenStyle() {
  if (!dynamic_cast<CScreenStyle*>(QApplication::style())) QApplication::setStyle(new CScreenStyle);
}
