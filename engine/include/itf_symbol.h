#pragma once
// Symbols: engine objects that draw geometries onto a device context in one
// style. Slot order is binding (see itf_obj.h); ITF_Symbol continues from
// ITF_Persist at slot 11.
//
// A symbol is bound to a device context, a display transformation and a
// raster-operation mode by Prepare, then draws geometry objects, geometry
// stream records read from a stream, or records held in memory. It makes
// its pens, brushes and fonts at every draw and leaves the device context
// as it found it. Sizes are millimetres on the device (render_context.h in
// the display folder). Every persisted symbol body begins with the i32 id,
// the i32 raster-operation mode and the name as a string record.

#include <gdi/gdi_types.h>

#include "itf_displaytrans.h"

namespace korvath_map {

// What a symbol draws, as displays and composites ask for it.
enum SymbolKind : int32_t {
  kSymbolPoint = 1,
  kSymbolLine = 2,
  kSymbolFill = 3,
  kSymbolText = 4,
};

class ITF_Symbol : public ITF_Persist {
 public:
  virtual int SetId(const int32_t* id) = 0;                 // slot 11
  virtual int32_t GetId() = 0;                              // slot 12
  virtual int SetName(const wchar_t* name) = 0;             // slot 13: copied
  virtual const wchar_t* GetName() = 0;                     // slot 14: valid until the next SetName
  virtual int GetDC(HDC* out) = 0;                          // slot 15: the bound context
  virtual int GetDisplayTrans(ITF_DisplayTrans** out) = 0;  // slot 16: 0 unbound or null out
  virtual int GetROP2(int32_t* out) = 0;                    // slot 17
  // Binds the three for the following draws; a null transformation is
  // refused with 0 (the simple line symbol takes it and unbinds).
  virtual int Prepare(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) = 0;  // slot 18
  virtual int Draw(Gis_ObjPtr<ITF_Geometry> geometry) = 0;          // slot 19: 1 drawn, 0 not
  virtual uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) = 0;  // slot 20: bytes consumed
  // A record built in memory (it carries no length, so never stored bytes).
  virtual int DrawRecord(const uint8_t* record) = 0;  // slot 21
  virtual int SetColor(COLORREF colour) = 0;          // slot 22
  virtual int GetColor(COLORREF* out) = 0;            // slot 23
  virtual void SetFlag(uint8_t flag) = 0;  // slot 24: nonzero keeps the colour in a composite
  virtual void GetFlag(uint8_t* out) = 0;  // slot 25
  virtual int32_t GetKind() = 0;           // slot 26: a SymbolKind

 protected:
  ~ITF_Symbol() = default;
};

// A shape placed at points, sized in millimetres.
class ITF_PointSymbol : public ITF_Symbol {
 public:
  virtual int SetAngle(const double* degrees) = 0;              // slot 27: counter-clockwise
  virtual int GetAngle(double* out) = 0;                        // slot 28
  virtual int SetOffset(const double* x, const double* y) = 0;  // slot 29: mm, y up
  virtual int GetOffset(double* x, double* y) = 0;              // slot 30
  // What an owning symbol imposes (origin in mm, angle in degrees, scale);
  // never persisted or cloned.
  virtual int SetPlacement(const double* origin, const double* angle,
                           const double* scale) = 0;  // slot 31

 protected:
  ~ITF_PointSymbol() = default;
};

// A style for paths and polylines.
class ITF_LineSymbol : public ITF_Symbol {
 public:
  virtual int SetOffset(const double* mm) = 0;  // slot 27: sideways from the geometry
  virtual int GetOffset(double* out) = 0;       // slot 28
  // What an owning composite imposes; never persisted or cloned.
  virtual int SetPlacement(const double* offset, const double* scale) = 0;  // slot 29

 protected:
  ~ITF_LineSymbol() = default;
};

// A style for areas (and the outlines and dots of other geometries).
class ITF_FillSymbol : public ITF_Symbol {
 protected:
  ~ITF_FillSymbol() = default;
};

// A text written at a geometry's label anchor.
class ITF_TextSymbol : public ITF_Symbol {
 protected:
  ~ITF_TextSymbol() = default;
};

}  // namespace korvath_map
