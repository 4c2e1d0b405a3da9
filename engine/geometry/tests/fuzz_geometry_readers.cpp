// Arbitrary bytes read as a geometry stream record or as WKB through the
// entry points: whatever the bytes, the readers must neither crash nor
// read outside the stream, and must report no more bytes than it holds.
// A record read back writes the very bytes it was read from.
//
// The first byte chooses the reader (even: geometry stream, odd: WKB).

#include <cstdlib>
#include <cstring>

#include "carto_exports.h"
#include "core/gis_memory_stream.h"

using namespace korvath_map;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > UINT32_MAX) return 0;
  bool wkb = (data[0] & 1) != 0;
  ++data;
  --size;
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  stream->WriteRaw(data, static_cast<uint32_t>(size));
  stream->Seek(0, kSeekBegin);

  ITF_Geometry* raw = nullptr;
  uint32_t consumed = wkb ? wkb2geometry(stream.get(), &raw) : stream2geometry(stream.get(), &raw);
  if (consumed > size || stream->GetPosition() > size) std::abort();
  Gis_ObjPtr<ITF_Geometry> read;
  read.Adopt(raw);
  if (!read) return 0;

  Gis_ObjPtr<ITF_StreamX> again(new Gis_MemoryStream());
  uint32_t written = geometry2stream(read.get(), again.get());
  if (!wkb && (written != consumed || std::memcmp(again->GetBuffer(), data, written) != 0))
    std::abort();
  Gis_ObjPtr<ITF_StreamX> asWkb(new Gis_MemoryStream());
  geometry2wkb(read.get(), asWkb.get());
  return 0;
}
