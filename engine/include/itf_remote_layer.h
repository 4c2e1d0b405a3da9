#pragma once
// The web tile layer: online map tiles (or one static map image) beneath
// the work layers, and a route drawn over them. It continues the layer's
// slots; see itf_layer.h.

#include <vector>

#include "itf_layer.h"

namespace korvath_map {

// One route position in degrees of the GCJ-02 frame the directions
// service answers in.
struct RoutePoint {
  double longitude;
  double latitude;
};

class ITF_RemoteLayer : public ITF_Layer {
 public:
  // Tile hosts separated by ";", each "name" or "name:port".
  virtual void SetHosts(const wchar_t* hosts) = 0;  // slot 35
  virtual const wchar_t* GetHosts() = 0;            // slot 36
  // Appends the route between two map points (Mercator metres); 1, or 0
  // with the route unchanged.
  virtual int RequestRoute(double x1, double y1, double x2, double y2) = 0;  // slot 37
  virtual std::vector<RoutePoint> GetRoute() = 0;                            // slot 38
  virtual void ClearRoute() = 0;                                             // slot 39
  // 0 road map, 1 satellite with labels, 2 road map, 3 labels; others 4.
  virtual void SetMapType(int32_t type) = 0;  // slot 40
  virtual int32_t GetMapType() = 0;           // slot 41
  // 0 static image, 1 tiles; others 2 (nothing drawn).
  virtual void SetMode(int32_t mode) = 0;  // slot 42
  virtual int32_t GetMode() = 0;           // slot 43
  // The tile cache root; tiles lie under Map/, Satellite/ and Hybrid/.
  virtual const wchar_t* GetCacheDir() = 0;           // slot 44
  virtual void SetCacheDir(const wchar_t* root) = 0;  // slot 45

 protected:
  ~ITF_RemoteLayer() = default;
};

}  // namespace korvath_map
