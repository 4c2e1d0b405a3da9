#pragma once
// Raster tile pairs for the tests, written by tools/rasterpair in a
// temporary folder, with what the writer lists about them: where each
// level and tile record lies and each tile's colour. Faults are made by
// changing single fields of a written pair.

#include <gtest/gtest.h>

#include <QRgb>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peer_program.h"
#include "temp_folder.h"

namespace korvath_map::test {

struct RasterTile {
  int level = 0, row = 0, column = 0;
  uint64_t offset = 0;  // of its record in the data file
  uint64_t imageOffset = 0, imageLength = 0;
  QRgb colour = 0;
};

struct RasterPair {
  std::string data;  // the data file; the companion ends in "rsx"
  std::vector<uint64_t> levelOffsets;
  std::vector<RasterTile> tiles;

  std::string Companion() const { return data.substr(0, data.size() - 3) + "rsx"; }
  const RasterTile& Tile(int level, int row, int column) const {
    for (const RasterTile& tile : tiles)
      if (tile.level == level && tile.row == row && tile.column == column) return tile;
    ADD_FAILURE() << "no tile " << level << " " << row << " " << column;
    return tiles.front();
  }
};

// Writes `name` (ending in "rsd") in `folder` with the writer's options.
inline RasterPair WriteRasterPair(const ombrix_test::TempFolder& folder, const std::string& name,
                                  const std::vector<std::string>& options = {}) {
  RasterPair pair;
  pair.data = folder.join(name);
  std::vector<std::string> argv{"/usr/bin/python3", RASTERPAIR, pair.data};
  argv.insert(argv.end(), options.begin(), options.end());
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(argv);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.output);
  for (std::string kind; lines >> kind;) {
    if (kind == "level") {
      int number = 0;
      uint64_t offset = 0;
      lines >> number >> offset;
      pair.levelOffsets.push_back(offset);
    } else {
      RasterTile tile;
      std::string colour;
      lines >> tile.level >> tile.row >> tile.column >> tile.offset >> tile.imageOffset >>
          tile.imageLength >> colour;
      // "-" for a tile taken from a file (--tiles), of no one colour.
      tile.colour = colour == "-" ? 0 : 0xFF000000u | std::stoul(colour, nullptr, 16);
      pair.tiles.push_back(tile);
    }
  }
  return pair;
}

// Overwrites the bytes at `offset` of a file with `value`, little-endian.
template <class T>
void PatchFile(const std::string& path, uint64_t offset, T value) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset));
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  file.write(bytes, sizeof bytes);
  ASSERT_TRUE(file.good()) << path;
}

// Appends bytes to a file and answers where they begin.
inline uint64_t AppendToFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file.seekp(0, std::ios::end);
  const auto at = static_cast<uint64_t>(file.tellp());
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return at;
}

}  // namespace korvath_map::test
