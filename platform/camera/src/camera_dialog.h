#pragma once
// The camera dialog: the live preview of the camera, "拍照" to save the
// current frame, "取消" to end without a picture.

#include <QDialog>

#include "camera_capture.h"

class QLabel;
class QPushButton;
class SimulatedCamera;

class CameraDialog : public QDialog {
 public:
  CameraDialog(const CameraCaptureRequest& request, SimulatedCamera& camera);

  // CAMERA_CAPTURE_SAVED, _CANCELLED or _FAILED once the dialog has ended;
  // cancelled until then.
  int Outcome() const { return m_outcome; }

  QPushButton* CaptureButton() const { return m_capture; }
  QPushButton* CancelButton() const { return m_cancel; }

  // Every way of closing the dialog without "拍照" cancels it.
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFrame();
  void TakePicture();

  const CameraCaptureRequest& m_request;
  SimulatedCamera& m_camera;
  QLabel* m_preview;                         // the frame, scaled to fit
  QPushButton* m_capture;                    // "拍照"
  QPushButton* m_cancel;                     // "取消"
  int m_outcome = CAMERA_CAPTURE_CANCELLED;  // what Outcome reports
};
