// Capture <folder> <file name>: runs the camera dialog for a still picture
// saved as <file name> in <folder>, and ends with the dialog's outcome as
// the exit code (camera_capture.h). Without both arguments it ends with 2
// and shows nothing. The program itself never shows a message.

#include <QApplication>

#include "camera_capture.h"
#include "geo_path.h"

namespace {

// Kept apart from every outcome of the camera dialog.
constexpr int MISSING_ARGUMENTS = 2;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return MISSING_ARGUMENTS;
  CameraCaptureRequest request;
  request.initialFolder = Geo_PathFromNative(argv[1]);
  request.defaultFileName = Geo_PathFromNative(argv[2]);
  request.stillQuality = CameraStillQuality::Low;
  // Qt takes options such as "-style" out of the arguments it is given;
  // a folder or file name must never be read as one.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  return CameraCapture(request);
}
