// The web tile layer over the web map stand-in: made by `load_remotelayer`,
// drawn into the 480 x 640 screen display, where every window pixel must
// be the pixel of the served tile the tile window puts there.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <set>

#include "carto_exports.h"
#include "geo_mercator.h"
#include "geo_path.h"
#include "hex_text.h"
#include "itf_remote_layer.h"
#include "layer_drawing_fixture.h"
#include "layers/tile_addressing.h"
#include "program_folder.h"
#include "tile_server.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Each `RemoteLayer` test sets a layer up through its interface, draws it against a local
// `TileServer`, and compares the result code, the pixels of `Base()` or the server's list of
// requests. `Look` places the view and keeps its centre in `m_centre`, from which
// `ExpectTilesShown` later works out the expected tiles. A draw writes the chosen level's scale
// back into the display, so tests call `Look` again before they need another scale.
// `RemoteLayerObject` checks a newly made layer without a display or a server.
constexpr double kLon = 116.385, kLat = 39.9056;
constexpr double kZoom15Scale = 18055.99093350616;

// Gives an empty pointer when the factory fails, so callers test the result before use. Hosts set
// through environment variables must be in place before this call; the tests unset them right
// after it.
Gis_ObjPtr<ITF_RemoteLayer> NewRemoteLayer() {
  ITF_Layer* raw = nullptr;
  if (!load_remotelayer(&raw)) return {};
  Gis_ObjPtr<ITF_Layer> layer;
  layer.Adopt(raw);
  Gis_ObjPtr<ITF_RemoteLayer> remote;
  remote.QueryFrom(layer.get(), L"ITF_RemoteLayer");
  return remote;
}

// The default tile's colour at a tile position, and the label square's.
QRgb TileColour(int x, int y, bool satellite) {
  // The remainder keeps red and green within 16 to 215 and gives neighbouring tiles different
  // colours. Tile 26978, 12416 has remainders 178 and 16, so its road colour is (194, 32, 40).
  return qRgb(16 + x % 200, 16 + y % 200, satellite ? 160 : 40);
}
// Red and green of 250 lie above the 215 a tile colour can reach, so a label pixel can't be
// mistaken for a tile.
constexpr QRgb kLabel = qRgb(250, 250, 10);

class RemoteLayer : public LayerDrawingTest {
 protected:
  void SetUp() override {
    LayerDrawingTest::SetUp();
    // A fatal failure here makes googletest skip the test body, so the tests use `m_layer` without
    // checking it again.
    ASSERT_TRUE(m_layer);
    m_layer->SetCacheDir((Geo_PathFromNative(m_cache.path()) + L"/").c_str());
    m_layer->SetHosts(m_server.Host().c_str());
    m_layer->SetVisible(1);
    Look(20000);
  }
  // A failed assertion returns from this function only; the calling test goes on.
  void Look(double scale) {
    LonLatToMercator(kLon, kLat, m_centre[0], m_centre[1]);
    ASSERT_EQ(m_screen.Trans()->SetScale(&scale), 1);
    ASSERT_EQ(m_screen.Trans()->SetCenter(m_centre), 1);
  }
  int32_t Draw() { return m_layer->Draw(m_screen.display.get(), nullptr, nullptr); }
  // Every 16th window pixel, and those beside the tile seams, against the
  // tile the window puts there.
  void ExpectTilesShown(bool satellite) {
    // The level is fixed at 15, so this check fits only views whose scale chooses that level, such
    // as the 20000 set in `SetUp`.
    TileWindow w;
    ASSERT_TRUE(ComputeTileWindow(m_centre[0], m_centre[1], kWindowWidth, kWindowHeight, 15, &w));
    const QImage base = Base();
    int checked = 0;
    for (int y = 0; y < kWindowHeight; ++y) {
      for (int x = 0; x < kWindowWidth; ++x) {
        // Window pixels become mosaic pixels, counted from the corner of tile `x0`, `y0`. With an
        // `xOffset` of 200, window column 100 is mosaic column 300: tile `x0 + 1`, column 44
        // inside it.
        const int mx = x + w.xOffset, my = y + w.yOffset;
        const bool seam = mx % 256 == 0 || mx % 256 == 255 || my % 256 == 0 || my % 256 == 255;
        if (!seam && (x % 16 || y % 16)) continue;
        // The label square fills columns and rows 96 to 159 of each satellite tile, 64 pixels each
        // way.
        const bool label =
            satellite && mx % 256 >= 96 && mx % 256 < 160 && my % 256 >= 96 && my % 256 < 160;
        const QRgb want = label ? kLabel : TileColour(w.x0 + mx / 256, w.y0 + my / 256, satellite);
        ASSERT_EQ(base.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        ++checked;
      }
    }
    // The grid of every 16th pixel gives only 30 x 40 = 1200 checks, so passing 2000 proves that
    // seam pixels were compared too.
    EXPECT_GT(checked, 2000);
  }

  // Members are built in this order and destroyed in reverse: the program folder exists before the
  // layer is made, and the layer is released before the server stops and the folders go.
  ombrix_test::ProgramFolder m_program;
  ombrix_test::TempFolder m_cache;
  TileServer m_server;
  Gis_ObjPtr<ITF_RemoteLayer> m_layer = NewRemoteLayer();
  double m_centre[2] = {0, 0};
};

TEST_F(RemoteLayer, WindowPixelsAreTheServedTilesAtTheirOffsets) {
  ASSERT_EQ(Draw(), kDrawn);
  ExpectTilesShown(false);
  double scale = 0;
  m_screen.Trans()->GetScale(&scale);
  // The view was set to 20000; drawing moved it to the exact scale of level 15.
  EXPECT_EQ(scale, kZoom15Scale);
}

TEST_F(RemoteLayer, SatelliteTilesCarryTheirLabelsOnTop) {
  m_layer->SetMapType(1);
  ASSERT_EQ(Draw(), kDrawn);
  ExpectTilesShown(true);
}

// Drawn again from the cache alone: the server is asked nothing more.
TEST_F(RemoteLayer, ASecondPassDrawsFromTheCache) {
  ASSERT_EQ(Draw(), kDrawn);
  const size_t asked = m_server.Requests().size();
  // A view 480 pixels wide touches at least 2 tile columns and one 640 high at least 3 rows, hence
  // 6 tiles or more.
  EXPECT_GE(asked, 6u);
  ASSERT_EQ(Draw(), kDrawn);
  EXPECT_EQ(m_server.Requests().size(), asked);
  ExpectTilesShown(false);
}

// Scales are denominators, so 60000 is a smaller scale than the minimum of 50000 and is refused,
// while 40000 passes. A limit of 0 sets no bound. `Look` runs in every case because an earlier
// draw may have changed the scale.
TEST_F(RemoteLayer, DrawResults) {
  const struct {
    const char* name;
    int32_t mapType, mode;
    double minScale, maxScale, scale;
    int32_t result;
  } cases[] = {
      {"no range", 0, 1, 0, 0, 20000, kDrawn},
      {"above the minimum scale", 0, 1, 50000, 0, 60000, kDrawOutOfScale},
      {"below the minimum scale", 0, 1, 50000, 0, 40000, kDrawn},
      {"below the maximum scale", 0, 1, 0, 1000, 500, kDrawOutOfScale},
      {"map type 7", 7, 1, 0, 0, 20000, kDrawUnable},
      {"mode 5", 0, 5, 0, 0, 20000, kDrawUnable},
  };
  for (const auto& c : cases) {
    m_layer->SetMapType(c.mapType);
    m_layer->SetMode(c.mode);
    m_layer->SetScaleRange(c.minScale, c.maxScale);
    Look(c.scale);
    EXPECT_EQ(Draw(), c.result) << c.name;
  }
  EXPECT_EQ(m_layer->GetMapType(), 0);
  m_layer->SetMapType(7);
  // Numbers out of range are not kept as given: 7 reads back as 4 and 5 as 2, and the table above
  // shows that drawing with them is refused.
  EXPECT_EQ(m_layer->GetMapType(), 4);
  m_layer->SetMode(5);
  EXPECT_EQ(m_layer->GetMode(), 2);
  m_layer->SetMode(0);
  EXPECT_EQ(m_layer->GetMode(), 0);
  m_layer->SetVisible(0);
  EXPECT_EQ(Draw(), kDrawHidden);
  // Visibility is tested before the target: a hidden layer reports hidden even without a display.
  EXPECT_EQ(m_layer->Draw(nullptr, nullptr, nullptr), kDrawHidden);
  m_layer->SetVisible(1);
  EXPECT_EQ(m_layer->Draw(nullptr, nullptr, nullptr), kDrawNoTarget);
  EXPECT_EQ(m_layer->DrawToCache(nullptr, 0, nullptr, nullptr), kDrawNoTarget);
}

// No usable host, or a view outside the GCJ-02 area, plans nothing.
TEST_F(RemoteLayer, NothingPlannedDrawsNothing) {
  for (const wchar_t* hosts : {L"", L" ;\t; ", L"bad host"}) {
    m_layer->SetHosts(hosts);
    EXPECT_EQ(Draw(), kDrawUnable) << std::wstring(hosts).size();
    // The list reads back exactly as written, even when no entry in it is usable.
    EXPECT_STREQ(m_layer->GetHosts(), hosts);
  }
  m_layer->SetHosts(m_server.Host().c_str());
  double scale = 20000, centre[2] = {0, 0};
  LonLatToMercator(60, 39.9, centre[0], centre[1]);
  m_screen.Trans()->SetScale(&scale);
  m_screen.Trans()->SetCenter(centre);
  EXPECT_EQ(Draw(), kDrawUnable);
  EXPECT_TRUE(m_server.Requests().empty());
}

// The static image comes from the first host of the list, whatever the
// others; the scale becomes the image's level.
TEST_F(RemoteLayer, StaticModeAsksTheFirstHost) {
  m_layer->SetMode(0);
  // The higher address stands first on purpose: tile requests take hosts in ascending order and
  // would begin with 127.0.0.1.
  m_layer->SetHosts((m_server.Host(2) + L";" + m_server.Host(1)).c_str());
  Look(10000);
  ASSERT_EQ(Draw(), kDrawn);
  const std::vector<ServedRequest> asked = m_server.Requests();
  // One request converts the centre's coordinates, the other fetches the image.
  ASSERT_EQ(asked.size(), 2u);
  for (const ServedRequest& r : asked) EXPECT_EQ(r.local, "127.0.0.2");
  EXPECT_EQ(Base().pixel(10, 10) & 0xFFFFFF, qRgb(30, 60, 90) & 0xFFFFFF);
  double scale = 0;
  m_screen.Trans()->GetScale(&scale);
  EXPECT_DOUBLE_EQ(scale, 15118.110236220473);
}

// A picture of 5600 x 5600 pixels (a small PNG of one colour) answered for
// one tile and for the static image is drawn neither time: its header
// refuses it before its pixels are decoded. The other tiles are drawn.
TEST_F(RemoteLayer, PicturesLargerThanAskedAreNotDrawn) {
  QImage picture(5600, 5600, QImage::Format_RGB32);
  // Green 0 lies below the 16 every tile colour has at least, so finding this colour can only mean
  // the picture was drawn.
  const QRgb colour = qRgb(200, 0, 200);
  picture.fill(colour);
  QByteArray png;
  QBuffer device(&png);
  device.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&device, "PNG"));
  // The fragment continues a JSON object opened by each script step below, which supplies the
  // `match` key; hence the leading comma and the closing brace.
  const std::string body =
      R"(,"body_hex":")" + ombrix_test::HexOf(png.constData(), size_t(png.size())) + R"("})";
  const TileServer server(
      {R"({"match":"/vt/lyrs=m@")" + body, R"({"match":"/staticimage")" + body});
  m_layer->SetHosts(server.Host().c_str());
  const auto colours = [&] {
    const QImage base = Base();
    std::set<QRgb> seen;
    for (int y = 0; y < base.height(); ++y)
      for (int x = 0; x < base.width(); ++x) seen.insert(base.pixel(x, y) & 0xFFFFFF);
    return seen;
  };
  ASSERT_EQ(Draw(), kDrawn);
  std::set<QRgb> seen = colours();
  EXPECT_EQ(seen.count(colour & 0xFFFFFF), 0u);
  TileWindow w;
  ASSERT_TRUE(ComputeTileWindow(m_centre[0], m_centre[1], kWindowWidth, kWindowHeight, 15, &w));
  int tilesShown = 0, tiles = 0;
  // The set holds a colour once at most, so each tile adds 0 or 1 and the sum counts the tiles
  // that reached the screen.
  for (int x = w.x0; x <= w.x1; ++x)
    for (int y = w.y0; y <= w.y1; ++y, ++tiles)
      tilesShown += int(seen.count(TileColour(x, y, false) & 0xFFFFFF));
  EXPECT_EQ(tilesShown, tiles - 1);

  m_layer->SetMode(0);
  Look(10000);
  ASSERT_EQ(Draw(), kDrawn);
  seen = colours();
  EXPECT_EQ(seen.count(colour & 0xFFFFFF), 0u);
  // `rfind` from position 0 is a prefix test. It proves the image was requested, so the missing
  // colour is not due to a draw that never asked.
  EXPECT_EQ(server.Requests().back().path.rfind("/staticimage", 0), 0u);
}

TEST_F(RemoteLayer, RoutesAppendUntilCleared) {
  const std::wstring host = m_server.Host();
  // The directions host is taken when a layer is made. `m_layer` was made before this line and
  // keeps the default host, which the end of the test relies on.
  setenv("OMBRIX_DIRECTIONS_HOST", std::string(host.begin(), host.end()).c_str(), 1);
  Gis_ObjPtr<ITF_RemoteLayer> layer = NewRemoteLayer();
  unsetenv("OMBRIX_DIRECTIONS_HOST");
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->RequestRoute(m_centre[0], m_centre[1], m_centre[0] + 500, m_centre[1]), 1);
  ASSERT_EQ(layer->RequestRoute(m_centre[0], m_centre[1], m_centre[0] + 500, m_centre[1]), 1);
  const std::vector<RoutePoint> route = layer->GetRoute();
  // Each reply adds 3 points, so index 3 is the first point of the second route.
  ASSERT_EQ(route.size(), 6u);
  EXPECT_DOUBLE_EQ(route[3].longitude, -120.2);
  EXPECT_DOUBLE_EQ(route[3].latitude, 38.5);
  layer->ClearRoute();
  EXPECT_TRUE(layer->GetRoute().empty());
  // The default directions host is a placeholder that never resolves.
  EXPECT_EQ(m_layer->RequestRoute(m_centre[0], m_centre[1], m_centre[0] + 500, m_centre[1]), 0);
  EXPECT_TRUE(m_layer->GetRoute().empty());
}

TEST(RemoteLayerObject, NewLayerDefaults) {
  ombrix_test::ProgramFolder program;
  setenv("OMBRIX_TILE_HOSTS", "a.example;b.example:8080", 1);
  Gis_ObjPtr<ITF_RemoteLayer> layer = NewRemoteLayer();
  unsetenv("OMBRIX_TILE_HOSTS");
  ASSERT_TRUE(layer);
  EXPECT_STREQ(layer->GetHosts(), L"a.example;b.example:8080");
  EXPECT_STREQ(layer->GetName(), L"Gis_RemoteLayer");
  EXPECT_STREQ(layer->GetClassName(), L"Gis_RemoteLayer");
  EXPECT_EQ(layer->IsVisible(), 0);
  EXPECT_EQ(layer->GetUserByte(), 0xFF);
  EXPECT_EQ(layer->GetMapType(), 0);
  EXPECT_EQ(layer->GetMode(), 1);
  EXPECT_EQ(layer->GetMapUnits(), 1);
  EXPECT_EQ(layer->IsSelectable(), 0);
  EXPECT_EQ(layer->DrawSelectionToCache(nullptr, 0, nullptr, nullptr), 7);
  EXPECT_EQ(layer->Save(nullptr, nullptr), uint32_t(-1));
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(layer->Clone(&copy), 0);
  Gis_EnvelopeRect extent{};
  ASSERT_EQ(layer->GetExtent(&extent), 1);
  // These are the Mercator values of longitude 73 and latitude 3.5, compared exactly.
  EXPECT_EQ(extent.left, 8126322.828);
  EXPECT_EQ(extent.bottom, 387254.106);
  EXPECT_EQ(Geo_PathFromNative(program.path()) + L"/VMapData/GMap/", layer->GetCacheDir());
  for (const wchar_t* name : {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_Layer",
                              L"ITF_RemoteLayer", L"Gis_RemoteLayer"}) {
    Gis_ObjPtr<ITF_Obj> asked;
    EXPECT_TRUE(asked.QueryFrom(layer.get(), name)) << name;
  }
  Gis_ObjPtr<ITF_Obj> other;
  EXPECT_FALSE(other.QueryFrom(layer.get(), L"ITF_RasterLayer"));
  // A null output pointer is refused with 0.
  EXPECT_EQ(load_remotelayer(nullptr), 0);
}

}  // namespace
