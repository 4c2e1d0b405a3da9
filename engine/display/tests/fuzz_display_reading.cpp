// Arbitrary bytes through the two readers of stored bytes here: the
// transformation record and the thinned reading of a geometry record (the
// bytes of a vector layer's geometry column). Whatever the bytes, neither
// may crash or read outside the stream, and:
// - a transformation record taken by Load saves back to the same fixed part;
// - the thinned reading consumes exactly what the record reader consumes,
//   refuses what it refuses, and keeps the same parts and rings;
// - drawing the record from a stream takes exactly what the record reader
//   takes, and a refused record leaves the stream where it was.
//
// The first byte chooses: even reads the rest as a transformation record,
// odd reads it as a geometry record at a view picked by the second byte.

#include <gdi/gdi.h>

#include <QImage>

#include <cstdlib>
#include <cstring>

#include "core/gis_memory_stream.h"
#include "display/gis_display_trans.h"
#include "display/stream_drawing.h"
#include "display/thinned_geometry_reader.h"

using namespace korvath_map;

namespace {

Gis_ObjPtr<ITF_StreamX> StreamOf(const uint8_t* data, size_t size) {
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  stream->WriteRaw(data, static_cast<uint32_t>(size));
  stream->Seek(0, kSeekBegin);
  return stream;
}

void CheckRecord(const uint8_t* data, size_t size) {
  auto stream = StreamOf(data, size);
  Gis_DisplayTrans trans;
  uint32_t read = trans.Load(stream.get(), nullptr);
  if (read > size) std::abort();
  if (read == 0) return;
  Gis_ObjPtr<ITF_StreamX> saved(new Gis_MemoryStream());
  trans.Save(saved.get(), nullptr);
  // The text is cut at a zero byte and a length beyond the stream is
  // shortened, so only the fixed part must come back byte for byte.
  if (saved->GetSize() < 60 || std::memcmp(saved->GetBuffer(), data, 60) != 0) std::abort();
}

uint32_t Members(ITF_Geometry* g) {
  Gis_ObjPtr<ITF_Polyline> line;
  Gis_ObjPtr<ITF_Polygon> area;
  if (line.QueryFrom(g, L"ITF_Polyline")) return line->GetPartCount();
  if (area.QueryFrom(g, L"ITF_Polygon")) return area->GetRingCount();
  return 0;
}

void CheckGeometry(uint8_t view, const uint8_t* data, size_t size) {
  Gis_ObjPtr<ITF_DisplayTrans> trans(new Gis_DisplayTrans());
  const double scale = 50.0 * (1u << (view % 32));
  trans->SetScale(&scale);

  auto plainStream = StreamOf(data, size);
  Gis_ObjPtr<ITF_Geometry> plain;
  uint32_t plainRead = GeometryFromStream(plainStream, plain);

  auto stream = StreamOf(data, size);
  Gis_ObjPtr<ITF_Geometry> thinned;
  uint32_t read = GeometryFromStreamThinned(stream, thinned, trans);
  if (read != plainRead || stream->GetPosition() != plainStream->GetPosition()) std::abort();
  if (bool(thinned) != bool(plain)) std::abort();
  if (thinned && Members(thinned.get()) != Members(plain.get())) std::abort();

  QImage image(64, 64, QImage::Format_RGB32);
  HDC dc = CreateSurfaceDC(&image, 96, 96);
  auto drawnStream = StreamOf(data, size);
  const uint32_t drawn = DrawGeometryStream(drawnStream, trans, dc);
  DeleteDC(dc);
  if (drawn != plainRead || drawnStream->GetPosition() != drawn) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  if (data[0] % 2 == 0)
    CheckRecord(data + 1, size - 1);
  else
    CheckGeometry(data[1], data + 2, size - 2);
  return 0;
}
