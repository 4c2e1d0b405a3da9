// The screen display's record (the body of a "Gis_ScreenDisplay" object
// record; little-endian, packed):
//
//   base display     object record of a "Gis_MiniDisplay" (its body:
//                    gis_mini_display.cpp)
//   cache count n    u32
//   n cache entries  in ascending id order:
//     id             i32 (never negative)
//     back colour    i32 COLORREF
//     raster op      u32 used when the cache is composited opaquely
//     transparent    u8
//     spare byte     u8
//     symbols        four object records: point, line, fill, text (an
//                    empty place is a record without a class)
//     fixed size     u8
//   next cache id    u32, above every id of the entries
//
// The pictures, the device contexts, the overlay, top overlay and layer
// cache ids and the pan state are not stored: a loaded display keeps its
// own ids, and shows nothing until it is attached and given a frame.

#include <set>
#include <vector>

#include "core/object_record.h"
#include "core/stream_io.h"
#include "display/gis_screen_display.h"

namespace korvath_map {

namespace {

// One cache as read, before it replaces anything.
struct CacheEntry {
  int32_t id = 0;
  Gis_CacheItem::Settings settings;
  Gis_DisplaySymbols symbols;
};

bool ReadEntry(ITF_StreamX* stream, Gis_PersistContext* context, CacheEntry& entry) {
  Gis_CacheItem::Settings& s = entry.settings;
  int32_t back = 0;
  if (!ReadI32(stream, entry.id) || !ReadI32(stream, back) || !ReadU32(stream, s.rop) ||
      !ReadU8(stream, s.transparent) || !ReadU8(stream, s.spare) ||
      !Gis_DisplaySymbols::Read(stream, context, entry.symbols) || !ReadU8(stream, s.fixedSize))
    return false;
  s.back = static_cast<COLORREF>(back);
  return true;
}

}  // namespace

uint32_t Gis_ScreenDisplay::Save(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  m_base->SaveObject(stream, context);
  WriteU32(stream, static_cast<uint32_t>(m_caches.size()));
  for (auto& [id, cache] : m_caches) {
    const Gis_CacheItem::Settings& s = cache->Setup();
    WriteI32(stream, id);
    WriteI32(stream, static_cast<int32_t>(s.back));
    WriteU32(stream, s.rop);
    WriteU8(stream, s.transparent);
    WriteU8(stream, s.spare);
    cache->Symbols().Save(stream, context);
    WriteU8(stream, s.fixedSize);
  }
  WriteU32(stream, m_nextId);
  return span.Moved();
}

// Everything is read aside first; the display changes only when the whole
// record was good. Refused (stream put back, display unchanged, 0): while
// drawing, a base record that is not an off-screen display, a count beyond
// the bytes left, an entry cut short, a negative or repeated id, a next id
// not above every id read.
uint32_t Gis_ScreenDisplay::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream || Drawing()) return 0;
  StreamSpan span(stream);
  Gis_ObjPtr<ITF_Obj> read;
  Gis_ObjPtr<ITF_Obj> isMini;
  Gis_ObjPtr<ITF_Display> base;
  if (LoadMemberObject(stream, &read, context) == 0 ||
      !isMini.QueryFrom(read.get(), L"Gis_MiniDisplay") ||
      !base.QueryFrom(read.get(), L"ITF_Display"))
    return span.Refuse();
  uint32_t count = 0;
  if (!ReadU32(stream, count) || count > Remaining(stream)) return span.Refuse();
  std::vector<CacheEntry> entries;
  std::set<int32_t> ids;
  for (uint32_t i = 0; i < count; ++i) {
    CacheEntry& entry = entries.emplace_back();
    if (!ReadEntry(stream, context, entry) || entry.id < 0 || !ids.insert(entry.id).second)
      return span.Refuse();
  }
  uint32_t nextId = 0;
  if (!ReadU32(stream, nextId) || (!ids.empty() && nextId <= uint32_t(*ids.rbegin())))
    return span.Refuse();

  Detach();
  m_base = base;
  m_caches.clear();
  for (CacheEntry& entry : entries) {
    Gis_ObjPtr<Gis_CacheItem> cache(new Gis_CacheItem(entry.settings));
    cache->Symbols() = entry.symbols;
    m_caches[entry.id] = cache;
  }
  m_nextId = nextId;
  m_panning = false;
  return span.Moved();
}

}  // namespace korvath_map
