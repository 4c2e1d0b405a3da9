#include "camera_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "save_photo.h"
#include "simulated_camera.h"

namespace {

// The preview fits the handheld's 240-pixel-wide screen.
constexpr int PREVIEW_WIDTH = 240;
constexpr int PREVIEW_HEIGHT = 180;
// The generated test picture shows the time to the second.
constexpr int PREVIEW_REFRESH_MS = 1000;

}  // namespace

CameraDialog::CameraDialog(const CameraCaptureRequest& request, SimulatedCamera& camera)
    : m_request(request),
      m_camera(camera),
      m_preview(new QLabel(this)),
      m_capture(new QPushButton(QStringLiteral("拍照"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("相机"));
  m_preview->setFixedSize(PREVIEW_WIDTH, PREVIEW_HEIGHT);
  m_preview->setAlignment(Qt::AlignCenter);
  m_capture->setObjectName(QStringLiteral("capture"));
  m_cancel->setObjectName(QStringLiteral("cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_capture);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_preview);
  layout->addLayout(buttons);
  connect(m_capture, &QPushButton::clicked, this, &CameraDialog::TakePicture);
  connect(m_cancel, &QPushButton::clicked, this, &CameraDialog::reject);
  auto* refresh = new QTimer(this);
  connect(refresh, &QTimer::timeout, this, &CameraDialog::ShowFrame);
  refresh->start(PREVIEW_REFRESH_MS);
  ShowFrame();
}

void CameraDialog::reject() {
  m_outcome = CAMERA_CAPTURE_CANCELLED;
  QDialog::reject();
}

void CameraDialog::ShowFrame() {
  const QImage frame = m_camera.Frame();
  if (frame.isNull()) {
    m_preview->clear();
    return;
  }
  m_preview->setPixmap(QPixmap::fromImage(
      frame.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CameraDialog::TakePicture() {
  QImage picture = m_camera.Frame();
  if (!picture.isNull() && m_request.resolutionWidth > 0 && m_request.resolutionHeight > 0)
    picture = picture.scaled(m_request.resolutionWidth, m_request.resolutionHeight);
  const bool saved =
      !picture.isNull() && SavePhoto(picture, m_request.initialFolder, m_request.defaultFileName,
                                     m_request.stillQuality);
  m_outcome = saved ? CAMERA_CAPTURE_SAVED : CAMERA_CAPTURE_FAILED;
  done(m_outcome);
}
