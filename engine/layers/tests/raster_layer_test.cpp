// The raster layer over pairs written by tools/rasterpair: opening by
// `load_rasterlayer`, and drawing into the 480 x 640 screen display, where
// each tile's colour must lie where the display transformation puts the
// tile.

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <random>

#include "carto_exports.h"
#include "core_test_util.h"
#include "geo_path.h"
#include "itf_raster_layer.h"
#include "layer_drawing_fixture.h"
#include "layers/gis_raster_reader.h"
#include "raster_pair_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Checks a raster layer from opening to pixels. A typical test writes a pair to a temporary
// folder, opens it through Load, sets the visible extent with Show, draws, and compares the base
// image with colours or pixels worked out apart from the layer. The extent must be set before the
// draw, since the device rectangles used for checking come from the same transformation. Other
// tests pin down result codes, refused paths, the state of an unopened layer and what a saved
// record keeps.
constexpr double kSide = 1024;  // the pair's image, map units

// An empty pointer stands for a refused path, so callers can test the result directly. Adopt takes
// over the reference the loader hands out without adding one, which is why a freshly loaded layer
// counts exactly 1.
Gis_ObjPtr<ITF_Layer> Load(const std::string& path) {
  ITF_Layer* raw = nullptr;
  if (!load_rasterlayer(Geo_PathFromNative(path).c_str(), &raw)) return {};
  Gis_ObjPtr<ITF_Layer> layer;
  layer.Adopt(raw);
  return layer;
}

Gis_ObjPtr<ITF_RasterLayer> AsRaster(ITF_Layer* layer) {
  Gis_ObjPtr<ITF_RasterLayer> raster;
  raster.QueryFrom(layer, L"ITF_RasterLayer");
  return raster;
}

class RasterLayer : public LayerDrawingTest {
 protected:
  // The file name is fixed, so a second call within one test replaces the earlier pair. The tile
  // list to compare with is the one from the latest call.
  RasterPair Write(const std::vector<std::string>& options = {}) {
    return WriteRasterPair(m_folder, "city.rsd", options);
  }
  void Show(const Gis_EnvelopeRect& visible) {
    ASSERT_EQ(m_screen.Trans()->SetVisibleExtent(&visible), 1);
  }
  // The device rectangle of a tile as the display transformation gives it.
  RECT DeviceRectOf(const RasterTile& tile, double units) {
    // Rows count downwards from the image's top while map y grows upwards, so the row is
    // subtracted. At level 1 a tile is 512 units wide, and row 1, column 0 gives left 0, top 512,
    // right 512, bottom 0.
    const double left = tile.column * units, top = kSide - tile.row * units;
    const Gis_EnvelopeRect envelope{left, top, left + units, top - units};
    RECT device{};
    m_screen.Trans()->EnvelopeToDeviceRect(&envelope, &device);
    return device;
  }
  // Each tile of `level` that lies in the window shows its colour at the
  // middle of its device rectangle, and fills that rectangle's inside.
  void ExpectTilesOfLevelShown(const RasterPair& pair, int level) {
    const QImage base = Base();
    // Each level doubles the map units a tile spans: 256 at level 0, 512 at level 1, 1024 at level
    // 2.
    const double units = 256.0 * (1 << level);
    int seen = 0;
    for (const RasterTile& tile : pair.tiles) {
      if (tile.level != level) continue;
      const RECT r = DeviceRectOf(tile, units);
      // Two pixels are taken off each side so that rounding at a tile's edge cannot fail the
      // count, and the rest is clipped to the window because a tile may reach beyond it.
      const RECT inner{std::max<LONG>(r.left + 2, 0), std::max<LONG>(r.top + 2, 0),
                       std::min<LONG>(r.right - 2, kWindowWidth),
                       std::min<LONG>(r.bottom - 2, kWindowHeight)};
      // Tiles outside the window, or too small to keep an inside, have nothing to count.
      if (inner.right <= inner.left || inner.bottom <= inner.top) continue;
      ++seen;
      const int area = (inner.right - inner.left) * (inner.bottom - inner.top);
      EXPECT_EQ(CountOf(base, tile.colour, inner), area)
          << "tile " << tile.row << "," << tile.column << " of level " << level;
    }
    // Without this the check would pass when every tile had been skipped.
    EXPECT_GT(seen, 0);
  }

  // Belongs to the fixture, so it outlives the layers a test body holds and their files stay in
  // place until those are released.
  ombrix_test::TempFolder m_folder;
};

TEST_F(RasterLayer, OpensAPairNamedAfterItsDataFile) {
  const struct {
    const char* kind;
    int32_t units;
  } cases[] = {{"1", 0}, {"2", 1}};
  for (const auto& c : cases) {
    // The four extent numbers are given as left, top, right, bottom and all differ, so two swapped
    // edges would show in the checks below.
    const RasterPair pair =
        Write({"--kind", c.kind, "--extent", "10", "1000", "900", "20", "--origin", "0", "1024"});
    Gis_ObjPtr<ITF_Layer> layer = Load(pair.data);
    ASSERT_TRUE(layer) << c.kind;
    EXPECT_EQ(layer->GetRefCount(), 1u);
    EXPECT_STREQ(layer->GetName(), L"city");
    EXPECT_EQ(layer->GetMapUnits(), c.units);
    Gis_EnvelopeRect extent{};
    EXPECT_EQ(layer->GetExtent(&extent), 1);
    EXPECT_EQ(extent.left, 10);
    EXPECT_EQ(extent.top, 1000);
    EXPECT_EQ(extent.right, 900);
    EXPECT_EQ(extent.bottom, 20);
    EXPECT_EQ(Geo_PathToNative(AsRaster(layer.get())->GetPath()), pair.data);
    double factor = 0;
    EXPECT_EQ(layer->GetScaleFactor(&factor), 1);
    EXPECT_EQ(factor, 1.0);
  }
}

TEST_F(RasterLayer, ANewLayerIsClosedVisibleAndSelectsNothing) {
  auto layer = Make<ITF_RasterLayer>(L"Gis_RasterLayer", L"ITF_RasterLayer");
  ASSERT_TRUE(layer);
  EXPECT_STREQ(layer->GetClassName(), L"Gis_RasterLayer");
  for (const wchar_t* name : {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Layer",
                              L"ITF_RasterLayer", L"Gis_RasterLayer"}) {
    Gis_ObjPtr<ITF_Obj> part;
    EXPECT_TRUE(part.QueryFrom(layer.get(), name)) << Narrow(name);
  }
  // Until a path is given, the class name serves as the layer's name.
  EXPECT_STREQ(layer->GetName(), L"Gis_RasterLayer");
  EXPECT_STREQ(layer->GetPath(), L"");
  EXPECT_EQ(layer->GetMapUnits(), 1);
  EXPECT_EQ(layer->IsVisible(), 1);
  EXPECT_EQ(layer->GetUserByte(), 255);
  // The request is accepted without effect: the layer stays unselectable, and selecting by an
  // envelope finds nothing.
  layer->SetSelectable(1);
  EXPECT_EQ(layer->IsSelectable(), 0);
  const Gis_EnvelopeRect all{0, 10, 10, 0};
  EXPECT_EQ(layer->SelectByEnvelope(&all, 0, 0), 0);
  EXPECT_EQ(layer->GetSelectionCount(), 0);
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(layer->Clone(&copy), 0);
}

TEST_F(RasterLayer, OpensOnlyDataFilesWithTheirCompanion) {
  const RasterPair pair = Write();
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    bool opens;
  } cases[] = {{"city.RSD", true}, {"city.rsdx", false}, {"city.rs", false}, {"city", false}};
  for (const auto& c : cases) {
    const std::string path = m_folder.join(c.name);
    // Only the data file is copied. Each copy keeps the stem "city", so the companion from Write
    // lies beside it and a refusal comes from the extension alone.
    fs::copy_file(pair.data, path, fs::copy_options::overwrite_existing);
    EXPECT_EQ(bool(Load(path)), c.opens) << c.name;
  }
  // A marker address that is never dereferenced. It shows that a failed load leaves the caller's
  // pointer as it was, so callers must go by the result and not expect null.
  ITF_Layer* untouched = reinterpret_cast<ITF_Layer*>(8);
  EXPECT_EQ(load_rasterlayer(L"/nowhere/city.rsd", &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<ITF_Layer*>(8));
  EXPECT_EQ(load_rasterlayer(Geo_PathFromNative(pair.data).c_str(), nullptr), 0);
  EXPECT_EQ(load_rasterlayer(nullptr, &untouched), 0);

  auto layer = Make<ITF_RasterLayer>(L"Gis_RasterLayer", L"ITF_RasterLayer");
  // A failed open still changes the layer: the name is already taken from the file, while the path
  // stays empty.
  EXPECT_EQ(layer->Open(L"/nowhere/city.rsd", 1), 0);
  EXPECT_STREQ(layer->GetPath(), L"");
  EXPECT_STREQ(layer->GetName(), L"city");
  // Without a folder the name is empty and the path stays.
  EXPECT_EQ(layer->Open(L"city.rsd", 1), 0);
  EXPECT_STREQ(layer->GetName(), L"");
  EXPECT_STREQ(layer->GetPath(), L"city.rsd");
}

TEST_F(RasterLayer, DrawsEachTileWhereTheTransformationPutsIt) {
  const RasterPair pair = Write();
  Gis_ObjPtr<ITF_Layer> layer = Load(pair.data);
  ASSERT_TRUE(layer);
  // The level follows from the tile count. Level 0 has 16 tiles for the whole image, over the
  // limit, so level 1 with its 4 is drawn. A quarter meets few enough level 0 tiles to use them.
  // Looking beyond the image adds no tiles, so the third case picks the same level as the first.
  const struct {
    const char* what;
    Gis_EnvelopeRect visible;
    int level;
  } cases[] = {
      // 480 x 640 allows 12 tiles: the 4 x 4 level is too many.
      {"the whole image", {0, kSide, kSide, 0}, 1},
      {"a quarter", {0, kSide, 512, 512}, 0},
      {"beyond the image", {-500, kSide + 500, kSide + 500, -500}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.visible);
    ASSERT_EQ(layer->Draw(m_screen.display.get(), nullptr, nullptr), kDrawn);
    ExpectTilesOfLevelShown(pair, c.level);
  }
}

TEST_F(RasterLayer, AGreyPairDrawsGrey) {
  const RasterPair pair = Write({"--bits", "8"});
  Gis_ObjPtr<ITF_Layer> layer = Load(pair.data);
  ASSERT_TRUE(layer);
  Show({0, kSide, kSide, 0});
  ASSERT_EQ(layer->Draw(m_screen.display.get(), nullptr, nullptr), kDrawn);
  ExpectTilesOfLevelShown(pair, 1);
}

// The extent ends inside the last column and row: the picture covers the
// intersection only, and beyond it the base shows.
TEST_F(RasterLayer, ACutPairCoversTheIntersection) {
  // The edges 901 and 101 both fall inside the last column and row of tiles, so these are cut and
  // not dropped.
  const RasterPair pair = Write({"--extent", "0", "1024", "901", "101"});
  Gis_ObjPtr<ITF_Layer> layer = Load(pair.data);
  ASSERT_TRUE(layer);
  Show({0, kSide, kSide, 0});
  const QImage before = Base();
  ASSERT_EQ(layer->Draw(m_screen.display.get(), nullptr, nullptr), kDrawn);
  const QImage after = Base();
  RECT covered{};
  const Gis_EnvelopeRect intersection{0, 1024, 901, 101};
  m_screen.Trans()->EnvelopeToDeviceRect(&intersection, &covered);
  RECT whole{};
  const Gis_EnvelopeRect image{0, kSide, kSide, 0};
  m_screen.Trans()->EnvelopeToDeviceRect(&image, &whole);
  EXPECT_EQ(after.pixel(covered.left + 2, covered.top + 2), pair.Tile(1, 0, 0).colour);
  // Right and bottom are exclusive: the last covered pixel is right - 1, so right - 3 lies as far
  // inside as left + 2 does on the other side.
  EXPECT_EQ(after.pixel(covered.right - 3, covered.bottom - 3), pair.Tile(1, 1, 1).colour);
  // Right of and below the covered rectangle nothing changed.
  EXPECT_EQ(after.pixel(covered.right + 2, covered.top + 2),
            before.pixel(covered.right + 2, covered.top + 2));
  EXPECT_EQ(after.pixel(covered.left + 2, covered.bottom + 2),
            before.pixel(covered.left + 2, covered.bottom + 2));
  // Were the two equal, the pixel checked to the right would lie outside the image anyway and
  // prove nothing about the cut.
  EXPECT_LT(covered.right, whole.right);
}

TEST_F(RasterLayer, DrawResults) {
  const RasterPair pair = Write();
  Gis_ObjPtr<ITF_Layer> layer = Load(pair.data);
  ASSERT_TRUE(layer);
  Show({0, kSide, kSide, 0});
  const QImage untouched = Base();
  const int32_t cacheId = m_screen.display->GetCacheId();

  EXPECT_EQ(layer->Draw(nullptr, nullptr, nullptr), kDrawNoTarget);
  EXPECT_EQ(layer->DrawToCache(nullptr, cacheId, nullptr, nullptr), kDrawNoTarget);
  EXPECT_EQ(layer->DrawInCache(m_screen.display.get(), cacheId, nullptr, nullptr), -1);
  EXPECT_EQ(layer->DrawSelectionToCache(m_screen.caches.get(), cacheId, nullptr, nullptr), 7);

  layer->SetVisible(0);
  EXPECT_EQ(layer->Draw(m_screen.display.get(), nullptr, nullptr), kDrawHidden);
  // Visibility is tested before the target: the same null display gave kDrawNoTarget while the
  // layer was visible.
  EXPECT_EQ(layer->Draw(nullptr, nullptr, nullptr), kDrawHidden);
  layer->SetVisible(1);

  double scale = 0;
  m_screen.Trans()->GetScale(&scale);
  // With a current scale s, a minimum of s / 2 stops the drawing because s is above it, and a
  // maximum of 2s because s is below it. The minimum is thus the upper bound of the scale number.
  // Limits of 0.0001 at both ends still draw, so values that small count as no limit.
  const struct {
    double minScale, maxScale;
    int32_t result;
  } ranges[] = {
      {scale / 2, 0, kDrawOutOfScale},
      {0, scale * 2, kDrawOutOfScale},
      {0.0001, 0.0001, kDrawn},
  };
  for (const auto& r : ranges) {
    layer->SetScaleRange(r.minScale, r.maxScale);
    EXPECT_EQ(layer->DrawToCache(m_screen.caches.get(), cacheId, nullptr, nullptr), r.result)
        << r.minScale << " " << r.maxScale;
  }
  // The last range reported kDrawn, yet drawing to the cache must leave the base alone.
  EXPECT_TRUE(Base() == untouched);

  // An extent outside the image draws nothing and is still drawn.
  layer->SetScaleRange(0, 0);
  const Gis_EnvelopeRect outside{5000, 6000, 6000, 5000};
  // The visible extent still shows the whole image, so an unchanged base proves that the extent
  // passed in decides what is drawn.
  EXPECT_EQ(layer->Draw(m_screen.display.get(), &outside, nullptr), kDrawn);
  EXPECT_TRUE(Base() == untouched);
}

// Tiles of noise for the pair writer's --tiles, in `folder`: a pixel taken
// from a neighbour's place shows.
void WriteNoiseTiles(const std::string& folder, int levels, int side, bool grey) {
  std::filesystem::create_directories(folder);
  // The fixed seed gives the same noise on every run, so a failure can be repeated. Levels are
  // filled independently and not scaled from one another, so a pixel from the wrong level shows
  // too.
  std::mt19937 noise(7);
  for (int level = 0; level < levels; ++level) {
    // The coarsest level is a single tile and each finer one doubles the count a side: with 3
    // levels, 4, 2 and 1.
    const int count = 1 << (levels - 1 - level);
    for (int row = 0; row < count; ++row)
      for (int column = 0; column < count; ++column) {
        QImage tile(side, side, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
          for (int x = 0; x < side; ++x) {
            if (grey)
              tile.scanLine(y)[x] = static_cast<uchar>(noise());
            else
              tile.setPixel(x, y, 0xFF000000u | (noise() & 0xFFFFFF));
          }
        const std::string name = std::to_string(level) + "-" + std::to_string(row) + "-" +
                                 std::to_string(column) + ".png";
        ASSERT_TRUE(tile.save(QString::fromStdString(folder + "/" + name)));
      }
  }
}

// Each tile is stretched on its own, with the whole picture's mapping: the
// layer draws, pixel for pixel, what one nearest-neighbour stretch of the
// assembled picture onto its device rectangle would, the seams between
// tiles included, and leaves the rest of the base as it was.
TEST_F(RasterLayer, DrawsWhatOneStretchOfTheWholePictureWould) {
  // Four tiles a side make the finest level 200 pixels wide for tiles of 50, and 168 for tiles of
  // 42. Since 42 is no multiple of 4, code that took the width of a row for its stride would slip.
  const struct {
    const char* what;
    std::vector<std::string> options;  // levels 3 and the tile side are added
    int side;
    bool grey;
    Gis_EnvelopeRect visible;
  } cases[] = {
      {"colour, the whole image", {}, 50, false, {0, 200, 200, 0}},
      {"colour, enlarged, tiles cut by the window", {}, 50, false, {37, 161, 111, 87}},
      {"colour, beyond the image", {}, 50, false, {-150, 350, 350, -150}},
      {"colour, one tile's edges", {}, 50, false, {50, 100, 100, 50}},
      {"grey rows of 42 bytes, padded", {"--bits", "8"}, 42, true, {5, 150, 120, 20}},
      {"colour, cut at the extent",
       {"--extent", "0", "200", "151", "23"},
       50,
       false,
       {-20, 210, 210, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tiles = m_folder.join(std::string("tiles-") + (c.grey ? "grey" : "colour") +
                                            std::to_string(c.side));
    // Cases with the same kind and side share one folder of tiles, so the noise is written once
    // for each combination.
    if (!std::filesystem::exists(tiles)) WriteNoiseTiles(tiles, 3, c.side, c.grey);
    std::vector<std::string> options{"--levels", "3",  "--tile", std::to_string(c.side),
                                     "--tiles",  tiles};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const RasterPair pair = Write(options);
    Gis_ObjPtr<ITF_Layer> layer = Load(pair.data);
    ASSERT_TRUE(layer);
    Show(c.visible);
    const QImage before = Base();
    ASSERT_EQ(layer->Draw(m_screen.display.get(), nullptr, nullptr), kDrawn);
    const QImage after = Base();

    // The picture the reader gives for the same window, its tiles decoded.
    Gis_EnvelopeRect area{};
    // The extent is read back from the transformation, not taken from the case, so the reader is
    // asked about the window as it really stands.
    m_screen.Trans()->GetVisibleExtent(&area);
    Gis_RasterReader reader;
    ASSERT_TRUE(reader.Open(Geo_PathFromNative(pair.data)));
    RasterMosaic mosaic;
    // The expected picture comes from the reader itself, so this test judges the placing and
    // stretching of tiles, not the choice of level or the decoding.
    ASSERT_TRUE(reader.GetMosaic(GRsMbr::FromEnvelope(area), kWindowWidth, kWindowHeight, mosaic));
    std::vector<std::vector<RasterTilePixels>> decoded(mosaic.grid.size());
    for (size_t row = 0; row < mosaic.grid.size(); ++row) {
      decoded[row].resize(mosaic.grid[row].size());
      for (size_t column = 0; column < mosaic.grid[row].size(); ++column)
        reader.ReadTile(mosaic, row, column, decoded[row][column]);
    }
    // Coordinates count from the top-left of the mosaic, not of the image. With tiles of 50, x =
    // 120 is column 20 of the third cell, at byte 80 of a 32-bit row. Both must lie within the
    // mosaic's size.
    const auto pictureAt = [&](int64_t x, int64_t y) {
      const RasterTilePixels& tile = decoded[y / c.side][x / c.side];
      const uint8_t* at = tile.pixels.data() + static_cast<size_t>(y % c.side) * tile.stride;
      if (mosaic.bitsPerPixel == 8) return qRgb(at[x % c.side], at[x % c.side], at[x % c.side]);
      QRgb pixel;
      std::memcpy(&pixel, at + 4 * (x % c.side), sizeof pixel);
      return pixel;
    };
    const Gis_EnvelopeRect covered = mosaic.covered.ToEnvelope();
    RECT target{};
    m_screen.Trans()->EnvelopeToDeviceRect(&covered, &target);
    // The rectangle can start left of or above the window and be larger than it. Offsets are
    // measured from its own corner, and 64 bits keep the products below from overflowing.
    const int64_t width = target.right - target.left, height = target.bottom - target.top;

    int wrong = 0, drawn = 0;
    for (int y = 0; y < kWindowHeight; ++y)
      for (int x = 0; x < kWindowWidth; ++x) {
        const int64_t dx = x - target.left, dy = y - target.top;
        const bool inside = dx >= 0 && dx < width && dy >= 0 && dy < height;
        drawn += inside;
        // Division rounds down, so for a picture 200 wide on 480 device pixels, offset 119 reads
        // column 49 and offset 120 reads column 50, the first of the next tile. Scaling each tile
        // by its own rounded size would shift such seams.
        const QRgb expected =
            inside ? pictureAt(dx * mosaic.width / width, dy * mosaic.height / height)
                   : before.pixel(x, y);
        // The counter moves only on a mismatch, so the first one is reported with its place and
        // the rest are merely counted.
        if (after.pixel(x, y) != expected && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(drawn, 0);
  }
}

// A map keeps only the layer's class: read back, it has no pair and draws
// nothing.
TEST_F(RasterLayer, ARecordGivesAClosedLayer) {
  Gis_ObjPtr<ITF_Layer> layer = Load(Write().data);
  ASSERT_TRUE(layer);
  auto stream = NewStream();
  const uint32_t written = layer->SaveObject(stream.get());
  // The class name has 15 characters of two bytes each, which with the other eight bytes makes 38.
  // Nothing is left over for a path.
  EXPECT_EQ(written, 4u + 4u + 2u * 15u);
  stream->Seek(0, kSeekBegin);
  Gis_ObjPtr<ITF_Obj> loaded;
  // Reading must consume exactly what was written, or whatever follows in a stream would be read
  // from the wrong place.
  ASSERT_EQ(LoadObjectWithFreshContext(stream, &loaded), written);
  Gis_ObjPtr<ITF_RasterLayer> back;
  ASSERT_TRUE(back.QueryFrom(loaded.get(), L"ITF_RasterLayer"));
  EXPECT_STREQ(back->GetPath(), L"");
  Show({0, kSide, kSide, 0});
  const QImage untouched = Base();
  // kDrawn does not mean that pixels changed: a layer without a pair reports it too, so the base
  // is compared as well.
  EXPECT_EQ(back->Draw(m_screen.display.get(), nullptr, nullptr), kDrawn);
  EXPECT_TRUE(Base() == untouched);
}

}  // namespace
