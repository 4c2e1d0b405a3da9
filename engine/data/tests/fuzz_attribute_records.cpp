// Object records of the attribute, descriptor and quadtree classes from
// arbitrary bytes: loading must neither crash nor read out of bounds, and
// whatever loads must save again.

#include <cstddef>
#include <cstdint>

#include "core/gis_memory_stream.h"
#include "core/object_record.h"

using namespace korvath_map;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kPrefixes[] = {
      "Gis_FieldValue", "Gis_FieldValues",    "Gis_Field",        "Gis_Fields",
      "Gis_ColumnInfo", "Gis_SingleQuadTree", "Gis_MultiQuadTree"};
  if (size < 1) return 0;
  // The first byte picks the class, so the fuzzer spends its time in bodies.
  const char* name = kPrefixes[data[0] % 7];
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  unsigned char head[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  size_t units = 0;
  while (name[units]) ++units;
  head[4] = static_cast<unsigned char>(units);
  stream->WriteRaw(head, 8);
  for (size_t i = 0; i < units; ++i) {
    unsigned char unit[2] = {static_cast<unsigned char>(name[i]), 0};
    stream->WriteRaw(unit, 2);
  }
  if (size > 1) stream->WriteRaw(data + 1, static_cast<uint32_t>(size - 1));
  stream->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  LoadObjectWithFreshContext(stream, &loaded);
  Gis_ObjPtr<ITF_Persist> persist;
  if (persist.QueryFrom(loaded.get(), L"ITF_Persist")) {
    Gis_ObjPtr<ITF_StreamX> out(new Gis_MemoryStream());
    persist->SaveObject(out.get());
  }
  return 0;
}
