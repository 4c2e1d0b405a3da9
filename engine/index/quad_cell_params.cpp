// Quadtree parameter block (in both quadtree bodies), 32 bytes,
// little-endian:
//
//   0   f64  centre x
//   8   f64  centre y
//   16  f64  size
//   24  i32  depth
//   28  i32  reserved

#include "index/quad_cell_params.h"

#include "core/byte_access.h"

namespace korvath_map {

int CellParameter(const Gis_QuadCellParams& params, int index, double* out) {
  if (!out) return 0;
  switch (index) {
    case 0:
      *out = params.centreX;
      return 1;
    case 1:
      *out = params.centreY;
      return 1;
    case 2:
      *out = params.size;
      return 1;
    // The depth is an integer handed out as a double, which holds every int32_t exactly.
    case 3:
      *out = params.depth;
      return 1;
    default:
      return 0;
  }
}

void WriteCellParams(ByteWriter& out, const Gis_QuadCellParams& params) {
  out.F64(params.centreX), out.F64(params.centreY), out.F64(params.size);
  // Signed fields travel as their 32-bit patterns: a depth of -1 goes out as 0xFFFFFFFF and
  // ReadCellParams casts it back to -1.
  out.U32(static_cast<uint32_t>(params.depth)), out.U32(static_cast<uint32_t>(params.reserved));
}

bool ReadCellParams(ITF_StreamX* in, Gis_QuadCellParams& params) {
  unsigned char block[32];
  // Reading the whole block into a local first is what keeps `params` unchanged on a short stream.
  if (!ReadBytes(in, block, sizeof block)) return false;
  ByteReader reader(block, sizeof block);
  uint32_t depth = 0, reserved = 0;
  // Same field order as WriteCellParams; 3 * 8 + 2 * 4 = 32 bytes use up the block exactly.
  reader.F64(params.centreX), reader.F64(params.centreY), reader.F64(params.size);
  reader.U32(depth), reader.U32(reserved);
  params.depth = static_cast<int32_t>(depth);
  params.reserved = static_cast<int32_t>(reserved);
  // Success means only that 32 bytes were read: values are not range-checked here, so a depth
  // below 1 reaches the caller.
  return true;
}

}  // namespace korvath_map
