// The dash template's part of both line symbol records (where it sits in
// each is described with the symbol):
//
//   offset  size   field
//        0     1   u8 has-template: 1 when the symbol holds a template
//        1   ...   only when has-template is not 0: the template's object
//                  record (object_record.h) with the save's context, so a
//                  template shared by symbols of one save is written once
//                  and then as its id

#include "display/gis_line_symbol.h"

#include "itf_polys.h"

namespace korvath_map {

bool PathsOf(ITF_Geometry* geometry, LinePaths& out) {
  out = LinePaths();
  const int32_t type = geometry->GetGeometryType();
  if (type == kGeometryPath) {
    Gis_ObjPtr<ITF_Path> path;
    if (!path.QueryFrom(geometry, L"ITF_Path")) return false;
    out.paths.push_back(path);
    return true;
  }
  Gis_ObjPtr<ITF_Polyline> line;
  if (type != kGeometryPolyline || !line.QueryFrom(geometry, L"ITF_Polyline")) return false;
  out.polyline = true;
  for (uint32_t i = 0, n = line->GetPartCount(); i < n; ++i) {
    ITF_Path* part = nullptr;
    if (!line->GetPart(&part, i)) continue;
    out.paths.emplace_back().Adopt(part);
  }
  return true;
}

void WriteDashTemplate(ITF_StreamX* stream, ITF_LineSimpleTemplate* dashes,
                       Gis_PersistContext* context) {
  WriteU8(stream, dashes ? 1 : 0);
  if (dashes) dashes->SaveObject(stream, context);
}

bool ReadDashTemplate(ITF_StreamX* stream, Gis_PersistContext* context,
                      Gis_ObjPtr<ITF_LineSimpleTemplate>& out) {
  out = nullptr;
  uint8_t has = 0;
  if (!ReadU8(stream, has)) return false;
  return has == 0 || ReadMember(stream, context, L"ITF_LineSimpleTemplate", out);
}

}  // namespace korvath_map
