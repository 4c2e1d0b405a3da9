#pragma once
// The camera dialog's outcome chosen without a user, for tests and
// unattended runs: OMBRIX_CAMERA_SCRIPT set to "save" presses "拍照" as
// soon as the dialog shows, "cancel" cancels it, "fail" presses "拍照" on a
// camera that fails to deliver the picture. Unset, the user decides.

enum class CameraScript {
  User,     // unset or empty
  Save,     // "save"
  Cancel,   // "cancel"
  Fail,     // "fail"
  Unknown,  // any other text: refused, rather than left waiting for a user
};

CameraScript ReadCameraScript();
