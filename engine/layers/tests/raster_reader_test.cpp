// The raster reader over pairs written by tools/rasterpair: the level a
// window picks, the picture it returns, and the pairs it refuses.

#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "answer_in_child.h"
#include "layers/gis_raster_reader.h"
#include "raster_pair_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// The three-level pair: 1, 2 x 2 and 4 x 4 tiles of 256 pixels, one map
// unit a pixel at the finest level, from (0, 0) to (1024, 1024).
constexpr double kSide = 1024;

// The reader's pictures are read a tile at a time: the fixture keeps the
// mosaic and the tile buffer, as the layer does.
class RasterReader : public ::testing::Test {
 protected:
  RasterPair Write(const std::vector<std::string>& options = {}) {
    return WriteRasterPair(m_folder, "city.rsd", options);
  }
  static GRsMbr Whole() { return {0, 0, kSide, kSide}; }

  // The picture's pixel at (x, y), decoded from the tile that holds it.
  QRgb PixelAt(int x, int y) {
    const int side = m_mosaic.tileSize;
    m_reader.ReadTile(m_mosaic, static_cast<size_t>(y / side), static_cast<size_t>(x / side),
                      m_tile);
    const size_t row = static_cast<size_t>(y % side) * m_tile.stride;
    const auto column = static_cast<size_t>(x % side);
    if (m_mosaic.bitsPerPixel == 8) {
      const uint8_t grey = m_tile.pixels[row + column];
      return qRgb(grey, grey, grey);
    }
    QRgb pixel;
    std::memcpy(&pixel, &m_tile.pixels[row + column * 4], sizeof pixel);
    return pixel;
  }

  // Whether each cell of the picture holds the colour of the tile at that
  // place of `level`, and the picture is as large as its cells.
  void ExpectCellsOfLevel(const RasterPair& pair, int level, int rows, int columns,
                          int firstRow = 0, int firstColumn = 0) {
    ASSERT_EQ(m_mosaic.width, columns * 256);
    ASSERT_EQ(m_mosaic.height, rows * 256);
    ASSERT_EQ(m_mosaic.grid.size(), static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      ASSERT_EQ(m_mosaic.grid[r].size(), static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c)
        EXPECT_EQ(PixelAt(c * 256 + 128, r * 256 + 128),
                  pair.Tile(level, firstRow + r, firstColumn + c).colour)
            << "cell " << r << "," << c;
    }
  }

  ombrix_test::TempFolder m_folder;
  Gis_RasterReader m_reader;
  RasterMosaic m_mosaic;
  RasterTilePixels m_tile;
};

TEST(RasterTileBudget, CountsTheCellsAWindowSpans) {
  const struct {
    int32_t pixels;
    int64_t cells;
  } cases[] = {{100, 2}, {256, 2}, {300, 3}, {512, 3}, {0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(RasterTileBudget(c.pixels, 256), c.cells * 2) << c.pixels;
    EXPECT_EQ(RasterTileBudget(256, c.pixels), c.cells * 2) << c.pixels;
  }
}

TEST_F(RasterReader, PicksTheFinestLevelWithinTheBudget) {
  const RasterPair pair = Write();
  ASSERT_TRUE(m_reader.Open(pair.data));
  EXPECT_EQ(m_reader.Header().levelCount, 3);
  EXPECT_EQ(m_reader.Header().extent.right, kSide);

  const struct {
    const char* what;
    GRsMbr request;
    int32_t width, height;
    int level, rows, columns, firstRow, firstColumn;
  } cases[] = {
      // The 4 x 4 level exceeds the budget of 4.
      {"whole image, small window", Whole(), 100, 100, 1, 2, 2, 0, 0},
      {"whole image, window of 16 cells", Whole(), 1000, 1000, 0, 4, 4, 0, 0},
      // Strictly inside the top-left finest tile: touching edges would
      // meet its neighbours too.
      {"inside one finest tile", {10, 778, 246, 1014}, 100, 100, 0, 1, 1, 0, 0},
      {"inside the bottom-right finest tile", {778, 10, 1014, 246}, 100, 100, 0, 1, 1, 3, 3},
      {"the right half, narrow window", {520, 0, 1024, 1024}, 100, 100, 1, 2, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(m_reader.GetMosaic(c.request, c.width, c.height, m_mosaic));
    EXPECT_EQ(m_mosaic.bitsPerPixel, 32);
    ExpectCellsOfLevel(pair, c.level, c.rows, c.columns, c.firstRow, c.firstColumn);
    const double units = 256.0 * (1 << c.level);
    const GRsMbr covered{c.firstColumn * units, kSide - (c.firstRow + c.rows) * units,
                         (c.firstColumn + c.columns) * units, kSide - c.firstRow * units};
    EXPECT_EQ(m_mosaic.covered.minX, covered.minX);
    EXPECT_EQ(m_mosaic.covered.minY, covered.minY);
    EXPECT_EQ(m_mosaic.covered.maxX, covered.maxX);
    EXPECT_EQ(m_mosaic.covered.maxY, covered.maxY);
  }
}

TEST_F(RasterReader, ARequestOutsideTheImageGivesNoPicture) {
  ASSERT_TRUE(m_reader.Open(Write().data));
  EXPECT_FALSE(m_reader.GetMosaic({2000, 2000, 3000, 3000}, 480, 640, m_mosaic));
  EXPECT_TRUE(m_mosaic.grid.empty());
  EXPECT_EQ(m_mosaic.width, 0);
  Gis_RasterReader closed;
  EXPECT_FALSE(closed.GetMosaic(Whole(), 480, 640, m_mosaic));
}

// The extent ends inside the last column and above the last row: the
// picture keeps the top-left part, its width raised to a multiple of 4.
TEST_F(RasterReader, CutsThePictureAtTheExtent) {
  const RasterPair pair = Write({"--extent", "0", "1024", "901", "101"});
  ASSERT_TRUE(m_reader.Open(pair.data));
  ASSERT_TRUE(m_reader.GetMosaic(Whole(), 100, 100, m_mosaic));
  // Level 1, two map units a pixel: 901 units are 450 pixels, 923 are 461.
  EXPECT_EQ(m_mosaic.width, 452);
  EXPECT_EQ(m_mosaic.height, 461);
  ASSERT_EQ(m_mosaic.grid.size(), 2u);
  EXPECT_EQ(m_mosaic.grid[0].size(), 2u);
  EXPECT_EQ(m_mosaic.covered.minX, 0);
  EXPECT_EQ(m_mosaic.covered.minY, 101);
  EXPECT_EQ(m_mosaic.covered.maxX, 901);
  EXPECT_EQ(m_mosaic.covered.maxY, 1024);
  EXPECT_EQ(PixelAt(0, 0), pair.Tile(1, 0, 0).colour);
  EXPECT_EQ(PixelAt(451, 0), pair.Tile(1, 0, 1).colour);
  EXPECT_EQ(PixelAt(451, 460), pair.Tile(1, 1, 1).colour);
}

TEST_F(RasterReader, AGreyPairGivesGreyLevels) {
  const RasterPair pair = Write({"--bits", "8"});
  ASSERT_TRUE(m_reader.Open(pair.data));
  ASSERT_TRUE(m_reader.GetMosaic(Whole(), 100, 100, m_mosaic));
  EXPECT_EQ(m_mosaic.bitsPerPixel, 8);
  ExpectCellsOfLevel(pair, 1, 2, 2);
  EXPECT_EQ(m_tile.stride, 256u);  // a byte a pixel
}

TEST_F(RasterReader, ReadsBmpTiles) {
  const RasterPair pair = Write({"--format", "bmp"});
  ASSERT_TRUE(m_reader.Open(pair.data));
  ASSERT_TRUE(m_reader.GetMosaic(Whole(), 100, 100, m_mosaic));
  ExpectCellsOfLevel(pair, 1, 2, 2);
}

TEST_F(RasterReader, TakesTheDataFileByItsExtensionInAnyCase) {
  const RasterPair pair = Write();
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    bool opens;
  } cases[] = {{"city.RSD", true}, {"city.Rsd", true}, {"city.rsdx", false},
               {"city.rs", false}, {"city", false},    {"rsd", false}};
  for (const auto& c : cases) {
    const std::string path = m_folder.join(c.name);
    if (path != pair.data) fs::copy_file(pair.data, path, fs::copy_options::overwrite_existing);
    EXPECT_EQ(m_reader.Open(path), c.opens) << c.name;
  }
  // The companion is looked for beside the data file.
  fs::remove(pair.Companion());
  EXPECT_FALSE(m_reader.Open(pair.data));
  EXPECT_FALSE(m_reader.IsOpen());
}

// A pipe or a folder in the place of the data file or its companion opens
// no pair, and nothing waits on the pipe.
TEST_F(RasterReader, APipeOrAFolderInAFilesPlaceOpensNoPair) {
  const RasterPair pair = Write();
  namespace fs = std::filesystem;
  const std::string kept = m_folder.join("kept");
  for (const std::string& file : {pair.data, pair.Companion()})
    for (const bool pipe : {true, false}) {
      fs::rename(file, kept);
      if (pipe)
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      else
        fs::create_directory(file);
      const std::optional<int> opened =
          ombrix_test::AnswerInChild([&] { return int(m_reader.Open(pair.data)); });
      EXPECT_EQ(opened, 0) << file << (pipe ? " pipe" : " folder");
      fs::remove(file);
      fs::rename(kept, file);
    }
  EXPECT_TRUE(m_reader.Open(pair.data));
}

// A PNG tile of another size than the pair's tiles.
std::string SmallTile() {
  QImage image(128, 128, QImage::Format_RGB32);
  image.fill(0x00FF00);
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  image.save(&device, "PNG");
  return bytes.toStdString();
}

// Faults of a pair, each made by changing one field of a good pair. A
// fault of the pair's structure refuses it; a fault of one tile leaves
// that tile's cell (the top-left of the 4 x 4 level) black.
TEST_F(RasterReader, CorruptPairs) {
  enum Outcome { kRefused, kTopLeftBlack };
  struct Case {
    const char* what;
    void (*corrupt)(const RasterPair&);
    Outcome outcome;
  };
  const Case cases[] = {
      {"level 99", [](const RasterPair& p) { PatchFile<int32_t>(p.data, p.levelOffsets[1], 99); },
       kRefused},
      {"a negative level number",
       [](const RasterPair& p) { PatchFile<int32_t>(p.data, p.levelOffsets[0], -1); }, kRefused},
      {"a child pointing at its parent",
       [](const RasterPair& p) {
         PatchFile<uint32_t>(p.data, p.Tile(1, 0, 1).offset + 60, p.Tile(2, 0, 0).offset);
       },
       kRefused},
      {"a child pointing at itself",
       [](const RasterPair& p) {
         PatchFile<uint32_t>(p.data, p.Tile(1, 0, 1).offset + 60, p.Tile(1, 0, 1).offset);
       },
       kRefused},
      {"two parents sharing a child",
       [](const RasterPair& p) {
         PatchFile<uint32_t>(p.data, p.Tile(1, 1, 1).offset + 56, p.Tile(0, 0, 0).offset);
       },
       kRefused},
      {"a level chain back to its first record",
       [](const RasterPair& p) { PatchFile<int32_t>(p.data, p.levelOffsets[2] + 32, 56); },
       kRefused},
      {"a negative next level",
       [](const RasterPair& p) { PatchFile<int32_t>(p.data, p.levelOffsets[0] + 32, -56); },
       kRefused},
      {"a child offset past the end",
       [](const RasterPair& p) {
         PatchFile<uint32_t>(p.data, p.Tile(1, 0, 0).offset + 56, 0xFFFFFFF0u);
       },
       kRefused},
      {"a root record cut by the end",
       [](const RasterPair& p) {
         PatchFile<int32_t>(p.data, p.levelOffsets[2] + 24,
                            static_cast<int32_t>(std::filesystem::file_size(p.data) - 40));
       },
       kRefused},
      {"a data file cut inside a tile record",
       [](const RasterPair& p) {
         std::filesystem::resize_file(p.data, std::filesystem::file_size(p.data) - 1);
       },
       kRefused},
      {"16 bits per pixel", [](const RasterPair& p) { PatchFile<int32_t>(p.data, 44, 16); },
       kRefused},
      {"tile size 0", [](const RasterPair& p) { PatchFile<int32_t>(p.data, 48, 0); }, kRefused},
      {"tile size 4097", [](const RasterPair& p) { PatchFile<int32_t>(p.data, 48, 4097); },
       kRefused},
      {"level count 64", [](const RasterPair& p) { PatchFile<int32_t>(p.data, 40, 64); }, kRefused},
      {"right below left", [](const RasterPair& p) { PatchFile<double>(p.data, 24, -1.0); },
       kRefused},
      {"a top that is not a number",
       [](const RasterPair& p) { PatchFile<double>(p.data, 16, std::nan("")); }, kRefused},
      {"resolution 0",
       [](const RasterPair& p) { PatchFile<double>(p.data, p.levelOffsets[0] + 8, 0.0); },
       kRefused},
      {"an infinite resolution",
       [](const RasterPair& p) { PatchFile<double>(p.data, p.levelOffsets[1] + 16, HUGE_VAL); },
       kRefused},
      {"a tile turned over",
       [](const RasterPair& p) { PatchFile<double>(p.data, p.Tile(0, 2, 2).offset + 40, -5.0); },
       kRefused},
      {"a tile length past the companion",
       [](const RasterPair& p) {
         PatchFile<uint32_t>(p.data, p.Tile(0, 0, 0).offset + 8, 0xFFFFFFF0u);
       },
       kTopLeftBlack},
      {"a tile offset past the companion",
       [](const RasterPair& p) {
         PatchFile<uint32_t>(p.data, p.Tile(0, 0, 0).offset + 4, 0x7FFFFFFFu);
       },
       kTopLeftBlack},
      {"a tile that is no image",
       [](const RasterPair& p) { PatchFile<uint32_t>(p.data, p.Tile(0, 0, 0).offset + 8, 16); },
       kTopLeftBlack},
      {"a PNG of the wrong size",
       [](const RasterPair& p) {
         const std::string tile = SmallTile();
         const uint64_t at = AppendToFile(p.Companion(), tile);
         PatchFile<uint32_t>(p.data, p.Tile(0, 0, 0).offset + 4, static_cast<uint32_t>(at));
         PatchFile<uint32_t>(p.data, p.Tile(0, 0, 0).offset + 8,
                             static_cast<uint32_t>(tile.size()));
       },
       kTopLeftBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RasterPair pair = Write();
    c.corrupt(pair);
    if (c.outcome == kRefused) {
      EXPECT_FALSE(m_reader.Open(pair.data));
      EXPECT_FALSE(m_reader.GetMosaic(Whole(), 1000, 1000, m_mosaic));
      continue;
    }
    ASSERT_TRUE(m_reader.Open(pair.data));
    ASSERT_TRUE(m_reader.GetMosaic(Whole(), 1000, 1000, m_mosaic));
    ASSERT_EQ(m_mosaic.width, 1024);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{255, 255}}) {
      // A last tile of white in the buffer the next one is decoded in.
      m_tile.pixels.assign(256u * 256 * 4, 0xFF);
      EXPECT_EQ(PixelAt(x, y), qRgb(0, 0, 0)) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(256, 0), pair.Tile(0, 0, 1).colour);
    EXPECT_EQ(PixelAt(0, 256), pair.Tile(0, 1, 0).colour);
  }
}

}  // namespace
