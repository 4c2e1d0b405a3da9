#pragma once
// The parameters both quadtrees keep for a square cell: asked for one by
// one, and stored as one 32-byte block in their bodies.

#include "core/stream_io.h"
#include "index/gis_spatial_index.h"

namespace korvath_map {

// GetParameter of a quadtree: 0 centre x, 1 centre y, 2 size, 3 depth;
// 1, or 0 with nothing written for a null `out` or another index.
int CellParameter(const Gis_QuadCellParams& params, int index, double* out);

void WriteCellParams(ByteWriter& out, const Gis_QuadCellParams& params);
// False, with `params` untouched, when the stream ends before the block.
bool ReadCellParams(ITF_StreamX* in, Gis_QuadCellParams& params);

}  // namespace korvath_map
