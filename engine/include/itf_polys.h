#pragma once
// Line features (lists of paths) and area features (lists of rings). The
// lists hold the member objects themselves, shared with other holders.
// Slot order is binding (see itf_obj.h).

#include "itf_paths.h"

namespace korvath_map {

class ITF_Polyline : public ITF_Geometry {
 public:
  virtual int AddPart(ITF_Path* part) = 0;     // slot 17: 0 for null or a part held already
  virtual int RemovePart(uint32_t index) = 0;  // slot 18
  virtual void Clear() = 0;                    // slot 19
  virtual int GetPart(ITF_Path** out, uint32_t index) = 0;  // slot 20: out first, one reference
  virtual int ReservedPartQuery() = 0;                      // slot 21: 0 (apart from slot 16)
  virtual uint32_t GetPartCount() = 0;                      // slot 22
  virtual int GetLength(double* out) = 0;                   // slot 23
  virtual int IsValid() = 0;                                // slot 24: 1

 protected:
  ~ITF_Polyline() = default;
};

class ITF_Polygon : public ITF_Geometry {
 public:
  virtual int AddRing(ITF_Ring* ring) = 0;                  // slot 17
  virtual int RemoveRing(uint32_t index) = 0;               // slot 18
  virtual void Clear() = 0;                                 // slot 19
  virtual int GetRing(ITF_Ring** out, uint32_t index) = 0;  // slot 20: out first, one reference
  virtual int ReservedRingQuery() = 0;                      // slot 21: 0 (apart from slot 16)
  virtual uint32_t GetRingCount() = 0;                      // slot 22
  virtual int GetArea(double* out) = 0;                     // slot 23: sum of signed ring areas
  virtual int GetPerimeter(double* out) = 0;                // slot 24
  virtual int IsValid() = 0;                                // slot 25: 1

 protected:
  ~ITF_Polygon() = default;
};

}  // namespace korvath_map
