#pragma once
// What the three point shapes (circle, rectangle, polygon) share: the
// point style, the placement an owning symbol imposes, the drawing of
// point and multipoint geometries, and the point part of the record.
//
// The point part of the record is described in gis_point_symbol.cpp.
//
// A shape class derives from Gis_PointSymbolOf<Derived, Itf, Shape> and
// supplies kClassName, kNames and
//   void DrawAt(const PointPass& pass, int32_t x, int32_t y);
// which draws the shape with its reference point at device pixel (x, y)
// with the tools the pass has selected. Shape holds the shape's own state
// and reads and writes its part of the record:
//   void Write(ITF_StreamX*) const;   bool Read(ITF_StreamX*);  (whole or false)

#include "display/draw_tools.h"
#include "display/gis_symbol.h"
#include "display/kept_tools.h"
#include "geometry/geometry_stream.h"
#include "geometry/plane_geometry.h"
#include "itf_points.h"

namespace korvath_map {

// The persisted look of a point symbol besides colour and flag.
struct PointStyle {
  double size = 1.0;          // mm
  double angle = 0.0;         // degrees, counter-clockwise
  PlanePoint offset{0, 0};    // mm, y up
  double outlineWidth = 0.5;  // mm
  uint8_t filled = 1;         // 1: the interior is painted in the colour
};

// What an owning symbol imposes: the composite point symbol its offset,
// angle and scale, the point-line symbol its scale.
struct PointPlacement {
  PlanePoint origin{0, 0};  // mm
  double angle = 0.0;       // degrees
  double scale = 1.0;
};

// A shape point (mm, y up) as the shapes place it around their point:
// turned by the style's angle, moved by its offset, times `scale`, turned
// by the placement angle and moved to the placement origin.
PlanePoint TurnAndMove(PlanePoint p, const PointStyle& style, const PointPlacement& placement,
                       double scale);

void WritePointStyle(ITF_StreamX* stream, COLORREF colour, uint8_t flag, const PointStyle& style);
// False when the remaining bytes do not hold the point part whole.
bool ReadPointStyle(ITF_StreamX* stream, COLORREF& colour, uint8_t& flag, PointStyle& style);

// Pen width in pixels: the whole part of the placement scale times the
// outline in whole pixels, at least 1 (so a placement scale below 1 gives
// a one-pixel pen).
int32_t PointPenWidth(const RenderContext& rc, double placementScale, double outlineMm);

// One draw call of a point symbol.
struct PointPass {
  HDC dc;
  RenderContext rc;
  // The device pixel of shape point `mm` (y up) for a shape at (x, y).
  POINT Place(int32_t x, int32_t y, const PlanePoint& mm) const;
};

// A shape without state of its own beyond the point style.
struct NoShape {
  void Write(ITF_StreamX*) const {}
  bool Read(ITF_StreamX*) { return true; }
};

template <class Derived, class Itf, class Shape>
class Gis_PointSymbolOf : public Gis_Symbol<Derived, Itf> {
  using Base = Gis_Symbol<Derived, Itf>;

 public:
  static constexpr int32_t kKind = kSymbolPoint;
  static constexpr COLORREF kDefaultColour = 0xFA3200;

  struct Body {
    COLORREF colour = 0;
    uint8_t flag = 0;
    PointStyle style;
    Shape shape;
  };

  // Bound, the symbol makes its outline pen and solid brush for the draws
  // to come.
  int Prepare(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) override {
    if (!Base::Prepare(dc, trans, rop2)) return 0;
    OutlinePen(this->ReadContext());
    m_tools.SolidBrush(this->m_colour);
    return 1;
  }

  int Draw(Gis_ObjPtr<ITF_Geometry> geometry) override {
    if (!this->Bound() || !geometry) return 0;
    return DrawGeometry(geometry.get());
  }

  // Types other than points are read and skipped; the answer is the bytes
  // read either way.
  uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) override {
    if (!this->Bound() || !stream) return 0;
    Gis_ObjPtr<ITF_Geometry> geometry;
    uint32_t read = GeometryFromStream(stream, geometry);
    if (geometry) DrawGeometry(geometry.get());
    return read;
  }

  // A point or multipoint record built in memory: u32 type, then the
  // body; a multipoint count of 0 or below (as i32) draws nothing.
  int DrawRecord(const uint8_t* record) override {
    if (!this->Bound() || !record) return 0;
    const uint32_t type = LoadLE<uint32_t>(record);
    const uint8_t* points = record + 4;
    int32_t count = 1;
    if (type == kGeometryMultiPoint) {
      count = LoadLE<int32_t>(record + 4);
      points += 4;
    } else if (type != kGeometryPoint) {
      return 0;
    }
    Paint([&](auto drawAt) {
      for (int32_t i = 0; i < count; ++i, points += 24)
        drawAt(LoadLE<double>(points), LoadLE<double>(points + 8));
    });
    return 1;
  }

  int SetAngle(const double* degrees) override { return Store(degrees, m_style.angle); }
  int GetAngle(double* out) override { return Fetch(m_style.angle, out); }
  int SetOffset(const double* x, const double* y) override {
    if (!x || !y) return 0;
    m_style.offset = {*x, *y};
    return 1;
  }
  int GetOffset(double* x, double* y) override {
    if (!x || !y) return 0;
    *x = m_style.offset.x;
    *y = m_style.offset.y;
    return 1;
  }
  int SetPlacement(const double* origin, const double* angle, const double* scale) override {
    if (!origin || !angle || !scale) return 0;
    m_placement = {{origin[0], origin[1]}, *angle, *scale};
    return 1;
  }
  int SetOutlineWidth(const double* mm) override { return Store(mm, m_style.outlineWidth); }
  int GetOutlineWidth(double* out) override { return Fetch(m_style.outlineWidth, out); }
  void SetFilled(uint8_t filled) override { m_style.filled = filled; }
  void GetFilled(uint8_t* out) override {
    if (out) *out = m_style.filled;
  }

  void SaveBody(ITF_StreamX* stream, Gis_PersistContext*) {
    WritePointStyle(stream, this->m_colour, this->m_flag, m_style);
    m_shape.Write(stream);
  }
  bool ReadBody(ITF_StreamX* stream, Gis_PersistContext*, Body& body) {
    return ReadPointStyle(stream, body.colour, body.flag, body.style) && body.shape.Read(stream);
  }
  void CommitBody(Body&& body) {
    this->m_colour = body.colour;
    this->m_flag = body.flag;
    m_style = body.style;
    m_shape = std::move(body.shape);
  }
  void CopyBodyTo(Derived& copy) const {
    copy.m_style = m_style;
    copy.m_shape = m_shape;
  }

 protected:
  Gis_PointSymbolOf(int32_t id, uint8_t filled) : Base(id, L"undefined", kDefaultColour) {
    m_style.filled = filled;
  }
  ~Gis_PointSymbolOf() = default;

  using Base::Fetch;
  using Base::Store;

  PointStyle m_style;
  PointPlacement m_placement;
  Shape m_shape;
  KeptTools m_tools;  // the outline pen and the solid brush

 private:
  int DrawGeometry(ITF_Geometry* geometry) {
    Gis_ObjPtr<ITF_Point> point;
    Gis_ObjPtr<ITF_MultiPoint> multi;
    if (point.QueryFrom(geometry, L"Gis_Point")) {
      Gis_PointXYZ p;
      point->GetCoords(&p);
      Paint([&](auto drawAt) { drawAt(p.x, p.y); });
      return 1;
    }
    if (multi.QueryFrom(geometry, L"Gis_MultiPoint")) {
      Paint([&](auto drawAt) {
        Gis_PointXYZ p;
        for (uint32_t i = 0; multi->GetPoint(&p, i); ++i) drawAt(p.x, p.y);
      });
      return 1;
    }
    return 0;
  }

  HPEN OutlinePen(const RenderContext& rc) {
    return m_tools.SolidPen(PointPenWidth(rc, m_placement.scale, m_style.outlineWidth),
                            this->m_colour);
  }

  // Makes the tools once for the call and hands `points` a function that
  // draws the shape at a map point.
  template <class Points>
  void Paint(Points points) {
    ITF_DisplayTrans* trans = this->m_trans.get();
    const PointPass pass{this->m_dc, this->ReadContext()};
    DrawTools tools(pass.dc);
    tools.KeptPen(OutlinePen(pass.rc));
    if (m_style.filled)
      tools.KeptBrush(m_tools.SolidBrush(this->m_colour));
    else
      tools.HollowBrush();
    tools.Rop2(this->m_head.rop2);
    points([&](double x, double y) {
      static_cast<Derived*>(this)->DrawAt(pass, trans->MapXToDeviceX(&x, nullptr),
                                          trans->MapYToDeviceY(&y, nullptr));
    });
  }
};

}  // namespace korvath_map
