#pragma once
// Writing the picture the camera dialog took.

#include <QImage>

#include "camera_capture.h"
#include "geo_string.h"

// Encodes the picture in the format its name asks for (photo_format.h) and
// writes it to a temporary name in the folder, which then takes the
// photo's name: a photo already there is replaced only by a whole new one.
// False, nothing written, when encoding or writing fails.
bool SavePhoto(const QImage& picture, const Geo_string& folder, const Geo_string& name,
               CameraStillQuality quality);
