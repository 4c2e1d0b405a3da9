#include "display/stream_drawing.h"

#include <gdi/gdi.h>

#include <vector>

#include "core/stream_io.h"
#include "display/device_points.h"
#include "display/display_math.h"
#include "display/geometry_drawing.h"
#include "display/thinned_geometry_reader.h"
#include "geometry/envelope_clip.h"
#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"

namespace korvath_map {

namespace {

constexpr uint32_t kCountBytes = 4;
constexpr uint32_t kPointBytes = 24;   // x, y, z f64
constexpr uint32_t kVertexBytes = 25;  // a point and a flag byte
constexpr uint32_t kRectBytes = 32;    // four f64; a circle's centre and radius too

// What every line and ring of one record is read, clipped and converted
// with, asked of the transformation once per record.
struct View {
  Gis_EnvelopeRect visible{};  // what the device shows
  double tolerance = 0;        // map units a thinned line may move by
  DeviceMapping device;        // map to device

  explicit View(ITF_DisplayTrans* trans) : device(MappingOf(trans)) {
    RECT frame{};
    trans->GetVisibleExtent(&visible);
    trans->GetDeviceFrame(&frame);
    tolerance = ThinningTolerance(visible, frame);
  }
};

// The working lists of the line or ring being drawn, kept by the thread
// between records so that a run of records does not allocate.
struct Scratch {
  ClipPointList read;
  ClipPointList clipped;
  ClipRunList runs;
  std::vector<POINT> device;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// ---- checking a record before anything of it is drawn

// Passes over a count and that many elements of `width` bytes; false when
// the stream holds fewer.
bool PassList(ITF_StreamX* stream, uint32_t width) {
  uint32_t n = 0;
  if (!ReadU32(stream, n) || uint64_t{n} * width > Remaining(stream)) return false;
  stream->Seek(stream->GetPosition() + n * width, kSeekBegin);
  return true;
}

bool PassBody(ITF_StreamX* stream, uint32_t type) {
  switch (type) {
    case kGeometryPoint:
      return Remaining(stream) >= kPointBytes;
    case kGeometryMultiPoint:
      return PassList(stream, kPointBytes);
    case kGeometryPath:
    case kGeometryRing:
      return PassList(stream, kVertexBytes);
    case kGeometryPolyline:
    case kGeometryPolygon: {
      // Every member holds at least its count, which bounds the loop.
      uint32_t members = 0;
      if (!ReadU32(stream, members) || uint64_t{members} * kCountBytes > Remaining(stream))
        return false;
      for (uint32_t i = 0; i < members; ++i)
        if (!PassList(stream, kVertexBytes)) return false;
      return true;
    }
    case kGeometryEnvelope:
    case kGeometryCircle:
    case kGeometryEllipse:
      return Remaining(stream) >= kRectBytes;
    default:
      return true;  // nothing of it is read
  }
}

// Whether the body of `type` at the stream position is whole; the stream
// stays where it is.
bool BodyIsWhole(ITF_StreamX* stream, uint32_t type) {
  const uint32_t at = stream->GetPosition();
  const bool whole = PassBody(stream, type);
  stream->Seek(at, kSeekBegin);
  return whole;
}

// ---- drawing

Gis_EnvelopeRect EnvelopeOf(const ClipPointList& points) {
  Gis_EnvelopeRect e{points[0].x, points[0].y, points[0].x, points[0].y};
  for (size_t i = 1; i < points.size(); ++i) EnvelopeExpandToPoint(&e, points[i]);
  return e;
}

const std::vector<POINT>& ToDeviceList(const ClipPointList& points, const DeviceMapping& mapping,
                                       std::vector<POINT>& device) {
  device.clear();
  for (const Gis_PointXYZ& p : points) device.push_back(ToDevice(mapping, p));
  return device;
}

int Count(const std::vector<POINT>& points) { return static_cast<int>(points.size()); }

void DrawLine(const ClipPointList& points, const View& view, HDC dc, Scratch& s) {
  if (points.size() < 2) return;
  const Gis_EnvelopeRect e = EnvelopeOf(points);
  if (EnvelopeContains(&view.visible, &e)) {
    ToDeviceList(points, view.device, s.device);
    Polyline(dc, s.device.data(), Count(s.device));
    return;
  }
  s.runs.clear();
  ClipPolylineToEnvelope(points, s.runs, &view.visible);
  for (const ClipPointList& run : s.runs) {
    ToDeviceList(run, view.device, s.device);
    Polyline(dc, s.device.data(), Count(s.device));
  }
}

void DrawArea(const ClipPointList& points, const View& view, HDC dc, Scratch& s) {
  if (points.empty()) return;
  const Gis_EnvelopeRect e = EnvelopeOf(points);
  const ClipPointList* shown = &points;
  if (!EnvelopeContains(&view.visible, &e)) {
    s.clipped.clear();
    ClipPolygonToEnvelope(points, s.clipped, &view.visible);
    shown = &s.clipped;
  }
  if (shown->size() < 3) return;
  ToDeviceList(*shown, view.device, s.device);
  Polygon(dc, s.device.data(), Count(s.device));
}

enum class Shape { kLine, kArea };

// Reads n vertices, thinned, and draws them; the bytes read, or 0 with
// the stream unmoved when it holds fewer.
uint32_t ReadAndDraw(ITF_StreamX* stream, uint32_t n, Shape shape, const View& view, HDC dc) {
  if (n == 0 || uint64_t{n} * kVertexBytes > Remaining(stream)) return 0;
  Scratch& s = ThreadScratch();
  s.read.clear();
  const uint32_t read = ReadPathPointsFiltered(stream, n, view.tolerance, s.read);
  if (shape == Shape::kLine)
    DrawLine(s.read, view, dc, s);
  else
    DrawArea(s.read, view, dc, s);
  return read;
}

// A path or ring body: the count, then the vertices.
void DrawMember(ITF_StreamX* stream, Shape shape, const View& view, HDC dc) {
  uint32_t n = 0;
  ReadU32(stream, n);
  ReadAndDraw(stream, n, shape, view, dc);
}

void DrawMembers(ITF_StreamX* stream, Shape shape, ITF_DisplayTrans* trans, HDC dc) {
  const View view(trans);
  uint32_t members = 0;
  ReadU32(stream, members);
  for (uint32_t i = 0; i < members; ++i) DrawMember(stream, shape, view, dc);
}

Gis_PointXYZ ReadPoint(ITF_StreamX* stream) {
  Gis_PointXYZ p{0.0, 0.0, 0.0};
  LoadDoublesBody(stream, {&p.x, &p.y, &p.z});
  return p;
}

Gis_EnvelopeRect ReadRect(ITF_StreamX* stream) {
  Gis_EnvelopeRect r{0.0, 0.0, 0.0, 0.0};
  LoadDoublesBody(stream, {&r.left, &r.top, &r.right, &r.bottom});
  return r;
}

// The body of a record already found whole.
void DrawBody(ITF_StreamX* stream, uint32_t type, ITF_DisplayTrans* trans, HDC dc) {
  switch (type) {
    case kGeometryPoint:
      DrawPointDot(ReadPoint(stream), trans, dc);
      break;
    case kGeometryMultiPoint: {
      uint32_t n = 0;
      ReadU32(stream, n);
      for (uint32_t i = 0; i < n; ++i) DrawPointDot(ReadPoint(stream), trans, dc);
      break;
    }
    case kGeometryPath:
      DrawMember(stream, Shape::kLine, View(trans), dc);
      break;
    case kGeometryRing:
      DrawMember(stream, Shape::kArea, View(trans), dc);
      break;
    case kGeometryPolyline:
      DrawMembers(stream, Shape::kLine, trans, dc);
      break;
    case kGeometryPolygon:
      DrawMembers(stream, Shape::kArea, trans, dc);
      break;
    case kGeometryEnvelope:
      DrawEnvelopeRect(ReadRect(stream), trans, dc);
      break;
    case kGeometryCircle: {
      const Gis_PointXYZ c = ReadPoint(stream);
      double r = 0.0;
      ReadF64(stream, r);
      DrawEllipseRect(CircleEnvelope(c, r), trans, dc);
      break;
    }
    case kGeometryEllipse:
      DrawEllipseRect(ReadRect(stream), trans, dc);
      break;
    default:
      break;
  }
}

}  // namespace

uint32_t DrawGeometryStream(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_DisplayTrans> trans,
                            HDC dc) {
  if (!stream || !trans || !dc) return 0;
  ITF_StreamX* s = stream.get();
  const StreamSpan span(s);
  uint32_t type = 0;
  if (!ReadU32(s, type) || !BodyIsWhole(s, type)) return span.Refuse();
  DrawBody(s, type, trans.get(), dc);
  return span.Moved();
}

uint32_t DrawClippedPath(ITF_StreamX* stream, uint32_t n, ITF_DisplayTrans* trans, HDC dc) {
  if (!stream || !trans || !dc) return 0;
  return ReadAndDraw(stream, n, Shape::kLine, View(trans), dc);
}

uint32_t DrawClippedRing(ITF_StreamX* stream, uint32_t n, ITF_DisplayTrans* trans, HDC dc) {
  if (!stream || !trans || !dc) return 0;
  return ReadAndDraw(stream, n, Shape::kArea, View(trans), dc);
}

}  // namespace korvath_map
