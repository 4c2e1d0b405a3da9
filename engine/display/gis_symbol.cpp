// Symbol records. Every symbol body (what Save writes after the object
// record head; little-endian, packed) begins with the same head:
//
//   offset  size   field
//        0     4   i32 id
//        4     4   i32 raster-operation mode
//        8 4 + n   name: i32 byte length n, then n bytes of the ANSI code
//                  page, no terminator (none when n <= 0)
//   12 + n   ...   the class's part (its colour and flag among it, where
//                  the class puts them)

#include "display/gis_symbol.h"

#include "core/string_record.h"

namespace korvath_map {

uint32_t WriteSymbolHead(ITF_StreamX* stream, const SymbolHead& head) {
  StreamSpan span(stream);
  WriteI32(stream, head.id);
  WriteI32(stream, head.rop2);
  WriteWString(stream, head.name);
  return span.Moved();
}

bool ReadSymbolHead(ITF_StreamX* stream, SymbolHead& head) {
  return ReadI32(stream, head.id) && ReadI32(stream, head.rop2) &&
         ReadWholeWString(stream, head.name);
}

void WriteMember(ITF_StreamX* stream, ITF_Persist* member, Gis_PersistContext* context) {
  if (member) {
    member->SaveObject(stream, context);
    return;
  }
  WriteU32(stream, 0);
  WriteU32(stream, 0);
}

}  // namespace korvath_map
