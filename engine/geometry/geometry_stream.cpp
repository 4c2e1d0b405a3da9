// Geometry stream format: the engine's own binary form of a geometry, as
// the vector layer stores it per feature and the symbols draw it.
// Little-endian, packed; doubles are IEEE 754 binary64, counts u32.
//
//   record    type u32 (GeometryType 1 to 9), then the body of that type
//
//   type  body                                                size
//   1     point: x f64, y f64, z f64                          24
//   2     multipoint: n u32, n x (x, y, z f64)                4 + 24 n
//   3     path: n u32, n x (x, y, z f64, flag u8)             4 + 25 n
//   4     ring: as a path                                     4 + 25 n
//   5     polyline: parts u32, a path body per part           4 + the bodies
//   6     polygon: rings u32, a ring body per ring            4 + the bodies
//   7     envelope: left, top, right, bottom f64              32
//   8     circle: centre x, y, z f64, radius f64              32
//   9     ellipse: its bounding rectangle as the envelope     32
//
// A ring body holds exactly the stored vertices (a closed ring repeats its
// first one). Members of a polyline or polygon carry no type word. The
// body alone is also what each geometry class writes in Save and reads in
// Load, so a geometry inside an object record carries this body.
//
// Reading is bounded by the bytes that remain: a count those bytes cannot
// hold, or a value cut short, makes the variable bodies refuse (0, stream
// put back, geometry unchanged), and the record reader then refuses the
// whole record.

#include "geometry/geometry_stream.h"

#include "core/byte_access.h"
#include "core/stream_io.h"
#include "geometry/geometry_factory.h"
#include "geometry/gis_path.h"
#include "geometry/gis_ring.h"

namespace korvath_map {

namespace {

constexpr uint32_t kPointBytes = 24;   // x, y, z
constexpr uint32_t kVertexBytes = 25;  // x, y, z, flag
constexpr uint32_t kCountBytes = 4;
constexpr uint32_t kFixedBodyBytes[10] = {0, 24, 0,  0,  0,
                                          0, 0,  32, 32, 32};  // by type; 0: variable
constexpr size_t kMaxFixedBodyBytes = 32;

// A whole value list of `count` elements of `width` bytes from the
// stream in one read, after checking that the stream still holds it.
bool ReadBlock(ITF_StreamX* stream, uint32_t count, uint32_t width,
               std::vector<unsigned char>& block) {
  uint64_t bytes = static_cast<uint64_t>(count) * width;
  if (bytes > Remaining(stream)) return false;
  block.resize(static_cast<size_t>(bytes));
  return bytes == 0 || ReadBytes(stream, block.data(), static_cast<uint32_t>(bytes));
}

// A point of the format: x, y, z as three little-endian doubles.
void WriteXYZ(ByteWriter& out, const Gis_PointXYZ& p) {
  out.F64(p.x);
  out.F64(p.y);
  out.F64(p.z);
}

void ReadXYZ(ByteReader& in, Gis_PointXYZ& p) {
  in.F64(p.x);
  in.F64(p.y);
  in.F64(p.z);
}

// A vertex of the format: its point, then its flag byte.
void WriteVertex(ByteWriter& out, const Gis_Vertex& v) {
  WriteXYZ(out, v.point);
  out.U8(v.flag);
}

void ReadVertex(ByteReader& in, Gis_Vertex& v) {
  ReadXYZ(in, v.point);
  in.U8(v.flag);
}

// A body of a count and that many elements of `width` bytes each, every
// element as `write` puts it.
template <class Element, class Write>
uint32_t SaveCountedBody(ITF_StreamX* stream, const std::vector<Element>& elements, uint32_t width,
                         Write write) {
  ByteWriter out(kCountBytes + size_t{width} * elements.size());
  out.U32(static_cast<uint32_t>(elements.size()));
  for (const Element& element : elements) write(out, element);
  return out.WriteTo(stream);
}

// Reads such a body, every element as `read` takes it; a count the stream
// cannot hold refuses the body.
template <class Element, class Read>
uint32_t LoadCountedBody(ITF_StreamX* stream, uint32_t width, std::vector<Element>& into,
                         Read read) {
  StreamSpan span(stream);
  uint32_t count = 0;
  std::vector<unsigned char> block;
  if (!ReadU32(stream, count) || !ReadBlock(stream, count, width, block)) return span.Refuse();
  ByteReader in(block.data(), block.size());
  std::vector<Element> elements(count);
  for (Element& element : elements) read(in, element);
  into.swap(elements);
  return span.Moved();
}

template <class Member>
void EncodeMemberVertices(ByteWriter& out, Member* member) {
  uint32_t count = member->GetPointCount();
  out.U32(count);
  Gis_PointXYZ point;
  uint8_t flag = 0;
  for (uint32_t i = 0; i < count && member->GetPoint(i, &point, &flag); ++i) {
    WriteXYZ(out, point);
    out.U8(flag);
  }
}

template <class Member>
uint32_t SaveMembersBody(ITF_StreamX* stream, const std::vector<Gis_ObjPtr<Member>>& members) {
  size_t expected = kCountBytes;
  for (const auto& member : members)
    expected += kCountBytes + size_t{kVertexBytes} * member->GetPointCount();
  ByteWriter out(expected);
  out.U32(static_cast<uint32_t>(members.size()));
  for (const auto& member : members) EncodeMemberVertices(out, member.get());
  return out.WriteTo(stream);
}

// Reads a vertex body into a new object of MemberClass per member.
template <class Member, class MemberClass>
uint32_t LoadMembersBody(ITF_StreamX* stream, std::vector<Gis_ObjPtr<Member>>& into) {
  StreamSpan span(stream);
  uint32_t count = 0;
  // Every member body holds at least its count.
  if (!ReadU32(stream, count) || uint64_t{count} * kCountBytes > Remaining(stream))
    return span.Refuse();
  std::vector<Gis_ObjPtr<Member>> members;
  members.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Gis_ObjPtr<Member> member(new (std::nothrow) MemberClass());
    if (!member || member->Load(stream, nullptr) == 0) return span.Refuse();
    members.push_back(member);
  }
  into.swap(members);
  return span.Moved();
}

}  // namespace

uint32_t SaveDoublesBody(ITF_StreamX* stream, std::initializer_list<double> values) {
  ByteWriter out(values.size() * 8);
  for (double v : values) out.F64(v);
  return out.WriteTo(stream);
}

uint32_t LoadDoublesBody(ITF_StreamX* stream, std::initializer_list<double*> values) {
  unsigned char bytes[kMaxFixedBodyBytes];
  if (values.size() * 8 > sizeof bytes) return 0;
  uint32_t got = stream->ReadRaw(bytes, static_cast<uint32_t>(values.size() * 8));
  ByteReader in(bytes, got);
  for (double* v : values)
    if (!in.F64(*v)) break;  // the values the stream could not deliver stay as they were
  return got;
}

uint32_t SavePointsBody(ITF_StreamX* stream, const std::vector<Gis_PointXYZ>& points) {
  return SaveCountedBody(stream, points, kPointBytes, WriteXYZ);
}

uint32_t LoadPointsBody(ITF_StreamX* stream, std::vector<Gis_PointXYZ>& into) {
  return LoadCountedBody(stream, kPointBytes, into, ReadXYZ);
}

uint32_t SaveVerticesBody(ITF_StreamX* stream, const std::vector<Gis_Vertex>& vertices) {
  return SaveCountedBody(stream, vertices, kVertexBytes, WriteVertex);
}

uint32_t LoadVerticesBody(ITF_StreamX* stream, std::vector<Gis_Vertex>& into) {
  return LoadCountedBody(stream, kVertexBytes, into, ReadVertex);
}

uint32_t SavePartsBody(ITF_StreamX* stream, const std::vector<Gis_ObjPtr<ITF_Path>>& parts) {
  return SaveMembersBody(stream, parts);
}

uint32_t LoadPartsBody(ITF_StreamX* stream, std::vector<Gis_ObjPtr<ITF_Path>>& into) {
  return LoadMembersBody<ITF_Path, Gis_Path>(stream, into);
}

uint32_t SaveRingsBody(ITF_StreamX* stream, const std::vector<Gis_ObjPtr<ITF_Ring>>& rings) {
  return SaveMembersBody(stream, rings);
}

uint32_t LoadRingsBody(ITF_StreamX* stream, std::vector<Gis_ObjPtr<ITF_Ring>>& into) {
  return LoadMembersBody<ITF_Ring, Gis_Ring>(stream, into);
}

uint32_t GeometryToStream(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_StreamX> stream) {
  if (!geometry || !stream) return 0;
  int32_t type = geometry->GetGeometryType();
  if (!WriteU32(stream.get(), static_cast<uint32_t>(type))) return 0;
  if (type < kGeometryPoint || type > kGeometryEllipse) return 4;
  return 4 + geometry->Save(stream.get(), nullptr);
}

uint32_t GeometryFromStream(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Geometry>& out) {
  if (!stream) return 0;
  StreamSpan span(stream.get());
  uint32_t type = 0;
  if (!ReadU32(stream.get(), type)) return span.Refuse();
  Gis_ObjPtr<ITF_Geometry> made(NewGeometry(static_cast<int32_t>(type)));
  if (!made) {
    out = nullptr;
    return 4;
  }
  uint32_t body = made->Load(stream.get(), nullptr);
  uint32_t fixed = kFixedBodyBytes[type];
  bool whole = fixed != 0 ? body == fixed : body != 0;
  if (!whole) return span.Refuse();
  out = made.get();
  return 4 + body;
}

}  // namespace korvath_map
