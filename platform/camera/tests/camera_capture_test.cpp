// The camera dialog run in this process, for what the capture helper never
// asks of it: a resolution of its own and a mode other than still pictures.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QString>

#include "camera_capture.h"
#include "geo_path.h"
#include "simulated_camera.h"
#include "temp_folder.h"

namespace {

using ombrix_test::TempFolder;

// Runs the real dialog with a script that presses its capture button, then reads the photo back
// from a temporary folder.
class CameraCaptureTest : public testing::Test {
 protected:
  void SetUp() override { setenv("OMBRIX_CAMERA_SCRIPT", "save", 1); }
  void TearDown() override { unsetenv("OMBRIX_CAMERA_SCRIPT"); }

  CameraCaptureRequest PngRequest() const {
    CameraCaptureRequest request;
    request.initialFolder = Geo_PathFromNative(m_folder.path());
    request.defaultFileName = L"photo.png";
    return request;
  }
  // Gives a null image when no photo was written, which RefusesVideo relies on.
  QImage Saved() const { return QImage(QString::fromStdString(m_folder.join("photo.png"))); }

  TempFolder m_folder;
};

}  // namespace

// PngRequest sets no resolution, so TakePicture leaves the frame unscaled. The expected size is
// that of the generated picture, so OMBRIX_CAMERA_IMAGE must be unset.
TEST_F(CameraCaptureTest, TheDefaultResolutionIsTheCamerasFrame) {
  EXPECT_EQ(CameraCapture(PngRequest()), CAMERA_CAPTURE_SAVED);
  EXPECT_EQ(Saved().size(),
            QSize(SimulatedCamera::TEST_PICTURE_WIDTH, SimulatedCamera::TEST_PICTURE_HEIGHT));
}

// 160x90 is not in the frame's 4:3 proportion; keeping the proportion would give 120x90, so this
// also pins the stretching.
TEST_F(CameraCaptureTest, ARequestedResolutionScalesThePicture) {
  CameraCaptureRequest request = PngRequest();
  request.resolutionWidth = 160;
  request.resolutionHeight = 90;
  EXPECT_EQ(CameraCapture(request), CAMERA_CAPTURE_SAVED);
  EXPECT_EQ(Saved().size(), QSize(160, 90));
}

// The mode check refuses the request before a dialog exists, so the "save" script has nothing to
// press.
TEST_F(CameraCaptureTest, RefusesVideo) {
  CameraCaptureRequest request = PngRequest();
  request.mode = CameraCaptureMode::Video;
  EXPECT_EQ(CameraCapture(request), CAMERA_CAPTURE_FAILED);
  EXPECT_TRUE(Saved().isNull());
}
