#pragma once
// The simple fill symbol (outline pen and a solid, hollow or hatched
// interior) and the simple text symbol (a fixed text in a font sized in
// millimetres). Slot order is binding (see itf_obj.h); both continue from
// their kind interface at slot 27.

#include "itf_symbol.h"

namespace korvath_map {

// Fill styles and hatches of the simple fill symbol.
enum FillStyle : int32_t { kFillSolid = 0, kFillHollow = 1, kFillHatched = 2 };
enum HatchStyle : int32_t {
  kHatchHorizontal = 0,
  kHatchVertical = 1,
  kHatchRising = 2,   // diagonal rising to the right
  kHatchFalling = 3,  // diagonal falling to the right
  kHatchCross = 4,
  kHatchDiagonalCross = 5,
};

class ITF_SimpleFillSymbol : public ITF_FillSymbol {
 public:
  virtual int SetFillStyle(int32_t style) = 0;        // slot 27: any value stored
  virtual int GetFillStyle(int32_t* out) = 0;         // slot 28
  virtual int SetHatchStyle(int32_t hatch) = 0;       // slot 29: any value stored
  virtual int GetHatchStyle(int32_t* out) = 0;        // slot 30
  virtual int SetOutlineColor(COLORREF colour) = 0;   // slot 31
  virtual int GetOutlineColor(COLORREF* out) = 0;     // slot 32
  virtual int SetOutlineWidth(const double* mm) = 0;  // slot 33
  virtual int GetOutlineWidth(double* out) = 0;       // slot 34

 protected:
  ~ITF_SimpleFillSymbol() = default;
};

class ITF_SimpleTextSymbol : public ITF_TextSymbol {
 public:
  // Draws like Draw and leaves the device rectangle the text covers.
  virtual int DrawWithRect(Gis_ObjPtr<ITF_Geometry> geometry, RECT* box) = 0;  // slot 27
  virtual int SetFont(const LOGFONTW* font) = 0;       // slot 28: copied whole
  virtual int GetFont(LOGFONTW* out) = 0;              // slot 29
  virtual int SetCharWidth(const double* mm) = 0;      // slot 30
  virtual int GetCharWidth(double* out) = 0;           // slot 31
  virtual int SetCharHeight(const double* mm) = 0;     // slot 32
  virtual int GetCharHeight(double* out) = 0;          // slot 33
  virtual int SetSpareValue(const double* value) = 0;  // slot 34: kept, never drawn
  virtual int GetSpareValue(double* out) = 0;          // slot 35
  virtual int SetText(const wchar_t* text) = 0;        // slot 36: copied
  virtual const wchar_t* GetText() = 0;                // slot 37

 protected:
  ~ITF_SimpleTextSymbol() = default;
};

}  // namespace korvath_map
