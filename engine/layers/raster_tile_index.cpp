/*
 * Loads the tile tree of a raster pair into one flat vector and picks from it the tiles for a
 * request. Load reads the level chain first, since the last level record names the root tile, then
 * walks the tile records from there. Choose has Collect sort the tiles meeting the request by
 * level number, takes one level and lays it out in rows. The grids point into the index's own
 * nodes, so loading again invalidates them.
 */
#include "layers/raster_tile_index.h"

#include <algorithm>
#include <set>

namespace korvath_map {

int64_t RasterTileBudget(int32_t width, int32_t height) {
  constexpr int64_t kCell = 256;
  // 1024 pixels are four full cells and give 5; 1000 pixels are three cells and a rest and also
  // give 5, the most they can touch. A 1024 x 768 window gets 5 * 4 = 20.
  auto span = [](int64_t pixels) { return pixels / kCell + (pixels % kCell == 0 ? 1 : 2); };
  return span(width) * span(height);
}

// True means the chain has at least one record, which Load's chain.back() relies on.
bool RasterTileIndex::LoadLevels(CGRsFile& data, int32_t levelCount,
                                 std::vector<RasterLevelRecord>& chain) {
  std::set<uint64_t> seen;
  for (uint64_t offset = kRasterFirstLevelOffset;;) {
    RasterLevelRecord level;
    if (!seen.insert(offset).second || !ReadRasterLevel(data, offset, levelCount, level))
      return false;
    chain.push_back(level);
    if (level.nextOffset == 0) return true;
    if (level.nextOffset < 0) return false;
    offset = static_cast<uint64_t>(level.nextOffset);
  }
}

bool RasterTileIndex::Load(CGRsFile& data, const RasterFileHeader& header) {
  m_nodes.clear();
  m_levelCount = header.levelCount;
  std::vector<RasterLevelRecord> chain;
  if (!LoadLevels(data, header.levelCount, chain) || chain.back().rootOffset < 0) return false;

  struct Pending {
    uint64_t offset;
    size_t chainIndex;
    int64_t parent;  // -1 for the root
  };
  std::vector<Pending> stack{
      {static_cast<uint64_t>(chain.back().rootOffset), chain.size() - 1, -1}};
  std::set<uint64_t> seen;
  while (!stack.empty()) {
    const Pending at = stack.back();
    stack.pop_back();
    RasterNodeRecord record;
    if (!seen.insert(at.offset).second || !ReadRasterNode(data, at.offset, record)) return false;
    const RasterLevelRecord& level = chain[at.chainIndex];
    const auto index = static_cast<uint32_t>(m_nodes.size());
    m_nodes.push_back({{level.level, level.xUnits, level.yUnits, GRsMbr::FromEnvelope(record.rect),
                        record.imageOffset, record.imageLength},
                       {}});
    // Linked by index, as push_back may move the nodes; a parent is appended before its children
    // are stacked.
    if (at.parent >= 0) m_nodes[at.parent].children.push_back(index);
    // The finest level's tiles have no children, and the first chain
    // record has no level below it: the ring of levels is never wrapped.
    if (level.level == 0 || at.chainIndex == 0) continue;
    // Pushed in reverse, so children load (and are listed) in stored order.
    for (auto child = record.children.rbegin(); child != record.children.rend(); ++child)
      if (*child != 0) stack.push_back({*child, at.chainIndex - 1, index});
  }
  return true;
}

std::vector<std::vector<const RasterTileEntry*>> RasterTileIndex::Collect(const GRsMbr& request,
                                                                          int64_t budget) const {
  std::vector<std::vector<const RasterTileEntry*>> slots(m_levelCount + 1);
  if (m_nodes.empty()) return slots;
  std::vector<uint32_t> stack{0};
  while (!stack.empty()) {
    const Node& node = m_nodes[stack.back()];
    stack.pop_back();
    auto& slot = slots[node.entry.level];
    // A slot stops at budget + 1 tiles, enough to show the excess. The subtree of a skipped tile
    // is not visited, so finer slots may be incomplete; with level numbers falling from the root
    // down, Choose stops at the overfull level before reaching them.
    if (!node.entry.rect.Intersects(request) || static_cast<int64_t>(slot.size()) > budget)
      continue;
    slot.push_back(&node.entry);
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
      stack.push_back(*child);
  }
  return slots;
}

RasterTileGrid RasterTileIndex::Choose(const GRsMbr& request, int64_t budget) const {
  auto slots = Collect(request, budget);
  size_t chosen = 0;
  // From the highest number down: with a budget of 20 and 4, 12 and 21 tiles on levels 2, 1 and 0,
  // level 1 is chosen.
  for (size_t level = slots.size(); level-- > 0;) {
    if (static_cast<int64_t>(slots[level].size()) > budget) break;
    chosen = level;
  }
  std::vector<const RasterTileEntry*>& tiles = slots[chosen];
  if (tiles.empty()) return {};

  std::stable_sort(tiles.begin(), tiles.end(),
                   [](auto* a, auto* b) { return a->rect.maxY > b->rect.maxY; });
  size_t rows = 1;
  for (size_t i = 1; i < tiles.size(); ++i)
    if (tiles[i]->rect.maxY != tiles[i - 1]->rect.maxY) ++rows;
  // Tops are compared exactly, so the tiles of a row must share one maxY: 12 tiles with 3
  // different tops give 4 columns. The even cut relies on rows of equal length.
  const size_t columns = tiles.size() / rows;
  RasterTileGrid grid(rows);
  for (size_t r = 0; r < rows; ++r) {
    grid[r].assign(tiles.begin() + r * columns, tiles.begin() + (r + 1) * columns);
    std::stable_sort(grid[r].begin(), grid[r].end(),
                     [](auto* a, auto* b) { return a->rect.minX < b->rect.minX; });
  }
  return grid;
}

}  // namespace korvath_map
