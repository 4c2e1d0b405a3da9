/*
 * Turns the environment setting into a script value by exact, case-sensitive comparison, so "Save"
 * is Unknown, which CameraCapture refuses.
 */
#include "camera_script.h"

#include <string>

#include "geo_env_setting.h"

CameraScript ReadCameraScript() {
  const std::string text = Geo_GetEnvSetting("OMBRIX_CAMERA_SCRIPT");
  if (text.empty()) return CameraScript::User;
  if (text == "save") return CameraScript::Save;
  if (text == "cancel") return CameraScript::Cancel;
  if (text == "fail") return CameraScript::Fail;
  return CameraScript::Unknown;
}
