/*
 * Shows the camera's frames in a label and turns a button press into the outcome the caller reads.
 * The constructor builds the widgets; a repeating timer and each resize redraw the preview through
 * ShowFrame. TakePicture fetches a frame of its own, hands it to SavePhoto and ends the dialog,
 * while reject ends it as cancelled. Both set m_outcome before the base class ends the event loop,
 * so Outcome is settled when exec returns.
 */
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

// The preview follows the dialog's size, down to what still fits the
// handheld's 240-pixel-wide screen beside the dialog's margins.
constexpr int PREVIEW_MIN_WIDTH = 160;
constexpr int PREVIEW_MIN_HEIGHT = 120;
// It opens as wide as that screen.
constexpr QSize OPENING_SIZE(240, 240);
// The generated test picture shows the time to the second.
constexpr int PREVIEW_REFRESH_MS = 1000;

}  // namespace

// The request and the camera are held by reference, so both must outlive the dialog.
CameraDialog::CameraDialog(const CameraCaptureRequest& request, SimulatedCamera& camera)
    : m_request(request),
      m_camera(camera),
      m_preview(new QLabel(this)),
      m_capture(new QPushButton(QStringLiteral("拍照"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("相机"));
  // Ignored: the scaled frame must not grow the label it is scaled to.
  m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  m_preview->setMinimumSize(PREVIEW_MIN_WIDTH, PREVIEW_MIN_HEIGHT);
  m_preview->setAlignment(Qt::AlignCenter);
  m_capture->setObjectName(QStringLiteral("capture"));
  m_cancel->setObjectName(QStringLiteral("cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_capture);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_preview, 1);
  layout->addLayout(buttons);
  resize(OPENING_SIZE.expandedTo(minimumSizeHint()));
  connect(m_capture, &QPushButton::clicked, this, &CameraDialog::TakePicture);
  connect(m_cancel, &QPushButton::clicked, this, &CameraDialog::reject);
  auto* refresh = new QTimer(this);
  connect(refresh, &QTimer::timeout, this, &CameraDialog::ShowFrame);
  refresh->start(PREVIEW_REFRESH_MS);
  ShowFrame();
}

void CameraDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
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
  // The frame is fitted inside the label: 640x480 in a 240x200 label becomes 240x180, centred.
  m_preview->setPixmap(QPixmap::fromImage(
      frame.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CameraDialog::TakePicture() {
  QImage picture = m_camera.Frame();
  // Scaling needs both sizes above zero; otherwise the frame keeps its own. The proportions are
  // not kept, so 640x480 asked for as 160x90 is squeezed.
  if (!picture.isNull() && m_request.resolutionWidth > 0 && m_request.resolutionHeight > 0)
    picture = picture.scaled(m_request.resolutionWidth, m_request.resolutionHeight);
  const bool saved =
      !picture.isNull() && SavePhoto(picture, m_request.initialFolder, m_request.defaultFileName,
                                     m_request.stillQuality);
  m_outcome = saved ? CAMERA_CAPTURE_SAVED : CAMERA_CAPTURE_FAILED;
  done(m_outcome);
}
