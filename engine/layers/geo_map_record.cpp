// The map's record (the body of a "Gis_GeoMap" object record;
// little-endian, packed):
//
//   display       object record of the display (a "Gis_ScreenDisplay":
//                 its base display, transformation and symbols)
//   name          string record (ANSI code page)
//   layer count   u32, top-level layers
//   layers        one object record per top-level layer, index 0 first;
//                 a group's record holds its children
//   reserved      u32, kept for whoever wrote it
//
// The edit history and the attachment to a window are not stored: a
// loaded map starts a fresh history and is attached again by its caller.

#include <string>
#include <utility>

#include "core/object_record.h"
#include "core/stream_io.h"
#include "core/string_record.h"
#include "layers/gis_geo_map.h"

namespace korvath_map {

uint32_t Gis_GeoMap::Save(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  m_display->SaveObject(stream, context);
  WriteString(stream, m_name);
  WriteU32(stream, static_cast<uint32_t>(m_layers.size()));
  for (const Gis_ObjPtr<ITF_Layer>& layer : m_layers) layer->SaveObject(stream, context);
  WriteU32(stream, m_reserved);
  return span.Moved();
}

// The whole record is read aside first; the map changes only when all of
// it was good. Refused (stream put back, map unchanged, 0): a first record
// that is not a display, a record cut short, a layer count beyond the
// bytes left, a layer record of a class that cannot be rebuilt (its body
// cannot be stepped over). A record of a known class that is not a layer
// is stepped over and leaves no entry.
uint32_t Gis_GeoMap::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  Gis_ObjPtr<ITF_Obj> read;
  Gis_ObjPtr<ITF_Display> display;
  if (!LoadMemberObject(stream, &read, context) || !display.QueryFrom(read.get(), L"Gis_Display"))
    return span.Refuse();
  std::string name;
  ReadString(stream, name);
  uint32_t count = 0;
  if (!ReadU32(stream, count) || count > Remaining(stream)) return span.Refuse();
  Layers layers;
  for (uint32_t i = 0; i < count; ++i) {
    if (!LoadMemberObject(stream, &read, context) || !read) return span.Refuse();
    Gis_ObjPtr<ITF_Layer> layer;
    if (layer.QueryFrom(read.get(), L"ITF_Layer")) layers.push_back(layer);
  }
  uint32_t reserved = 0;
  if (!ReadU32(stream, reserved)) return span.Refuse();

  ClearLayers();
  Detach();
  m_display = display;
  m_name = name;
  m_layers = std::move(layers);
  m_reserved = reserved;
  m_history.Restart(MapEditHistory::kFreshStart);
  return span.Moved();
}

}  // namespace korvath_map
