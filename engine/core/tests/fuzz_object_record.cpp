// Arbitrary bytes read as an object record with a fresh load context, the
// way a stored list, map or symbol library is read back: whatever the
// bytes, the reader must neither crash nor read outside the stream, and
// must report no more bytes than the stream holds.
//
// The first byte chooses the form: 0 reads the rest as a whole record;
// otherwise it picks a persistable class, whose record header is written
// before the rest, so the fuzzer reaches the bodies without having to
// guess a UTF-16 class name.

#include <cstdlib>
#include <string>

#include "core/gis_class_registry.h"
#include "core/gis_memory_stream.h"
#include "core/gis_persist_context.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "itf_maps.h"

using namespace korvath_map;

namespace {

// Empties a container, which breaks any reference cycle through it.
void Empty(ITF_Obj* obj) {
  Gis_ObjPtr<ITF_PersistArray> list;
  if (list.QueryFrom(obj, L"ITF_PersistArray")) list->Clear();
  Gis_ObjPtr<ITF_IntMapPersist> intMap;
  if (intMap.QueryFrom(obj, L"ITF_IntMapPersist")) intMap->Clear();
  Gis_ObjPtr<ITF_StringMapPersist> stringMap;
  if (stringMap.QueryFrom(obj, L"ITF_StringMapPersist")) stringMap->Clear();
}

const wchar_t* const kClasses[] = {
    L"Gis_AnsiString",    L"Gis_IntArray",     L"Gis_DoubleArray",     L"Gis_StringArray",
    L"Gis_PersistArray",  L"Gis_IntMapInt",    L"Gis_IntMapDouble",    L"Gis_IntMapString",
    L"Gis_IntMapPersist", L"Gis_StringMapInt", L"Gis_StringMapDouble", L"Gis_StringMapPersist",
};
constexpr size_t kClassCount = sizeof kClasses / sizeof kClasses[0];

void WriteHeader(ITF_StreamX* stream, const std::wstring& name) {
  WriteU32(stream, 1);
  WriteU32(stream, static_cast<uint32_t>(name.size()));
  for (wchar_t c : name) WriteBytes(stream, std::string{static_cast<char>(c), 0}.data(), 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  if (size_t form = data[0] % (kClassCount + 1)) WriteHeader(stream.get(), kClasses[form - 1]);
  ++data;
  --size;
  stream->WriteRaw(data, static_cast<uint32_t>(size));
  stream->Seek(0, kSeekBegin);
  const auto* bytes = static_cast<const uint8_t*>(stream->GetBuffer());
  size = stream->GetSize();

  Gis_PersistContext context;  // outlives the object so every holder is known
  Gis_ObjPtr<ITF_Obj> loaded;
  uint32_t consumed = LoadObject(stream, &loaded, &context);
  if (consumed > size) std::abort();
  // Records can build reference cycles (a list that holds itself). Every id
  // of the load appears somewhere in the input, so trying each 4-byte window
  // finds every object the context recorded; emptying them all lets the
  // leak checker report only real leaks.
  for (size_t at = 0; at + 4 <= size; ++at) {
    uint32_t id = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                  static_cast<uint32_t>(bytes[at + 3]) << 24;
    Gis_ObjPtr<ITF_Persist> recorded;
    context.FindObject(id, &recorded);
    Empty(recorded.get());
  }
  if (loaded) {
    // A loaded object saves again without trouble.
    Gis_ObjPtr<ITF_Persist> persist;
    persist.QueryFrom(loaded.get(), L"ITF_Persist");
    Gis_ObjPtr<ITF_StreamX> again(new Gis_MemoryStream());
    persist->SaveObject(again.get());
    Empty(loaded.get());
  }
  return 0;
}
