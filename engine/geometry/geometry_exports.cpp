// The library's geometry entry points: empty geometries by type code, and
// the geometry stream and WKB encodings. None lets an exception out; an
// out address is written only when a geometry was made.

#include "carto_exports.h"
#include "core/gis_object.h"
#include "geometry/geometry_factory.h"
#include "geometry/geometry_stream.h"
#include "geometry/geometry_wkb.h"

using namespace korvath_map;

namespace {

// Runs one reader and hands its geometry, if any, to *out.
template <class Reader>
uint32_t ReadInto(ITF_StreamX* stream, ITF_Geometry** out, Reader reader) {
  if (!stream || !out) return 0;
  try {
    Gis_ObjPtr<ITF_Geometry> read;
    uint32_t consumed = reader(Gis_ObjPtr<ITF_StreamX>(stream), read);
    if (read) *out = read.Detach();
    return consumed;
  } catch (...) {
    return 0;
  }
}

template <class Writer>
uint32_t WriteFrom(ITF_Geometry* geometry, ITF_StreamX* stream, Writer writer) {
  if (!geometry || !stream) return 0;
  try {
    return writer(Gis_ObjPtr<ITF_Geometry>(geometry), Gis_ObjPtr<ITF_StreamX>(stream));
  } catch (...) {
    return 0;
  }
}

}  // namespace

int create_geometry(int type, ITF_Geometry** out) {
  if (!out) return 0;
  return HandOut(NewGeometry(type), out);
}

uint32_t geometry2stream(ITF_Geometry* geometry, ITF_StreamX* stream) {
  return WriteFrom(geometry, stream, GeometryToStream);
}

uint32_t stream2geometry(ITF_StreamX* stream, ITF_Geometry** out) {
  return ReadInto(stream, out, GeometryFromStream);
}

uint32_t geometry2wkb(ITF_Geometry* geometry, ITF_StreamX* stream) {
  return WriteFrom(geometry, stream, GeometryToWkb);
}

uint32_t wkb2geometry(ITF_StreamX* stream, ITF_Geometry** out) {
  return ReadInto(stream, out, GeometryFromWkb);
}
