/*
 * Draws geometries and places labels by converting map coordinates to device points and handing
 * them to GDI with whatever tools the context has selected. Objects go through DrawObject, which
 * asks for the interface of their type, and memory records through DrawRecord, which moves one
 * cursor over the bytes; both end in the same dot, box and oval helpers. Labels take a separate
 * path: MapAnchor picks a map position, LabelAnchor converts it and DrawLabel writes and measures
 * the text there. The public functions test their pointers first, and the helpers rely on that.
 */
#include "display/geometry_drawing.h"

#include <gdi/gdi.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <vector>

#include "core/byte_access.h"
#include "display/dashed_lines.h"
#include "display/device_points.h"
#include "display/device_units.h"
#include "display/display_math.h"
#include "itf_points.h"
#include "itf_polys.h"
#include "itf_shapes.h"

namespace korvath_map {

namespace {

constexpr uint32_t kVertexBytes = 25;  // x, y, z f64 and a flag byte
// The rectangle DrawText is given before the label is measured.
constexpr double kLabelRoom = 300.0;
// Device coordinates beyond this lie far off any surface. The drawing
// layer takes the widths of rectangles and lays out text in 32-bit
// integers, so rectangles are kept within it (the same pixels on any
// surface; an ellipse that large shows as a straight edge either way) and
// text anchored beyond it is not laid out.
constexpr int32_t kFarDevice = (1 << 30) - 1;

// The bounds are exclusive, so a coordinate that NearDevice has clamped to either limit counts as
// off the device.
bool OnDevice(int32_t v) { return v > -kFarDevice && v < kFarDevice; }
// With both edges clamped, the widest rectangle measures 2 * (2^30 - 1) = 2^31 - 2, which still
// fits a signed 32-bit integer.
int32_t NearDevice(int32_t v) { return std::clamp(v, -kFarDevice, kFarDevice); }

// A device coordinate moved by a few pixels; a coordinate saturated far
// outside the view stays saturated instead of wrapping around.
int32_t Moved(int32_t v, double by) { return TruncToDevice(v + by); }

void Dot(ITF_DisplayTrans* trans, HDC dc, const Gis_PointXYZ& point) {
  const POINT d = ToDevice(trans, point);
  Ellipse(dc, Moved(d.x, -1), Moved(d.y, -1), Moved(d.x, 1), Moved(d.y, 1));
}

RECT DeviceRect(ITF_DisplayTrans* trans, const Gis_EnvelopeRect& envelope) {
  RECT r;
  trans->EnvelopeToDeviceRect(&envelope, &r);
  return RECT{NearDevice(r.left), NearDevice(r.top), NearDevice(r.right), NearDevice(r.bottom)};
}

void Oval(ITF_DisplayTrans* trans, HDC dc, const Gis_EnvelopeRect& envelope) {
  const RECT r = DeviceRect(trans, envelope);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

// FillRect leaves out the right and bottom edges, which the outline then covers. LineTo does not
// draw its end point, so the fourth line has to return to the starting corner to close the
// outline.
void Box(ITF_DisplayTrans* trans, HDC dc, const Gis_EnvelopeRect& envelope) {
  const RECT r = DeviceRect(trans, envelope);
  FillRect(dc, &r, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
  MoveToEx(dc, r.left, r.top, nullptr);
  LineTo(dc, r.left, r.bottom);
  LineTo(dc, r.right, r.bottom);
  LineTo(dc, r.right, r.top);
  LineTo(dc, r.left, r.top);
}

int Count(const std::vector<POINT>& points) { return static_cast<int>(points.size()); }

// ---- records in memory

// Reads a record front to back. It has no end to check against: see
// DrawGeometryBytes.
class RecordCursor {
 public:
  explicit RecordCursor(const unsigned char* at) : m_at(at) {}
  uint32_t U32() { return Next<uint32_t>(); }
  // A count; stored as signed, and none when not above 0.
  uint32_t Count() { return static_cast<uint32_t>(std::max(Next<int32_t>(), 0)); }
  // z is read even where only x and y matter, because the cursor must end up behind it. Separate
  // statements fix the order of the reads.
  Gis_PointXYZ Point() {
    Gis_PointXYZ p;
    p.x = Next<double>();
    p.y = Next<double>();
    p.z = Next<double>();
    return p;
  }
  Gis_PointXYZ Vertex() {
    Gis_PointXYZ p = Point();
    m_at += 1;  // the flag, which drawing ignores
    return p;
  }
  double F64() { return Next<double>(); }
  Gis_EnvelopeRect Rect() {
    Gis_EnvelopeRect r;
    r.left = Next<double>();
    r.top = Next<double>();
    r.right = Next<double>();
    r.bottom = Next<double>();
    return r;
  }
  void SkipVertices(uint32_t n) { m_at += size_t{n} * kVertexBytes; }

 private:
  // Every read goes through here and advances by exactly the size of the type, so a field read
  // with the wrong type shifts everything after it.
  template <class T>
  T Next() {
    T v = LoadLE<T>(m_at);
    m_at += sizeof(T);
    return v;
  }

  const unsigned char* m_at;
};

// The vertices of a path or ring body as distinct device points.
void ReadDistinct(RecordCursor& in, ITF_DisplayTrans* trans, std::vector<POINT>& out) {
  // Clearing keeps the vector's capacity, so a record with many parts seldom allocates again.
  out.clear();
  for (uint32_t i = 0, n = in.Count(); i < n; ++i)
    AppendDistinct(out, ToDevice(trans, in.Vertex()));
}

// Vertices at device points (5,5), (5,5) and (9,5) leave two points and one line. A path that
// shrinks to a single device point gives Polyline too few points to draw anything.
void RecordPath(RecordCursor& in, ITF_DisplayTrans* trans, HDC dc, std::vector<POINT>& points) {
  ReadDistinct(in, trans, points);
  Polyline(dc, points.data(), Count(points));
}

void RecordRing(RecordCursor& in, ITF_DisplayTrans* trans, HDC dc, std::vector<POINT>& points) {
  ReadDistinct(in, trans, points);
  // Polygon closes the shape itself, so the repeated start is held back: A, B, C, A is passed as
  // three points. The test for empty keeps the count from becoming -1.
  if (!points.empty()) Polygon(dc, points.data(), Count(points) - 1);
}

// A ring of a polygon of several rings: its first and last vertex always,
// the distinct ones between.
void RecordPolygonRing(RecordCursor& in, ITF_DisplayTrans* trans, HDC dc,
                       std::vector<POINT>& points) {
  const uint32_t n = in.Count();
  if (n < 2) {
    // The cursor must still pass the vertex of a one-vertex ring, or the next ring's count would
    // be read from the middle of it.
    in.SkipVertices(n);
    return;
  }
  points.clear();
  points.push_back(ToDevice(trans, in.Vertex()));
  // With n = 5 the vertices 1 to 3 are filtered here, the first of them against vertex 0 already
  // in the list, and vertex 4 is added unfiltered below. With n = 2 the loop does nothing.
  for (uint32_t i = 1; i + 1 < n; ++i) AppendDistinct(points, ToDevice(trans, in.Vertex()));
  points.push_back(ToDevice(trans, in.Vertex()));
  Polygon(dc, points.data(), Count(points));
}

// Only the record itself starts with a type. The parts of a polyline and the rings of a polygon
// follow as bare bodies, each a count and its vertices, so they are read directly and not by
// calling this function again.
int32_t DrawRecord(RecordCursor& in, ITF_DisplayTrans* trans, HDC dc) {
  // Converted points of the current line or ring, kept between records.
  thread_local std::vector<POINT> points;
  switch (in.U32()) {
    case kGeometryPoint:
      Dot(trans, dc, in.Point());
      return 1;
    case kGeometryMultiPoint:
      for (uint32_t i = 0, n = in.Count(); i < n; ++i) Dot(trans, dc, in.Point());
      return 1;
    case kGeometryPath:
      RecordPath(in, trans, dc, points);
      return 1;
    case kGeometryRing:
      RecordRing(in, trans, dc, points);
      return 1;
    case kGeometryPolyline: {
      const uint32_t parts = in.Count();
      for (uint32_t i = 0; i < parts; ++i) RecordPath(in, trans, dc, points);
      return parts > 0;
    }
    case kGeometryPolygon: {
      const uint32_t rings = in.Count();
      // A single ring goes through RecordRing, which drops the closing point; several rings go
      // through RecordPolygonRing, which passes it on.
      if (rings == 1) RecordRing(in, trans, dc, points);
      if (rings > 1)
        for (uint32_t i = 0; i < rings; ++i) RecordPolygonRing(in, trans, dc, points);
      return rings > 0;
    }
    case kGeometryEnvelope:
      Box(trans, dc, in.Rect());
      return 1;
    case kGeometryCircle: {
      // The centre is read in its own statement because C++ does not fix the order in which
      // arguments are evaluated, and the number after it must be read second.
      const Gis_PointXYZ centre = in.Point();
      Oval(trans, dc, CircleEnvelope(centre, in.F64()));
      return 1;
    }
    case kGeometryEllipse:
      Oval(trans, dc, in.Rect());
      return 1;
    default:
      return 0;
  }
}

// ---- geometry objects

template <class Member, class Holder>
Gis_ObjPtr<Member> MemberAt(Holder* holder, int (Holder::*get)(Member**, uint32_t), uint32_t i) {
  // Starts as null, so a getter that fails without writing leaves nothing to adopt. The getter's
  // result is not looked at; code that uses the member tests the pointer instead.
  Member* raw = nullptr;
  (holder->*get)(&raw, i);
  Gis_ObjPtr<Member> member;
  member.Adopt(raw);
  return member;
}

// The type number alone does not prove that the object answers the interface, so code here that
// dereferences the result tests it first.
template <class Itf>
Gis_ObjPtr<Itf> As(ITF_Geometry* geometry, const wchar_t* name) {
  Gis_ObjPtr<Itf> typed;
  typed.QueryFrom(geometry, name);
  return typed;
}

int32_t ObjectRing(ITF_Ring* ring, ITF_DisplayTrans* trans, HDC dc) {
  if (!ring || ring->GetPointCount() < 3) return 0;
  std::vector<POINT> points;
  MemberToDevice(ring, trans, false, points);
  Polygon(dc, points.data(), Count(points));
  return 1;
}

int32_t ObjectPolygon(ITF_Polygon* area, ITF_DisplayTrans* trans, HDC dc) {
  const uint32_t rings = area->GetRingCount();
  if (rings == 0) return 0;
  if (rings == 1) {
    // The ring's answer is dropped: a lone ring of two vertices draws nothing, yet the polygon
    // answers 1.
    ObjectRing(MemberAt(area, &ITF_Polygon::GetRing, 0).get(), trans, dc);
    return 1;
  }
  std::vector<POINT> points;
  for (uint32_t i = 0; i < rings; ++i) {
    Gis_ObjPtr<ITF_Ring> ring = MemberAt(area, &ITF_Polygon::GetRing, i);
    // A ring that cannot be fetched is passed over and the remaining ones are still drawn.
    if (!ring) continue;
    points.clear();
    MemberToDevice(ring.get(), trans, false, points);
    Polygon(dc, points.data(), Count(points));
    Polyline(dc, points.data(), Count(points));
  }
  return 1;
}

// The transformation comes as an owning pointer because DrawPath takes it that way; the other
// helpers use the plain pointer t.
int32_t DrawObject(ITF_Geometry* g, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc) {
  ITF_DisplayTrans* t = trans.get();
  switch (g->GetGeometryType()) {
    case kGeometryPoint: {
      auto point = As<ITF_Point>(g, L"ITF_Point");
      if (!point) return 0;
      Gis_PointXYZ p;
      point->GetCoords(&p);
      Dot(t, dc, p);
      return 1;
    }
    case kGeometryMultiPoint: {
      auto points = As<ITF_MultiPoint>(g, L"ITF_MultiPoint");
      if (!points) return 0;
      Gis_PointXYZ p;
      // No count is asked for: the loop ends at the first index GetPoint refuses, so an empty
      // multipoint draws nothing and still answers 1.
      for (uint32_t i = 0; points->GetPoint(&p, i); ++i) Dot(t, dc, p);
      return 1;
    }
    case kGeometryPath:
      return DrawPath(As<ITF_Path>(g, L"ITF_Path"), trans, dc, {}, nullptr);
    case kGeometryRing:
      return ObjectRing(As<ITF_Ring>(g, L"ITF_Ring").get(), t, dc);
    case kGeometryPolyline: {
      auto line = As<ITF_Polyline>(g, L"ITF_Polyline");
      if (!line) return 0;
      for (uint32_t i = 0; i < line->GetPartCount(); ++i)
        DrawPath(MemberAt(line.get(), &ITF_Polyline::GetPart, i), trans, dc, {}, nullptr);
      return 1;
    }
    case kGeometryPolygon: {
      auto area = As<ITF_Polygon>(g, L"ITF_Polygon");
      return area ? ObjectPolygon(area.get(), t, dc) : 0;
    }
    case kGeometryEnvelope: {
      auto shape = As<ITF_Envelope>(g, L"ITF_Envelope");
      if (!shape) return 0;
      Gis_EnvelopeRect r;
      // Top takes the largest y and bottom the smallest, since y grows upwards on the map;
      // EnvelopeToDeviceRect expects the fields in that sense.
      shape->GetMinX(&r.left);
      shape->GetMaxY(&r.top);
      shape->GetMaxX(&r.right);
      shape->GetMinY(&r.bottom);
      Box(t, dc, r);
      return 1;
    }
    case kGeometryCircle:
    case kGeometryEllipse: {
      Gis_EnvelopeRect r;
      // Both shapes are drawn from their envelope alone, so neither needs an interface of its own
      // here.
      if (!g->GetEnvelope(&r)) return 0;
      Oval(t, dc, r);
      return 1;
    }
    default:
      return 0;
  }
}

// ---- label anchors, in map coordinates

bool EnvelopeCentre(ITF_Geometry* g, Gis_PointXYZ& at) {
  Gis_EnvelopeRect e;
  if (!g || !g->GetEnvelope(&e)) return false;
  at = Gis_PointXYZ{(e.left + e.right) * 0.5, (e.top + e.bottom) * 0.5, 0.0};
  return true;
}

bool PathAnchor(ITF_Path* path, Gis_PointXYZ& at) {
  if (!path) return false;
  const uint32_t n = path->GetPointCount();
  // Five vertices give m = 2 and the middle of vertices 2 and 3; two give m = 0 and the middle of
  // the only segment. If either vertex is refused, there is no anchor.
  const uint32_t m = n > 2 ? n / 2 : 0;
  Gis_PointXYZ a, b;
  if (!path->GetPointCoords(m, &a) || !path->GetPointCoords(m + 1, &b)) return false;
  at = Gis_PointXYZ{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, 0.0};
  return true;
}

double PathLength(ITF_Path* path) {
  double length = 0.0;
  if (path) path->GetLength(&length);
  return length;
}

// This is the area of the bounding rectangle, not of the ring. The answer -1 for a missing ring or
// envelope ranks below every real area, even the 0 of a flat ring.
double EnvelopeArea(ITF_Ring* ring) {
  Gis_EnvelopeRect e;
  if (!ring || !ring->GetEnvelope(&e)) return -1.0;
  return std::fabs((e.right - e.left) * (e.top - e.bottom));
}

// The first member with the largest measure.
template <class Member, class Holder, class Measure>
Gis_ObjPtr<Member> Largest(Holder* holder, int (Holder::*get)(Member**, uint32_t), uint32_t n,
                           Measure measure) {
  Gis_ObjPtr<Member> best;
  double bestMeasure = 0.0;
  for (uint32_t i = 0; i < n; ++i) {
    Gis_ObjPtr<Member> member = MemberAt(holder, get, i);
    const double m = measure(member.get());
    // The first member is taken whatever its measure, so a negative one can start the search. The
    // strict comparison keeps the earlier of equals: measures 4, 9, 9 choose index 1. With n = 0
    // the result stays null, which the anchor functions turn into false.
    if (i == 0 || m > bestMeasure) {
      best = member;
      bestMeasure = m;
    }
  }
  return best;
}

bool MapAnchor(ITF_Geometry* g, Gis_PointXYZ& at) {
  switch (g->GetGeometryType()) {
    case kGeometryPoint: {
      auto point = As<ITF_Point>(g, L"ITF_Point");
      if (point) point->GetCoords(&at);
      return bool(point);
    }
    case kGeometryMultiPoint: {
      auto points = As<ITF_MultiPoint>(g, L"ITF_MultiPoint");
      return points && points->GetPoint(&at, 0);
    }
    case kGeometryPath:
      return PathAnchor(As<ITF_Path>(g, L"ITF_Path").get(), at);
    case kGeometryRing:
      return EnvelopeCentre(g, at);
    case kGeometryPolyline: {
      auto line = As<ITF_Polyline>(g, L"ITF_Polyline");
      if (!line) return false;
      auto part = Largest(line.get(), &ITF_Polyline::GetPart, line->GetPartCount(), PathLength);
      return PathAnchor(part.get(), at);
    }
    case kGeometryPolygon: {
      auto area = As<ITF_Polygon>(g, L"ITF_Polygon");
      if (!area) return false;
      auto ring = Largest(area.get(), &ITF_Polygon::GetRing, area->GetRingCount(), EnvelopeArea);
      return EnvelopeCentre(ring.get(), at);
    }
    case kGeometryEnvelope: {
      auto shape = As<ITF_Envelope>(g, L"ITF_Envelope");
      if (!shape) return false;
      // Only x and y are set; z keeps the 0 that LabelAnchor started with.
      shape->GetMinX(&at.x);
      shape->GetMinY(&at.y);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

int32_t DrawGeometry(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_DisplayTrans> trans,
                     HDC dc) {
  if (!geometry || !trans || !dc) return 0;
  return DrawObject(geometry.get(), trans, dc);
}

int32_t DrawGeometryBytes(const unsigned char* record, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc) {
  if (!record || !trans || !dc) return 0;
  RecordCursor in(record);
  return DrawRecord(in, trans.get(), dc);
}

void DrawPointDot(const Gis_PointXYZ& point, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc) {
  if (trans && dc) Dot(trans.get(), dc, point);
}

void DrawEnvelopeRect(const Gis_EnvelopeRect& envelope, Gis_ObjPtr<ITF_DisplayTrans> trans,
                      HDC dc) {
  if (trans && dc) Box(trans.get(), dc, envelope);
}

void DrawEllipseRect(const Gis_EnvelopeRect& envelope, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc) {
  if (trans && dc) Oval(trans.get(), dc, envelope);
}

int32_t LabelAnchor(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_DisplayTrans> trans,
                    int32_t* x, int32_t* y) {
  Gis_PointXYZ at{0.0, 0.0, 0.0};
  // MapAnchor runs last, after the pointers it and the conversion depend on have been tested. The
  // caller's x and y are written only once it has succeeded.
  if (!geometry || !trans || !x || !y || !MapAnchor(geometry.get(), at)) return 0;
  const POINT d = ToDevice(trans.get(), at);
  *x = d.x;
  *y = d.y;
  return 1;
}

int32_t DrawLabel(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text,
                  Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc, RECT* box) {
  int32_t x = 0, y = 0;
  if (!text || !dc || !LabelAnchor(geometry, trans, &x, &y)) return 0;
  // DrawTextW and the measuring call take the length as an int, so a longer text is cut to INT_MAX
  // instead of turning negative.
  const int length = static_cast<int>(std::min<size_t>(std::wcslen(text), INT_MAX));
  RECT room{x, y, Moved(x, kLabelRoom), Moved(y, kLabelRoom)};
  // DT_NOCLIP lets the text run past the 300-pixel room, which mainly fixes the upper left corner.
  // Text anchored too far out is skipped here but still measured, and the answer is 1.
  if (OnDevice(x) && OnDevice(y)) DrawTextW(dc, text, length, &room, DT_NOCLIP);
  SIZE size{0, 0};
  GetTextExtentExPointW(dc, text, length, 0, nullptr, nullptr, &size);
  // Text measuring 60 by 14 at (100, 40) gives the box (100, 40, 160, 54). Moved keeps the far
  // edges from wrapping around when the anchor is saturated.
  if (box) *box = RECT{x, y, Moved(x, size.cx), Moved(y, size.cy)};
  return 1;
}

}  // namespace korvath_map
