#pragma once
// The position the last position report carried, and whether a new fix
// lies far enough from it to be worth another report.

class CReportedPosition {
 public:
  // Keeps (longitude, latitude), in degrees, as the pending position and
  // answers whether it lies more than kMinimumMove metres from the last
  // committed one; true while none was committed.
  bool MovedSince(double longitude, double latitude);
  // The pending position becomes the last reported one.
  void Commit();

  // Closer fixes are the receiver's noise, not a move.
  static constexpr double kMinimumMove = 2.0;

 private:
  struct Position {
    double longitude = 0;
    double latitude = 0;
  };
  Position m_pending;
  Position m_reported;
  bool m_hasReported = false;
};

// Great-circle distance in metres between two positions in degrees, on the
// sphere of the Earth's mean radius.
double SurfaceDistance(double longitude1, double latitude1, double longitude2, double latitude2);
