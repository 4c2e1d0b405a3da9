#pragma once
// What the compass and waypoint dialogs use of the map view's navigation:
// the waypoints, the target's distance and bearing, the route of the web
// base map and the pick of a waypoint on the map. The view implements it
// and registers itself while it exists (NavigationHost). UI thread.

#include "frame/registered_host.h"
#include "geo_string.h"
#include "itf_geometry.h"

class CNaviPointDB;
class CWorkspaceMgr;

class INavigationHost {
 public:
  struct NaviMeasure {
    double distance = 0;  // metres
    double bearing = 0;   // of the target, degrees clockwise from north
  };
  // Whole metres below a kilometre, else kilometres to two decimals.
  static bool InMetres(double metres) { return metres < 1000.0; }
  static Geo_string FormatNaviDistance(double metres);

  virtual CWorkspaceMgr* GetWorkspaceMgr() const = 0;
  virtual CNaviPointDB& GetNaviPointDb() = 0;
  // The frame's GNSS source is open.
  virtual bool IsGnssOpen() const = 0;
  virtual NaviMeasure MeasureToTarget(const korvath_map::Gis_PointXYZ& from,
                                      const korvath_map::Gis_PointXYZ& to) const = 0;
  // The route of the web base map to (x, y) in map units, from the GNSS
  // position; without a position the old route is cleared and none asked.
  // Other projects: nothing.
  virtual void RouteFromPosition(double x, double y) = 0;
  // No target, and no route on the web base map.
  virtual void ClearNavigation() = 0;
  // The waypoint editor's map pick: the next tap reopens the manager at
  // the tapped place.
  virtual void PickWaypointOnMap() = 0;

 protected:
  ~INavigationHost() = default;
};

// The map view while one exists; null otherwise.
inline INavigationHost* NavigationHost() { return RegisteredHost<INavigationHost>::Get(); }
