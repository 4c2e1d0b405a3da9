#pragma once
// The pictures of band 0's collection buttons (ID_WORK_COLLECT_MODE,
// ID_WORK_GPS_COLLECT, ID_WORK_BUTTON): cells of the collection band's
// strip (bitmaps 348 and 366 of app/resources/artwork.txt), named after
// what each shows. The rows of the task kinds (task_type.h) and of the
// feature kinds (feature_kind.h) choose among them; whether a collection
// runs chooses the start or the pause picture.

enum BandPicture : int {
  kBandTapPoint = 1,         // collecting a point by tapping
  kBandStartCollecting = 2,  // a collection waits
  kBandSketchMenu = 3,       // the sketch's save and undo
  kBandTapLine = 8,
  kBandTapArea = 9,
  kBandPauseCollecting = 10,  // a collection runs
  kBandGnssPoint = 11,        // collecting a point from the receiver
  kBandGnssLine = 14,
  kBandGnssArea = 15,
  kBandStatistics = 16,  // inspection, repair and meter work
  kBandSchedule = 17,
  kBandMeterTag = 18,
  kBandPoleDefects = 19,
  kBandRepairs = 20,
};
