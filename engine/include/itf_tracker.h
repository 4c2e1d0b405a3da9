#pragma once
// Rubber-band feedback while the stylus drags geometries: the geometries
// are drawn once into a cache of the screen display, the cache is shown
// displaced while the stylus moves, and Finish moves the geometries by the
// map length of the drag. Slot order is binding (see itf_obj.h); the slots
// continue from ITF_Obj at slot 7.

#include "itf_display.h"

namespace korvath_map {

class ITF_GeometryTracker : public ITF_Obj {
 public:
  virtual int SetDisplay(ITF_Display* display) = 0;           // slot 7: makes its own cache
  virtual int GetDisplay(ITF_Display** out) = 0;              // slot 8
  virtual int Detach() = 0;                                   // slot 9: removes the cache
  virtual int SetSymbol(ITF_Symbol* symbol) = 0;              // slot 10
  virtual int GetSymbol(int32_t kind, ITF_Symbol** out) = 0;  // slot 11
  virtual int Start(int32_t x, int32_t y) = 0;                // slot 12
  virtual int Finish() = 0;                                   // slot 13: moves the geometries
  virtual int IsTracking() = 0;                               // slot 14
  virtual int ReservedTrackerQuery() = 0;                     // slot 15: answers 0
  virtual int MoveTo(int32_t x, int32_t y) = 0;               // slot 16
  virtual int Redraw() = 0;                                   // slot 17
  virtual int Draw() = 0;                                     // slot 18
  virtual int AddGeometry(ITF_Geometry* geometry) = 0;        // slot 19
  virtual int NextGeometry(ITF_Geometry** out) = 0;           // slot 20
  virtual int ResetGeometries() = 0;                          // slot 21
  virtual int32_t GetGeometryCount() = 0;                     // slot 22
  virtual int ClearGeometries() = 0;                          // slot 23

 protected:
  ~ITF_GeometryTracker() = default;
};

class ITF_MoveTracker : public ITF_GeometryTracker {
 protected:
  ~ITF_MoveTracker() = default;
};

}  // namespace korvath_map
