#include "display/thinned_geometry_reader.h"

#include <limits>

#include "core/stream_io.h"
#include "geometry/envelope_clip.h"
#include "geometry/geometry_factory.h"
#include "geometry/gis_path.h"
#include "geometry/gis_ring.h"

namespace korvath_map {

namespace {

constexpr uint32_t kTypeBytes = 4;
constexpr uint32_t kCountBytes = 4;
constexpr uint32_t kVertexBytes = 25;    // x, y, z f64 and a flag byte
constexpr uint32_t kFlagOffset = 24;     // of the flag within a vertex
constexpr double kThinningPixels = 0.9;  // what a drawn line may move by

uint8_t FlagAt(ITF_StreamX* stream, uint32_t vertexStart, uint32_t index) {
  uint8_t flag = 0;
  stream->Seek(vertexStart + index * kVertexBytes + kFlagOffset, kSeekBegin);
  ReadU8(stream, flag);
  return flag;
}

// One path or ring body into `member` (emptied first), thinned to the
// view. 0 with the stream put back when the body is cut short.
template <class Member>
uint32_t ReadThinnedVertices(ITF_StreamX* stream, Member* member, ITF_DisplayTrans* trans) {
  member->Clear();
  StreamSpan span(stream);
  uint32_t n = 0;
  if (!ReadU32(stream, n)) return span.Refuse();
  if (n == 0) return span.Moved();
  if (uint64_t{n} * kVertexBytes > Remaining(stream)) return span.Refuse();

  // The filter drops every flag; the ends keep theirs.
  uint32_t vertexStart = stream->GetPosition();
  uint8_t firstFlag = FlagAt(stream, vertexStart, 0);
  uint8_t lastFlag = FlagAt(stream, vertexStart, n - 1);
  stream->Seek(vertexStart, kSeekBegin);

  ClipPointList kept;
  ReadPathPointsFiltered(stream, n, ThinningTolerance(trans), kept);
  for (size_t i = 0; i < kept.size(); ++i) {
    uint8_t flag = i == 0 ? firstFlag : i + 1 == kept.size() ? lastFlag : 0;
    member->AddPoint(&kept[i], flag);
  }
  return span.Moved();
}

// A polyline or polygon body: the member count, then a thinned member of
// class MemberClass per body, added in order.
template <class Member, class MemberClass, class Holder>
uint32_t ReadThinnedMembers(ITF_StreamX* stream, Holder* holder, int (Holder::*add)(Member*),
                            ITF_DisplayTrans* trans) {
  holder->Clear();
  StreamSpan span(stream);
  uint32_t count = 0;
  // Every member body holds at least its count.
  if (!ReadU32(stream, count) || uint64_t{count} * kCountBytes > Remaining(stream))
    return span.Refuse();
  for (uint32_t i = 0; i < count; ++i) {
    Gis_ObjPtr<Member> member(new (std::nothrow) MemberClass());
    if (!member || ReadThinnedVertices(stream, member.get(), trans) == 0) return span.Refuse();
    (holder->*add)(member.get());
  }
  return span.Moved();
}

// The body of a path, ring, polyline or polygon, read through the
// interface the object answers for its type.
uint32_t ReadThinnedBody(ITF_StreamX* stream, ITF_Geometry* made, ITF_DisplayTrans* trans) {
  Gis_ObjPtr<ITF_Path> path;
  Gis_ObjPtr<ITF_Ring> ring;
  Gis_ObjPtr<ITF_Polyline> polyline;
  Gis_ObjPtr<ITF_Polygon> polygon;
  if (path.QueryFrom(made, L"ITF_Path")) return ReadThinnedVertices(stream, path.get(), trans);
  if (ring.QueryFrom(made, L"ITF_Ring")) return ReadThinnedVertices(stream, ring.get(), trans);
  if (polyline.QueryFrom(made, L"ITF_Polyline"))
    return ReadThinnedMembers<ITF_Path, Gis_Path>(stream, polyline.get(), &ITF_Polyline::AddPart,
                                                  trans);
  if (polygon.QueryFrom(made, L"ITF_Polygon"))
    return ReadThinnedMembers<ITF_Ring, Gis_Ring>(stream, polygon.get(), &ITF_Polygon::AddRing,
                                                  trans);
  return 0;
}

bool IsThinned(uint32_t type) {
  return type == kGeometryPath || type == kGeometryRing || type == kGeometryPolyline ||
         type == kGeometryPolygon;
}

}  // namespace

double ThinningTolerance(ITF_DisplayTrans* trans) {
  Gis_EnvelopeRect visible{};
  RECT frame{};
  trans->GetVisibleExtent(&visible);
  trans->GetDeviceFrame(&frame);
  return ThinningTolerance(visible, frame);
}

double ThinningTolerance(const Gis_EnvelopeRect& visible, const RECT& frame) {
  if (frame.right == frame.left) return std::numeric_limits<double>::infinity();
  return kThinningPixels * (visible.right - visible.left) /
         (static_cast<double>(frame.right) - frame.left);
}

uint32_t GeometryFromStreamThinned(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Geometry>& out,
                                   Gis_ObjPtr<ITF_DisplayTrans> trans) {
  if (!stream || !trans) return 0;
  StreamSpan span(stream.get());
  uint32_t type = 0;
  if (!ReadU32(stream.get(), type)) return span.Refuse();
  if (!IsThinned(type)) {
    span.Rewind();
    return GeometryFromStream(stream, out);
  }
  // The geometry object is the one the record reader makes; only the
  // reading of its vertices differs.
  Gis_ObjPtr<ITF_Geometry> made(NewGeometry(static_cast<int32_t>(type)));
  if (!made) return span.Refuse();
  uint32_t body = ReadThinnedBody(stream.get(), made.get(), trans.get());
  if (body == 0) return span.Refuse();
  out = made.get();
  return kTypeBytes + body;
}

}  // namespace korvath_map
