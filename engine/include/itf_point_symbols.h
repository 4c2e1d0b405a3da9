#pragma once
// The three point shapes: a circle, a rectangle and a polygon given by its
// vertices. Slot order is binding (see itf_obj.h); each interface
// continues from ITF_PointSymbol at slot 32.

#include "itf_symbol.h"

namespace korvath_map {

class ITF_SimplePointSymbol : public ITF_PointSymbol {
 public:
  virtual int SetSize(const double* mm) = 0;          // slot 32: circle diameter
  virtual int GetSize(double* out) = 0;               // slot 33
  virtual int SetOutlineWidth(const double* mm) = 0;  // slot 34
  virtual int GetOutlineWidth(double* out) = 0;       // slot 35
  virtual void SetFilled(uint8_t filled) = 0;         // slot 36
  virtual void GetFilled(uint8_t* out) = 0;           // slot 37

 protected:
  ~ITF_SimplePointSymbol() = default;
};

class ITF_EnvelopePointSymbol : public ITF_PointSymbol {
 public:
  virtual int SetWidth(const double* mm) = 0;         // slot 32
  virtual int GetWidth(double* out) = 0;              // slot 33
  virtual int SetHeight(const double* mm) = 0;        // slot 34
  virtual int GetHeight(double* out) = 0;             // slot 35
  virtual int SetOutlineWidth(const double* mm) = 0;  // slot 36
  virtual int GetOutlineWidth(double* out) = 0;       // slot 37
  virtual void SetFilled(uint8_t filled) = 0;         // slot 38
  virtual void GetFilled(uint8_t* out) = 0;           // slot 39

 protected:
  ~ITF_EnvelopePointSymbol() = default;
};

// Vertices are x, y in mm (y up); indexes compare unsigned, so a negative
// one is out of range and answers 0.
class ITF_PolyPointSymbol : public ITF_PointSymbol {
 public:
  virtual int AddVertex(const double* xy) = 0;                     // slot 32
  virtual int ReplaceVertex(const double* xy, int32_t index) = 0;  // slot 33
  virtual int RemoveVertex(int32_t index) = 0;                     // slot 34
  virtual int GetVertex(int32_t index, double* xy) = 0;            // slot 35
  virtual int SetVertex(int32_t index, const double* xy) = 0;      // slot 36
  // Taken out at `from`, inserted at `to` of the shortened list.
  virtual int MoveVertex(int32_t from, int32_t to) = 0;  // slot 37
  virtual int32_t GetVertexCount() = 0;                  // slot 38
  virtual int ClearVertices() = 0;                       // slot 39
  virtual int SetOutlineWidth(const double* mm) = 0;     // slot 40
  virtual int GetOutlineWidth(double* out) = 0;          // slot 41
  virtual void SetFilled(uint8_t filled) = 0;            // slot 42
  virtual void GetFilled(uint8_t* out) = 0;              // slot 43

 protected:
  ~ITF_PolyPointSymbol() = default;
};

}  // namespace korvath_map
