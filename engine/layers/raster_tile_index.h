#pragma once
// The tile records of a raster pair, all held in memory once the pair is
// open, and the choice of the tiles that serve one request: the level whose
// covering tiles fit the device window's tile budget, laid out in rows.
//
// Loading is bounded by the file: a level chain that comes back to a record
// already read, or a tile record reached twice (a child naming an ancestor,
// or two parents sharing a child), refuses the pair. The tree is walked
// with a stack of its own, never by recursion.

#include <cstdint>
#include <vector>

#include "layers/grs_mbr.h"
#include "layers/raster_records.h"

namespace korvath_map {

struct RasterTileEntry {
  int32_t level = 0;
  double xUnits = 0, yUnits = 0;  // map units per pixel of its level
  GRsMbr rect;
  uint32_t imageOffset = 0, imageLength = 0;  // in the companion
};

// Rows of tiles, top row first, each row left to right; every row holds as
// many tiles.
using RasterTileGrid = std::vector<std::vector<const RasterTileEntry*>>;

// How many tiles a window of `width` x `height` pixels may draw from: the
// 256-pixel cells it spans, and one more each way for a window that does
// not start on a cell's edge. The constant holds whatever the tile size.
int64_t RasterTileBudget(int32_t width, int32_t height);

class RasterTileIndex {
 public:
  // False for a pair that cannot be read whole or loops.
  bool Load(CGRsFile& data, const RasterFileHeader& header);

  // The finest level whose tiles meeting `request` do not exceed the
  // budget, as rows; empty when no tile of that level meets it.
  RasterTileGrid Choose(const GRsMbr& request, int64_t budget) const;

 private:
  struct Node {
    RasterTileEntry entry;
    std::vector<uint32_t> children;  // indices into m_nodes, in stored order
  };

  bool LoadLevels(CGRsFile& data, int32_t levelCount, std::vector<RasterLevelRecord>& chain);
  // The tiles of each level number met by a pre-order walk that stops
  // taking a level's tiles once they exceed the budget.
  std::vector<std::vector<const RasterTileEntry*>> Collect(const GRsMbr& request,
                                                           int64_t budget) const;

  std::vector<Node> m_nodes;  // the root first
  int32_t m_levelCount = 0;
};

}  // namespace korvath_map
