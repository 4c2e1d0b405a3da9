// WKB as the engine writes and reads it: OGC Simple Features well-known
// binary, two-dimensional on the way out. Every geometry, also every
// member of a multi-geometry, starts with its own header:
//
//   byte order  u8   1 little endian, 0 big endian; the numbers of this
//                    geometry (not of its members) use that order
//   type        u32  WKB type code
//
// Written (always little endian):
//
//   engine      WKB                  after the header                   size
//   point       Point (1)            x, y f64                           21
//   path        LineString (2)       n u32, n x (x, y)                  9 + 16 n
//   ring        Polygon (3)          1 u32, n u32, n x (x, y)           13 + 16 n
//   polyline    MultiLineString (5)  parts u32, a LineString per part   9 + members
//   polygon     MultiPolygon (6)     rings u32, a one-ring Polygon      9 + members
//                                    per ring
//   others      nothing                                                 0
//
// A polygon's rings are not sorted into shells and holes: each ring
// becomes a Polygon of its own, so a ring meant as a hole arrives as a
// filled polygon. The main program sends single-ring polygons and the
// data server reads this form, so it stays. Z values and vertex flags are
// not written; a ring is written as stored (closed when it repeats its
// first vertex).
//
// Read: LineString and MultiLineString become a polyline, Polygon and
// MultiPolygon a polygon (of a Polygon only the exterior ring is kept),
// MultiPoint an empty multipoint (its points are not read). The byte-order
// byte counts by its bit 0 when it has no bits other than 0x01, 0x10 and
// 0x20 (so '0' and '1' serve); any other value is refused. The low byte
// of the type word is the type; its bit 31 or bit 15 marks points of
// three doubles (x, y, z), whose z is kept. Read vertices carry flag 0.
// Every count is checked against the bytes that remain before anything
// is read on it; WKB that does not hold together is refused as a whole.

#include "geometry/geometry_wkb.h"

#include <vector>

#include "core/byte_access.h"
#include "core/stream_io.h"
#include "geometry/geometry_type.h"
#include "geometry/gis_multipoint.h"
#include "geometry/gis_point.h"
#include "geometry/gis_polygon.h"
#include "geometry/gis_polyline.h"
#include "itf_points.h"

namespace korvath_map {

namespace {

constexpr uint8_t kLittleEndian = 1;
constexpr uint32_t kWkbPoint = 1;
constexpr uint32_t kWkbLineString = 2;
constexpr uint32_t kWkbPolygon = 3;
constexpr uint32_t kWkbMultiLineString = 5;
constexpr uint32_t kWkbMultiPolygon = 6;
constexpr uint32_t kHeaderBytes = 5;
constexpr uint32_t kCountBytes = 4;
constexpr uint32_t kXYBytes = 16;
// The z marks of the type word: extended WKB's bit 31, and bit 15.
constexpr uint32_t kZMarks = 0x80000000u | 0x8000u;
// The byte-order bits that may accompany bit 0 ('0' is 0x30, '1' is 0x31).
constexpr uint8_t kOrderCharacterBits = 0x10 | 0x20;

// --- writing ---

void Header(ByteWriter& out, uint32_t type) {
  out.U8(kLittleEndian);
  out.U32(type);
}

template <class Vertices>
void PutXY(ByteWriter& out, Vertices* vertices) {
  uint32_t count = vertices->GetPointCount();
  out.U32(count);
  Gis_PointXYZ p;
  for (uint32_t i = 0; i < count && vertices->GetPointCoords(i, &p); ++i) {
    out.F64(p.x);
    out.F64(p.y);
  }
}

void PutLineString(ByteWriter& out, ITF_Path* path) {
  Header(out, kWkbLineString);
  PutXY(out, path);
}

void PutPolygon(ByteWriter& out, ITF_Ring* ring) {
  Header(out, kWkbPolygon);
  out.U32(1);
  PutXY(out, ring);
}

// Polyline and polygon share the walk over their members.
template <class Multi, class Member, class Put>
void PutMembers(ByteWriter& out, Multi* multi, uint32_t count,
                int (Multi::*get)(Member**, uint32_t), Put put) {
  out.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    Member* raw = nullptr;
    if (!(multi->*get)(&raw, i)) break;
    Gis_ObjPtr<Member> member;
    member.Adopt(raw);
    put(out, member.get());
  }
}

bool Encode(ITF_Geometry* geometry, ByteWriter& out) {
  switch (geometry->GetGeometryType()) {
    case kGeometryPoint: {
      Gis_ObjPtr<ITF_Point> point;
      if (!point.QueryFrom(geometry, L"ITF_Point")) return false;
      Gis_PointXYZ p;
      point->GetCoords(&p);
      Header(out, kWkbPoint);
      out.F64(p.x);
      out.F64(p.y);
      return true;
    }
    case kGeometryPath: {
      Gis_ObjPtr<ITF_Path> path;
      if (!path.QueryFrom(geometry, L"ITF_Path")) return false;
      PutLineString(out, path.get());
      return true;
    }
    case kGeometryRing: {
      Gis_ObjPtr<ITF_Ring> ring;
      if (!ring.QueryFrom(geometry, L"ITF_Ring")) return false;
      PutPolygon(out, ring.get());
      return true;
    }
    case kGeometryPolyline: {
      Gis_ObjPtr<ITF_Polyline> line;
      if (!line.QueryFrom(geometry, L"ITF_Polyline")) return false;
      Header(out, kWkbMultiLineString);
      PutMembers(out, line.get(), line->GetPartCount(), &ITF_Polyline::GetPart, PutLineString);
      return true;
    }
    case kGeometryPolygon: {
      Gis_ObjPtr<ITF_Polygon> area;
      if (!area.QueryFrom(geometry, L"ITF_Polygon")) return false;
      Header(out, kWkbMultiPolygon);
      PutMembers(out, area.get(), area->GetRingCount(), &ITF_Polygon::GetRing, PutPolygon);
      return true;
    }
    default:
      return false;
  }
}

// --- reading ---

struct WkbHeader {
  uint32_t type;     // low byte of the type word
  uint32_t xyBytes;  // 16, or 24 with z
};

// Reads a header and leaves `in` in its byte order.
bool ReadHeader(ByteReader& in, WkbHeader& header) {
  uint8_t order = 0;
  if (!in.U8(order)) return false;
  if ((order & ~(kLittleEndian | kOrderCharacterBits)) != 0) return false;
  in.SetBigEndian((order & kLittleEndian) == 0);
  uint32_t word = 0;
  if (!in.U32(word)) return false;
  header.type = word & 0xFF;
  header.xyBytes = (word & kZMarks) != 0 ? kXYBytes + 8 : kXYBytes;
  return true;
}

// Reads a count and that many points of the header's width, appending
// them to `into`, or reading past them when it is null.
template <class Vertices>
bool ReadPoints(ByteReader& in, const WkbHeader& header, Vertices* into) {
  uint32_t count = 0;
  if (!in.U32(count) || !in.Holds(count, header.xyBytes)) return false;
  if (!into) return in.Skip(uint64_t{count} * header.xyBytes);
  for (uint32_t i = 0; i < count; ++i) {
    Gis_PointXYZ p{0, 0, 0};
    in.F64(p.x);
    in.F64(p.y);
    if (header.xyBytes > kXYBytes) in.F64(p.z);
    into->AddPoint(&p, 0);
  }
  return true;
}

bool ReadPoint(ByteReader& in, Gis_Point& point) {
  WkbHeader header{};
  if (!ReadHeader(in, header) || !in.Holds(1, header.xyBytes)) return false;
  Gis_PointXYZ p{0, 0, 0};
  in.F64(p.x);
  in.F64(p.y);
  if (header.xyBytes > kXYBytes) in.F64(p.z);
  point.SetCoords(&p);
  return true;
}

bool ReadLineString(ByteReader& in, Gis_Path& path) {
  WkbHeader header{};
  return ReadHeader(in, header) && ReadPoints(in, header, &path);
}

// Keeps the exterior ring and reads past the holes.
bool ReadPolygon(ByteReader& in, Gis_Ring& ring) {
  WkbHeader header{};
  uint32_t rings = 0;
  if (!ReadHeader(in, header) || !in.U32(rings) || !in.Holds(rings, kCountBytes)) return false;
  for (uint32_t i = 0; i < rings; ++i)
    if (!ReadPoints(in, header, i == 0 ? &ring : static_cast<Gis_Ring*>(nullptr))) return false;
  return true;
}

// One member object read and added to the multi-geometry.
template <class Member, class Multi, class Add, class Read>
bool ReadOne(ByteReader& in, Multi& multi, Add add, Read read) {
  Gis_ObjPtr<Member> member(new (std::nothrow) Member());
  if (!member || !read(in, *member.get())) return false;
  (multi.*add)(member.get());
  return true;
}

// The members of a multi-geometry, each with its own header; every member
// takes at least a header and a count.
template <class Member, class Multi, class Add, class Read>
bool ReadMembers(ByteReader& in, Multi& multi, Add add, Read read) {
  WkbHeader header{};
  uint32_t count = 0;
  if (!ReadHeader(in, header) || !in.U32(count) || !in.Holds(count, kHeaderBytes + kCountBytes))
    return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!ReadOne<Member>(in, multi, add, read)) return false;
  return true;
}

template <class T>
ITF_Geometry* Keep(Gis_ObjPtr<T>& made, bool read) {
  return read ? made.Detach() : nullptr;
}

// The geometry of the WKB in `in`, with one reference, or null when it
// does not decode.
ITF_Geometry* Decode(ByteReader& in, uint32_t wkbType) {
  switch (wkbType) {
    case kWkbPoint: {
      Gis_ObjPtr<Gis_Point> point(new (std::nothrow) Gis_Point());
      return point ? Keep(point, ReadPoint(in, *point.get())) : nullptr;
    }
    case kWkbLineString:
    case kWkbMultiLineString: {
      Gis_ObjPtr<Gis_Polyline> line(new (std::nothrow) Gis_Polyline());
      if (!line) return nullptr;
      return Keep(
          line,
          wkbType == kWkbLineString
              ? ReadOne<Gis_Path>(in, *line.get(), &Gis_Polyline::AddPart, ReadLineString)
              : ReadMembers<Gis_Path>(in, *line.get(), &Gis_Polyline::AddPart, ReadLineString));
    }
    case kWkbPolygon:
    case kWkbMultiPolygon: {
      Gis_ObjPtr<Gis_Polygon> area(new (std::nothrow) Gis_Polygon());
      if (!area) return nullptr;
      return Keep(area,
                  wkbType == kWkbPolygon
                      ? ReadOne<Gis_Ring>(in, *area.get(), &Gis_Polygon::AddRing, ReadPolygon)
                      : ReadMembers<Gis_Ring>(in, *area.get(), &Gis_Polygon::AddRing, ReadPolygon));
    }
    default:
      return nullptr;
  }
}

}  // namespace

uint32_t GeometryToWkb(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_StreamX> stream) {
  if (!geometry || !stream) return 0;
  ByteWriter out;
  if (!Encode(geometry.get(), out)) return 0;
  return out.WriteTo(stream.get());
}

uint32_t GeometryFromWkb(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Geometry>& out) {
  if (!stream || stream->GetSize() < kHeaderBytes) return 0;
  uint32_t size = stream->GetSize();
  std::vector<unsigned char> bytes(size);
  stream->Seek(0, kSeekBegin);
  if (!ReadBytes(stream.get(), bytes.data(), size)) return 0;
  stream->Seek(0, kSeekBegin);
  ByteReader peek(bytes.data(), bytes.size());
  WkbHeader header{};
  if (!ReadHeader(peek, header)) return 0;
  switch (WkbToGeometryType(static_cast<int32_t>(header.type))) {
    case kGeometryNone:
      out = nullptr;
      return 0;
    case kGeometryMultiPoint:
      out = new (std::nothrow) Gis_MultiPoint();
      return 0;
    default:
      break;
  }
  ByteReader in(bytes.data(), bytes.size());  // the readers start at their own header
  Gis_ObjPtr<ITF_Geometry> made;
  made.Adopt(Decode(in, header.type));
  if (!made) return 0;
  out = made.get();
  stream->Seek(static_cast<uint32_t>(in.Offset()), kSeekBegin);
  return static_cast<uint32_t>(in.Offset());
}

}  // namespace korvath_map
