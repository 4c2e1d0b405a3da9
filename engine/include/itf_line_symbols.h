#pragma once
// Line symbols: a pen drawn plainly or through a dash template, and a point
// symbol placed along a dash template. Slot order is binding (see
// itf_obj.h); both continue from ITF_LineSymbol at slot 30.

#include "itf_line_template.h"
#include "itf_symbol.h"

namespace korvath_map {

class ITF_SimpleLineSymbol : public ITF_LineSymbol {
 public:
  virtual int SetWidth(const double* mm) = 0;  // slot 30
  virtual int GetWidth(double* out) = 0;       // slot 31
  // Shared by reference; null draws solid.
  virtual int SetTemplate(ITF_LineSimpleTemplate* dashes) = 0;  // slot 32
  // 1 with a reference for the caller; 0 (and null) without a template.
  virtual int GetTemplate(ITF_LineSimpleTemplate** out) = 0;  // slot 33

 protected:
  ~ITF_SimpleLineSymbol() = default;
};

class ITF_PointLineSymbol : public ITF_LineSymbol {
 public:
  virtual int SetPointSymbol(ITF_PointSymbol* symbol) = 0;      // slot 30: null refused
  virtual int GetPointSymbol(ITF_PointSymbol** out) = 0;        // slot 31
  virtual int SetTemplate(ITF_LineSimpleTemplate* dashes) = 0;  // slot 32: null refused
  virtual int GetTemplate(ITF_LineSimpleTemplate** out) = 0;    // slot 33

 protected:
  ~ITF_PointLineSymbol() = default;
};

}  // namespace korvath_map
