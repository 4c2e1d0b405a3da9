#pragma once
// The camera behind the camera dialog. Linux machines the program runs on
// have no camera of the handheld's kind, so the frames are simulated: the
// picture file named by OMBRIX_CAMERA_IMAGE, else a generated test picture
// that shows the time, so that successive frames differ.

#include <QImage>
#include <QString>

class SimulatedCamera {
 public:
  // The size of the generated test picture.
  static constexpr int TEST_PICTURE_WIDTH = 640;
  static constexpr int TEST_PICTURE_HEIGHT = 480;

  // Reads the picture named by OMBRIX_CAMERA_IMAGE once, when there is one.
  SimulatedCamera();

  // False when OMBRIX_CAMERA_IMAGE names a file Qt cannot read as a
  // picture: the device has no working camera.
  bool IsPresent() const { return m_present; }

  // The frame the camera sees now; a null image once it has broken down.
  QImage Frame() const;

  // From now on the camera delivers no frame, as a camera that fails while
  // taking a picture.
  void BreakDown() { m_broken = true; }

 private:
  QImage m_picture;       // the set picture; null: the generated test picture
  bool m_present = true;  // false when the set picture could not be read
  bool m_broken = false;  // set by BreakDown
};
