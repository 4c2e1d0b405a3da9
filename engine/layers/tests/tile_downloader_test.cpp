// The tile downloader against the web map stand-in on 127.0.0.1 and
// 127.0.0.2: the requests' bytes, the disk cache, replies that must give
// no tile, the hosts' round robin, and a tap or a cancel ending downloads.

#include <gtest/gtest.h>

#include <gdi/input_probe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

#include "geo_mercator.h"
#include "geo_number_text.h"
#include "geo_path.h"
#include "layers/gis_tile_downloader.h"
#include "layers/tile_addressing.h"
#include "program_folder.h"
#include "tile_server.h"
#include "wait_until.h"

using namespace korvath_map;
using namespace korvath_map::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kRoadMap = "m@177000000";
// A WGS-84 position whose GCJ-02 shift lies in tile 26978, 12416 at zoom 15.
constexpr double kLon = 116.385, kLat = 39.9056;
constexpr int kZoom15Scale = 20000;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Request(const std::string& path, const char* agent, const std::wstring& host,
                    bool close = true) {
  return "GET " + path + " HTTP/1.1\r\nUser-Agent: " + agent +
         "\r\nHOST: " + std::string(host.begin(), host.end()) +
         "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n" +
         (close ? "Connection: Close\r\n" : "") + "\r\n";
}

// Reports input once told to, from any thread, and counts the drops.
class TapProbe final : public ITF_InputProbe {
 public:
  BOOL InputPending() override { return pending.load(); }
  void DropInput() override {
    pending = false;
    ++dropped;
  }
  std::atomic<bool> pending{false};
  std::atomic<int> dropped{0};
};

class TileDownloader : public ::testing::Test {
 protected:
  // The tiles of a view of w x h pixels centred on the position, each as
  // the callback received it.
  std::vector<TileRequest> Pass(const std::wstring& hosts, int32_t mapType = 0, int32_t w = 1,
                                int32_t h = 1) {
    double cx = 0, cy = 0, scale = kZoom15Scale;
    LonLatToMercator(kLon, kLat, cx, cy);
    TileBatchContext context;
    context.viewWidth = w;
    context.viewHeight = h;
    std::vector<TileRequest> drawn;
    if (!m_downloader.RequestTiles(&context, hosts, mapType, cx, cy, &scale, 96, 96)) return drawn;
    m_downloader.RunTileBatch([&](ITF_TrackCancel*, ITF_DisplayCache*, TileRequest& tile,
                                  const TileBatchContext&) { drawn.push_back(tile); },
                              nullptr, nullptr, context);
    return drawn;
  }
  fs::path CacheFile(const char* folder = "Map") const {
    return fs::path(m_cache.path()) / folder / "15" / "26978" / "12416.png";
  }

  ombrix_test::ProgramFolder m_program;
  ombrix_test::TempFolder m_cache;
  Gis_TileDownloader m_downloader;
  void SetUp() override { m_downloader.SetCacheRoot(Geo_PathFromNative(m_cache.path()) + L"/"); }
};

TEST_F(TileDownloader, APassCachesTheServedBytesAndTheNextAsksNothing) {
  TileServer server;
  const std::vector<TileRequest> first = Pass(server.Host());
  ASSERT_EQ(first.size(), 1u);
  const std::string served = TileServer::TileBytes(kRoadMap, 26978, 12416);
  EXPECT_EQ(std::string(first[0].tile.begin(), first[0].tile.end()), served);
  EXPECT_EQ(ReadFile(CacheFile()), served);
  const std::vector<ServedRequest> asked = server.Requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].request,
            Request("/vt/lyrs=m@177000000&hl=zh-CN&gl=cn&x=26978&y=12416&z=15&s=Galil", "TTT",
                    server.Host()));

  const std::vector<TileRequest> second = Pass(server.Host());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(std::string(second[0].tile.begin(), second[0].tile.end()), served);
  EXPECT_EQ(server.Requests().size(), 1u);
  // Nothing but the tile lies in the cache: no temporary file is left.
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(m_cache.path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(TileDownloader, SatelliteTilesBringTheirLabels) {
  TileServer server;
  const std::vector<TileRequest> drawn = Pass(server.Host(), 1);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(std::string(drawn[0].overlay.begin(), drawn[0].overlay.end()),
            TileServer::TileBytes("h@209000000&imgtp=png8", 26978, 12416));
  EXPECT_TRUE(fs::exists(CacheFile("Satellite")));
  EXPECT_TRUE(fs::exists(CacheFile("Hybrid")));
  ASSERT_EQ(server.Requests().size(), 2u);
}

// Each of these replies gives the callback no bytes and the cache no file.
TEST_F(TileDownloader, RepliesWithoutATileLeaveNoFile) {
  const struct {
    const char* name;
    const char* step;
  } cases[] = {
      {"404", R"({"status": "HTTP/1.1 404 Not Found"})"},
      {"lower-case length", R"({"length_name": "content-length"})"},
      {"no length", R"({"length_name": null})"},
      {"not a PNG", R"({"body_text": "<html>busy</html>"})"},
      {"cut short", R"({"length": 100000})"},
      {"PNG signature only", R"({"body_hex": "89504e470d0a1a0a"})"},
      {"silence", R"({"silent": true})"},
  };
  for (const auto& c : cases) {
    TileServer server({c.step});
    const std::vector<TileRequest> drawn = Pass(server.Host());
    ASSERT_EQ(drawn.size(), 1u) << c.name;
    EXPECT_FALSE(fs::exists(CacheFile())) << c.name;
    EXPECT_EQ(server.Requests().size(), 1u) << c.name;
  }
}

// Hosts are taken in ascending order of their text, again from the first
// in every batch; each HOST line carries the entry as written.
TEST_F(TileDownloader, HostsTakeTurnsInRowOrder) {
  TileServer server;
  const std::wstring hosts = server.Host(2) + L";" + server.Host(1);
  for (int batch = 0; batch < 2; ++batch) {
    fs::remove_all(fs::path(m_cache.path()) / "Map");
    const size_t before = server.Requests().size();
    const std::vector<TileRequest> drawn = Pass(hosts, 0, 600, 300);
    ASSERT_GE(drawn.size(), 4u);
    std::map<std::pair<int, int>, std::string> localOf;
    const std::vector<ServedRequest> asked = server.Requests();
    ASSERT_EQ(asked.size() - before, drawn.size());
    for (size_t i = before; i < asked.size(); ++i) {
      const std::string& path = asked[i].path;
      const int x = std::stoi(path.substr(path.find("&x=") + 3));
      const int y = std::stoi(path.substr(path.find("&y=") + 3));
      localOf[{y, x}] = asked[i].local;
      const std::string host = "HOST: " + asked[i].local + ":" + std::to_string(server.port());
      EXPECT_NE(asked[i].request.find(host + "\r\n"), std::string::npos);
    }
    size_t index = 0;
    for (const auto& [tile, local] : localOf)  // row order
      EXPECT_EQ(local, index++ % 2 ? "127.0.0.2" : "127.0.0.1") << tile.first << "," << tile.second;
  }
}

TEST_F(TileDownloader, HostListsWithoutAUsableHostPlanNothing) {
  for (const wchar_t* hosts : {L"", L" ; \t;\r\n", L"bad host:80",
                               L"a\x01"
                               L"b",
                               L"h:0", L"h:x"}) {
    double scale = kZoom15Scale;
    TileBatchContext context;
    context.viewWidth = context.viewHeight = 1;
    EXPECT_FALSE(m_downloader.RequestTiles(&context, hosts, 0, 1.29e7, 4.85e6, &scale, 96, 96))
        << hosts;
  }
}

TEST_F(TileDownloader, RouteConversionAndStaticRequests) {
  TileServer server;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  LonLatToMercator(116.3, 39.9, x1, y1);
  LonLatToMercator(116.4, 40.0, x2, y2);
  std::vector<RoutePoint> route;
  ASSERT_EQ(m_downloader.RequestDirections(x1, y1, x2, y2, &route, server.Host()), 1);
  EXPECT_EQ(route.size(), 3u);
  double x = 0, y = 0;
  ASSERT_EQ(m_downloader.ConvertCoordinates(server.Host(), 116.391, 39.907, &x, &y), 1);
  EXPECT_EQ(x, 121.504402);
  EXPECT_EQ(y, 31.240195);

  double cx = 0, cy = 0, scale = 10000;
  LonLatToMercator(116.391, 39.907, cx, cy);
  const std::vector<uint8_t> image =
      m_downloader.RequestStaticImage(cx, cy, 48, 64, &scale, 96, 96, server.Host(2));
  EXPECT_EQ(scale, 15118.110236220473);
  ASSERT_GT(image.size(), 8u);
  EXPECT_EQ(image[1], 'P');

  const std::vector<ServedRequest> asked = server.Requests();
  ASSERT_EQ(asked.size(), 4u);
  // The GCJ-02 shift adds small pseudo-random terms, so its digits are
  // checked near the positions and the text around them exactly.
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  ASSERT_EQ(std::sscanf(asked[0].request.c_str(),
                        "GET /maps/api/directions/xml?origin=%lf,%lf&destination=%lf,%lf", &lat1,
                        &lon1, &lat2, &lon2),
            4);
  EXPECT_NEAR(lon1, 116.3062, 1e-3);
  EXPECT_NEAR(lat1, 39.9013, 1e-3);
  EXPECT_NEAR(lon2, 116.4063, 1e-3);
  EXPECT_NEAR(lat2, 40.0014, 1e-3);
  const auto six = [](double v) { return Geo_FixedText(v, 6); };
  EXPECT_EQ(asked[0].request, Request("/maps/api/directions/xml?origin=" + six(lat1) + "," +
                                          six(lon1) + "&destination=" + six(lat2) + "," +
                                          six(lon2) + "&language=zh-CN&sensor=false",
                                      "XXX", server.Host()));
  EXPECT_EQ(asked[1].request, Request("/ag/coord/convert?from=0&to=4&x=116.391000&y=39.907000",
                                      "BBB", server.Host(), false));
  EXPECT_EQ(asked[3].request,
            Request("/staticimage?center=121.504402,31.240195&zoom=16&width=48&height=64", "AAA",
                    server.Host(2)));
  EXPECT_EQ(asked[3].local, "127.0.0.2");
}

// A callback that throws is logged; its tile still comes back, so the
// batch ends and the next one runs.
TEST_F(TileDownloader, AThrowingCallbackIsLoggedAndTheBatchEnds) {
  TileServer server;
  double cx = 0, cy = 0, scale = kZoom15Scale;
  LonLatToMercator(kLon, kLat, cx, cy);
  TileBatchContext context;
  context.viewWidth = context.viewHeight = 300;
  ASSERT_TRUE(m_downloader.RequestTiles(&context, server.Host(), 0, cx, cy, &scale, 96, 96));
  int calls = 0;
  m_downloader.RunTileBatch(
      [&](ITF_TrackCancel*, ITF_DisplayCache*, TileRequest&, const TileBatchContext&) {
        ++calls;
        throw std::runtime_error("drawing failed");
      },
      nullptr, nullptr, context);
  EXPECT_GE(calls, 4);
  const std::string log = ReadFile(fs::path(m_program.path()) / "err.log");
  EXPECT_NE(log.find("_____drawing failed\r\n"), std::string::npos);
  EXPECT_EQ(Pass(server.Host()).size(), 1u);
}

// The stylus tap the UI thread sees ends every download at once, is taken
// out of the queue, and does not cancel the next batch.
TEST_F(TileDownloader, ATapEndsASlowBatchAndIsDropped) {
  const std::string slow = R"({"chunk": 64, "chunk_pause_ms": 2000})";
  TileServer server(std::vector<std::string>(8, slow));
  TapProbe probe;
  ITF_InputProbe* previous = SetThreadInputProbe(&probe);
  std::chrono::steady_clock::time_point tapped;
  std::thread tapper([&] {
    // The tap comes while the first tile is on its way.
    ombrix_test::WaitUntil([&] { return !server.Requests().empty(); }, std::chrono::seconds(30));
    tapped = std::chrono::steady_clock::now();
    probe.pending = true;
  });
  const std::vector<TileRequest> drawn = Pass(server.Host(), 0, 300, 300);
  const auto ended = std::chrono::steady_clock::now();
  tapper.join();
  SetThreadInputProbe(previous);
  const auto afterTap = std::chrono::duration_cast<std::chrono::milliseconds>(ended - tapped);
  RecordProperty("ms_after_tap", static_cast<int>(afterTap.count()));
  // A reply of 64 bytes every 2 s runs for the 10 s a reply may last; the
  // wait ends with the next poll of the queue.
  EXPECT_LT(afterTap.count(), 5000);
  EXPECT_EQ(probe.dropped, 1);
  EXPECT_FALSE(probe.pending);
  for (const TileRequest& tile : drawn) EXPECT_TRUE(tile.tile.empty());
  EXPECT_FALSE(fs::exists(fs::path(m_cache.path()) / "Map"));
  TileServer quick;
  EXPECT_FALSE(Pass(quick.Host()).at(0).tile.empty());  // the cancel was cleared
}

// A download waiting for data ends as soon as its cancel event is set, not
// when the 3 s the silence is allowed have passed: a release sets it.
TEST(WebFetch, ACancelEndsTheWaitAtOnce) {
  TileServer server({R"({"silent": true})"});
  Geo_Event cancel(true);
  std::vector<uint8_t> body;
  std::thread canceller([&] {
    ombrix_test::WaitUntil([&] { return !server.Requests().empty(); }, std::chrono::seconds(30));
    cancel.set();
  });
  const std::optional<WebHost> host = ParseWebHost(server.Host());
  ASSERT_TRUE(host);
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(WebFetch(*host, "GET / HTTP/1.1\r\n\r\n", &cancel, &body));
  const auto ended = std::chrono::steady_clock::now();
  canceller.join();
  // Ended by the silence it would have lasted 3 s from its start at least.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - began).count(), 3000);
  EXPECT_TRUE(body.empty());
}

TEST(WebHostText, EntriesAndTheirPorts) {
  const struct {
    const wchar_t* written;
    bool usable;
    const wchar_t* name;
    uint16_t port;
  } cases[] = {
      {L"tiles.example", true, L"tiles.example", 80},
      {L"127.0.0.1:8080", true, L"127.0.0.1", 8080},
      {L"h:65535", true, L"h", 65535},
      {L"h:65536", false, L"", 0},
      {L"h:", false, L"", 0},
      {L":80", false, L"", 0},
      {L"h 1", false, L"", 0},
      {L"h\r\nX: y", false, L"", 0},
      {L"h\x7F", false, L"", 0},
      {L"", false, L"", 0},
  };
  for (const auto& c : cases) {
    const std::optional<WebHost> host = ParseWebHost(c.written);
    ASSERT_EQ(host.has_value(), c.usable) << c.written;
    if (!host) continue;
    EXPECT_EQ(host->name, c.name);
    EXPECT_EQ(host->port, c.port);
  }
}

}  // namespace
