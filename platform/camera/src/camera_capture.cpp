// The camera dialog's run: the request is checked before anything shows,
// since the file name comes from a user and is joined to the folder here.

#include "camera_capture.h"

#include <QPushButton>
#include <QTimer>

#include "camera_dialog.h"
#include "camera_script.h"
#include "geo_path.h"
#include "simulated_camera.h"

namespace {

bool IsFolder(const Geo_string& path) {
  Geo_FileInfo info{};
  return Geo_GetFileInfo(path, info) && (info.flags & GEO_FILE_DIRECTORY) != 0;
}

bool Acceptable(const CameraCaptureRequest& request) {
  return request.mode == CameraCaptureMode::Still && Geo_IsPlainName(request.defaultFileName) &&
         IsFolder(request.initialFolder);
}

// Presses the button the script names once the dialog's event loop runs.
void PlayScript(CameraScript script, CameraDialog& dialog, SimulatedCamera& camera) {
  if (script == CameraScript::Fail) camera.BreakDown();
  QPushButton* button =
      script == CameraScript::Cancel ? dialog.CancelButton() : dialog.CaptureButton();
  QTimer::singleShot(0, button, &QPushButton::click);
}

}  // namespace

int CameraCapture(const CameraCaptureRequest& request) {
  const CameraScript script = ReadCameraScript();
  if (script == CameraScript::Unknown || !Acceptable(request)) return CAMERA_CAPTURE_FAILED;
  SimulatedCamera camera;
  if (!camera.IsPresent()) return CAMERA_CAPTURE_FAILED;
  CameraDialog dialog(request, camera);
  if (script != CameraScript::User) PlayScript(script, dialog, camera);
  dialog.exec();
  return dialog.Outcome();
}
