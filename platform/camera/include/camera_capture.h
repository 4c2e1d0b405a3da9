#pragma once
// The handheld shell's camera dialog: one still picture, saved under the
// folder and name the caller gives.
//
// Linux has no shell camera dialog, so this layer brings its own in Qt
// Widgets over a simulated camera (simulated_camera.h). Its outcome can be
// scripted for runs without a user (camera_script.h). CameraCapture needs a
// QApplication.

#include "geo_string.h"

// How good a still picture is to be; the default is the dialog's choice.
enum class CameraStillQuality { Default, Low, Normal, High };

// What the dialog is to take; the simulated camera takes still pictures
// only.
enum class CameraCaptureMode { Still, Video };

// The request the caller fills before running the dialog.
struct CameraCaptureRequest {
  Geo_string initialFolder;    // the folder the picture is saved in
  Geo_string defaultFileName;  // its name; the extension picks the format
  CameraStillQuality stillQuality = CameraStillQuality::Default;
  int resolutionWidth = 0;  // 0 by 0: the camera's own frame size
  int resolutionHeight = 0;
  CameraCaptureMode mode = CameraCaptureMode::Still;
};

// The dialog's outcomes. None is 2, which the capture helper keeps for a
// command line without its two arguments.
constexpr int CAMERA_CAPTURE_SAVED = 0;
constexpr int CAMERA_CAPTURE_CANCELLED = 1;
// No camera, a request refused (a file name that is not one plain path
// component, a folder that does not exist or is not a folder, a mode other
// than still pictures) or a failed save.
constexpr int CAMERA_CAPTURE_FAILED = 3;

// Runs the camera dialog modally and returns its outcome. A saved picture
// replaces a file of the same name only once it is whole; every other
// outcome writes nothing.
int CameraCapture(const CameraCaptureRequest& request);
