#pragma once
// What the coordinate dialog tests share: control points, the store of a
// temporary program folder, and the page in a host double.

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "dialog_driving.h"
#include "geodesy/control_point.h"
#include "stores/spatial_ref_db.h"

namespace coords_test {

inline ControlPoint Point(const wchar_t* name, double north, double east, double h, double B,
                          double L, double H) {
  ControlPoint point;
  point.name = name;
  point.north = north;
  point.east = east;
  point.h = h;
  point.B = B;
  point.L = L;
  point.H = H;
  return point;
}

inline std::vector<ControlPoint> StoredPoints() {
  CSpatialRefDB db;
  std::vector<ControlPoint> points;
  EXPECT_TRUE(db.ListControlPoints(points));
  return points;
}

inline void Store(const std::vector<ControlPoint>& points) {
  CSpatialRefDB db;
  for (const ControlPoint& point : points) ASSERT_TRUE(db.AddControlPoint(point));
}

inline bool SamePoint(const ControlPoint& a, const ControlPoint& b) {
  return a.name == b.name && a.north == b.north && a.east == b.east && a.h == b.h && a.B == b.B &&
         a.L == b.L && a.H == b.H;
}

// Delivers posted messages until `done` holds; false when it does not
// within a minute, which only a hung worker takes.
inline bool DeliverUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    QCoreApplication::sendPostedEvents();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace coords_test
