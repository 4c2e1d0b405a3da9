// Composite symbol records. The body follows the symbol head
// (gis_symbol.cpp); little-endian, packed:
//
//   offset  size   field
//        0     4   COLORREF colour
//        4     1   u8 flag
//        5   ...   the kind's placement: point 32 bytes (f64 angle, offset
//                  x, offset y, scale), line 16 bytes (f64 offset, scale),
//                  fill nothing
//    after   ...   the members part (symbol_list.h): u32 count, then one
//                  object record per member
//
// An empty point composite with the default name is 62 bytes, an empty
// line or fill composite 46. Load is all or nothing; the colour is the
// record's, not a member's.

#include "display/gis_multi_symbol.h"

namespace korvath_map {

void WriteMultiColour(ITF_StreamX* stream, COLORREF colour, uint8_t flag) {
  WriteU32(stream, colour);
  WriteU8(stream, flag);
}

bool ReadMultiColour(ITF_StreamX* stream, COLORREF& colour, uint8_t& flag) {
  return ReadU32(stream, colour) && ReadU8(stream, flag);
}

}  // namespace korvath_map
