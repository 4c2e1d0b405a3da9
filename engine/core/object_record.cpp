#include "core/object_record.h"

#include <string>

#include "core/gis_class_registry.h"
#include "core/gis_persist_context.h"
#include "core/stream_io.h"
#include "geo_string.h"

namespace korvath_map {

uint32_t SaveObjectRecord(ITF_Persist* self, ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  uint32_t id = 0;
  if (context) {
    Gis_ObjPtr<ITF_Persist> identity;
    identity.QueryFrom(self, L"Gis_Persist");
    if (uint32_t known = context->FindId(identity.get())) {
      WriteU32(stream, known);
      return span.Moved();
    }
    id = context->AddObject(identity.get());
  }
  const std::string name = Geo_ToUTF16LE(self->GetClassName());
  WriteU32(stream, id);
  WriteU32(stream, static_cast<uint32_t>(name.size() / 2));
  WriteBytes(stream, name.data(), static_cast<uint32_t>(name.size()));
  self->Save(stream, context);
  return span.Moved();
}

uint32_t SaveObjectWithFreshContext(ITF_Persist* self, ITF_StreamX* stream) {
  Gis_PersistContext context;
  return SaveObjectRecord(self, stream, &context);
}

namespace {

// Records nest (a list of lists of symbols ...) and every level is a call
// of LoadObject, so a crafted record nested without end would exhaust the
// stack. Real object graphs are a few levels deep; reading gives up far
// beyond them and the enclosing body stops there as at a cut record.
constexpr int kMaxRecordDepth = 256;
thread_local int recordDepth = 0;

struct RecordDepthGuard {
  RecordDepthGuard() { ++recordDepth; }
  ~RecordDepthGuard() { --recordDepth; }
};

// What a record gives whose head (id, name length, name) the stream does
// not hold whole.
enum class CutHead {
  kTaken,    // the bytes there were, and no object
  kRefused,  // 0 and no object, the stream back where the record began
};

uint32_t ReadRecord(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Obj>* out,
                    Gis_PersistContext* context, CutHead cut) {
  *out = nullptr;
  if (!stream || recordDepth >= kMaxRecordDepth) return 0;
  RecordDepthGuard depth;
  StreamSpan span(stream.get());
  auto headCut = [&]() -> uint32_t {
    if (cut == CutHead::kTaken) return span.Moved();
    return span.Refuse();
  };
  uint32_t id = 0;
  if (!ReadU32(stream.get(), id)) return headCut();
  if (context && id != 0) {
    Gis_ObjPtr<ITF_Persist> seen;
    context->FindObject(id, &seen);
    if (seen) {
      *out = seen.get();
      return span.Moved();
    }
  }
  uint32_t units = 0;
  if (!ReadU32(stream.get(), units)) return headCut();
  if (units >= kMaxClassNameUnits) return span.Moved();
  if (cut == CutHead::kRefused && 2 * units > Remaining(stream.get())) return headCut();
  // Per call, off the stack: records nest, and so do calls of LoadObject.
  std::string name(2 * units, '\0');
  name.resize(stream->ReadRaw(name.data(), 2 * units));

  Gis_ObjPtr<ITF_Obj> made;
  CreateObjectByName(Geo_FromUTF16LE(name.data(), name.size()).c_str(), &made);
  Gis_ObjPtr<ITF_Persist> persist;
  if (!persist.QueryFrom(made.get(), L"Gis_Persist")) return span.Moved();
  // Registered before the body is read, so a reference back to this object
  // from inside its own body finds it.
  if (context && id != 0) context->RegisterObject(id, persist.get());
  // A body its class refuses (cut short, or not its own kind of record)
  // gives no object: the record is refused whole, as a body refuses itself.
  if (persist->Load(stream.get(), context) == 0) return span.Refuse();
  *out = persist.get();
  return span.Moved();
}

}  // namespace

uint32_t LoadObject(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Obj>* out,
                    Gis_PersistContext* context) {
  return ReadRecord(stream, out, context, CutHead::kTaken);
}

uint32_t LoadMemberObject(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Obj>* out,
                          Gis_PersistContext* context) {
  return ReadRecord(stream, out, context, CutHead::kRefused);
}

uint32_t LoadObjectWithFreshContext(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Obj>* out) {
  Gis_PersistContext context;
  return LoadObject(stream, out, &context);
}

}  // namespace korvath_map
