#pragma once
// Dash templates for the drawing tests, loaded from record bytes as a
// file gives them: Load takes any value, so the tests can hand the walk
// values the setters would refuse.

#include <initializer_list>

#include "core/stream_io.h"
#include "core_test_util.h"
#include "display/gis_line_template.h"

namespace korvath_map::test {

inline Gis_ObjPtr<ITF_LineSimpleTemplate> Dashes(std::initializer_list<int32_t> dashes,
                                                 double unitMm, uint8_t mark = 1) {
  Gis_ObjPtr<ITF_StreamX> record = NewStream();
  WriteU32(record.get(), static_cast<uint32_t>(dashes.size()));
  for (int32_t dash : dashes) WriteI32(record.get(), dash);
  WriteU8(record.get(), mark);
  WriteF64(record.get(), unitMm);
  record->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_LineSimpleTemplate> made(new Gis_LineSimpleTemplate);
  made->Load(record.get(), nullptr);
  return made;
}

}  // namespace korvath_map::test
