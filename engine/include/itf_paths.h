#pragma once
// Open lines (paths) and closed area boundaries (rings): ordered vertices,
// each a point and a flag byte that the engine carries but never reads.
// Slot order is binding (see itf_obj.h); the two interfaces are separate
// chains and put the vertex count and the envelope query in opposite
// slots (24 and 25).

#include <vector>

#include "itf_geometry.h"

namespace korvath_map {

class ITF_Path : public ITF_Geometry {
 public:
  virtual int AddPoint(const Gis_PointXYZ* point,
                       int32_t flag) = 0;  // slot 17: low byte of flag kept
  virtual int InsertPoint(uint32_t index, const Gis_PointXYZ* point,
                          int32_t flag) = 0;    // slot 18: before index
  virtual int RemovePoint(uint32_t index) = 0;  // slot 19
  virtual void Clear() = 0;                     // slot 20
  virtual int SetPoint(uint32_t index, const Gis_PointXYZ* point, int32_t flag) = 0;  // slot 21
  virtual int GetPoint(uint32_t index, Gis_PointXYZ* out, uint8_t* flag) = 0;         // slot 22
  virtual int GetPointCoords(uint32_t index, Gis_PointXYZ* out) = 0;                  // slot 23
  virtual uint32_t GetPointCount() = 0;                                               // slot 24
  virtual std::vector<uint32_t> GetPointsInEnvelope(
      const Gis_EnvelopeRect* envelope) = 0;  // slot 25
  virtual int GetLength(double* out) = 0;     // slot 26
  virtual int IsValid() = 0;                  // slot 27: >= 2 vertices

 protected:
  ~ITF_Path() = default;
};

class ITF_Ring : public ITF_Geometry {
 public:
  virtual int AddPoint(const Gis_PointXYZ* point, int32_t flag) = 0;                     // slot 17
  virtual int InsertPoint(uint32_t index, const Gis_PointXYZ* point, int32_t flag) = 0;  // slot 18
  virtual int RemovePoint(uint32_t index) = 0;                                           // slot 19
  virtual void Clear() = 0;                                                              // slot 20
  virtual int SetPoint(uint32_t index, const Gis_PointXYZ* point, int32_t flag) = 0;     // slot 21
  virtual int GetPoint(uint32_t index, Gis_PointXYZ* out, uint8_t* flag) = 0;            // slot 22
  virtual int GetPointCoords(uint32_t index, Gis_PointXYZ* out) = 0;                     // slot 23
  virtual std::vector<uint32_t> GetPointsInEnvelope(
      const Gis_EnvelopeRect* envelope) = 0;   // slot 24
  virtual uint32_t GetPointCount() = 0;        // slot 25
  virtual int GetSignedArea(double* out) = 0;  // slot 26: > 0 counter-clockwise
  virtual int GetPerimeter(double* out) = 0;   // slot 27: closing edge included
  virtual int IsCounterClockwise() = 0;        // slot 28
  virtual int IsValid() = 0;                   // slot 29: >= 3 vertices

 protected:
  ~ITF_Ring() = default;
};

}  // namespace korvath_map
