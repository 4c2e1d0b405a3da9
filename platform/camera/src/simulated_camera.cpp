/*
 * Supplies the frames for both the preview and the saved photo. The constructor settles once
 * whether they come from a picture file or are generated; Frame follows that choice until
 * BreakDown, after which it returns null images.
 */
#include "simulated_camera.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QTime>
#include <iterator>

#include "geo_env_setting.h"

namespace {

// Colour bars under the time of day, large enough to read on the preview.
QImage TestPicture() {
  QImage picture(SimulatedCamera::TEST_PICTURE_WIDTH, SimulatedCamera::TEST_PICTURE_HEIGHT,
                 QImage::Format_RGB32);
  const QColor bars[] = {Qt::white,   Qt::yellow, Qt::cyan, Qt::green,
                         Qt::magenta, Qt::red,    Qt::blue, Qt::black};
  const int barCount = static_cast<int>(std::size(bars));
  QPainter painter(&picture);
  for (int i = 0; i < barCount; ++i) {
    // Both edges are computed from the index, so neighbouring bars share an edge and rounding
    // cannot leave a gap: at 640 pixels, bar 1 spans 80 to 160.
    const int left = picture.width() * i / barCount;
    const int right = picture.width() * (i + 1) / barCount;
    painter.fillRect(left, 0, right - left, picture.height(), bars[i]);
  }
  QFont font = painter.font();
  font.setPixelSize(picture.height() / 6);
  painter.setFont(font);
  const QRect band(0, picture.height() / 3, picture.width(), picture.height() / 3);
  painter.fillRect(band, Qt::darkGray);
  painter.setPen(Qt::white);
  painter.drawText(band, Qt::AlignCenter,
                   QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
  return picture;
}

}  // namespace

SimulatedCamera::SimulatedCamera() {
  const std::string path = Geo_GetEnvSetting("OMBRIX_CAMERA_IMAGE");
  if (path.empty()) return;
  m_picture = QImage(QString::fromStdString(path));
  m_present = !m_picture.isNull();
}

QImage SimulatedCamera::Frame() const {
  // m_present is tested first because an unreadable file also leaves m_picture null, which would
  // otherwise select the test picture.
  if (m_broken || !m_present) return QImage();
  return m_picture.isNull() ? TestPicture() : m_picture;
}
