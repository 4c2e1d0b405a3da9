#pragma once
// The position the last position report carried, and whether a new fix
// lies far enough from it to be worth another report.

class CReportedPosition {
 public:
  // Keeps (longitude, latitude), in degrees, as the pending position and
  // answers whether it lies more than kMinimumMove metres from the last
  // committed one, measured as the measuring tools measure a path. Before
  // the first commit that one is (0, 0), so the first fix is reported.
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
};
