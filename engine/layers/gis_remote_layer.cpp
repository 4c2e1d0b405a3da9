/*
 * Draws web map imagery into a layer cache and a route over it. A drawing opens the cache view,
 * takes the centre of its area and goes on by mode, either to one static image or to a batch of
 * tiles. In both modes the downloader supplies the bytes and may change the scale, and the layer
 * then writes that scale and the centre back to the transformation. Tiles are drawn by a callback
 * that the downloader's workers run. The route comes last, since it is mapped through the updated
 * transformation.
 */
#include "layers/gis_remote_layer.h"

#include <gdi/gdi.h>
#include <gdi/select_guard.h>
#include <imaging/png_draw.h>

#include "core/gis_class_registry.h"
#include "geo_env_setting.h"
#include "geo_mercator.h"
#include "layers/tile_addressing.h"

namespace korvath_map {

namespace {

// Deployments name the real hosts; without them nothing resolves.
constexpr const char* kTileHostsSetting = "OMBRIX_TILE_HOSTS";
constexpr const char* kDirectionsHostSetting = "OMBRIX_DIRECTIONS_HOST";
constexpr const wchar_t* kPlaceholderTileHosts =
    L"tiles0.invalid;tiles1.invalid;tiles2.invalid;tiles3.invalid";
constexpr const wchar_t* kPlaceholderDirectionsHost = L"directions.invalid";

// The Mercator rectangle of China, 73 to 136 degrees east, 3.5 to 54 north.
constexpr Gis_EnvelopeRect kExtent{8126322.828, 7135562.567, 15139450.748, 387254.106};

constexpr int32_t kModeStatic = 0;
constexpr int32_t kModeTiles = 1;
constexpr int32_t kModeNone = 2;
constexpr int32_t kNoMapType = 4;

// A tile is drawn into an item of its own size whose back colour is the
// transparent key, so only its own pixels reach the layer cache.
constexpr COLORREF kTileKey = 0x00FF00;
constexpr DWORD kPlainCopy = 0xCC0020;
constexpr int kRouteWidth = 3;
constexpr COLORREF kRouteColour = 0x8000FF;

// An empty setting counts as absent and gives way to the placeholder.
Geo_string Setting(const char* name, const wchar_t* placeholder) {
  const std::string value = Geo_GetEnvSetting(name);
  return value.empty() ? Geo_string(placeholder) : Geo_string(value);
}

// Static images are asked of one host: the first of the list.
Geo_string FirstHost(const Geo_string& hosts) {
  // Blank pieces are passed over: " ; a ;b" gives "a". A list with nothing but blanks gives an
  // empty host.
  std::vector<Geo_string> pieces;
  hosts.split(pieces, L";");
  for (Geo_string& piece : pieces)
    if (!piece.trim(L" \r\n\t").empty()) return piece;
  return {};
}

// Composes one tile in a temporary cache item and copies that to the layer. It runs inside the
// downloader's callback, so items of different tiles are not made at the same time.
void DrawTile(ITF_DisplayCache* cache, HDC layerDc, const TileRequest& tile,
              const TileBatchContext& context) {
  const RECT itemFrame{0, 0, tile.tileWidth, tile.tileHeight};
  // The item has the tile's own size, so the images are drawn at 0, 0 and placed only by the copy
  // below.
  const int32_t item = cache->CreateCacheInFrame(&itemFrame, kTileKey, 0xFF, 1, kPlainCopy);
  if (item < 0) return;
  HDC dc = nullptr;
  if (cache->GetCacheDC(item, &dc) && dc) {
    // A tile larger than the tile it stands for is refused by its header,
    // as the raster reader refuses one.
    for (const std::vector<uint8_t>* png : {&tile.tile, &tile.overlay})
      imaging::PngDraw(dc, png->data(), static_cast<int32_t>(png->size()), 0, 0, tile.tileWidth,
                       tile.tileHeight);
    // The tile's place in the mosaic is subtracted from the batch offset: an offset of 40 and a
    // mosaicX of 256 pass -216, and the value falls further for each column to the right.
    cache->DrawCacheAt(layerDc, item, context.xOffset - tile.mosaicX,
                       context.yOffset - tile.mosaicY);
  }
  // Removed whether or not its context could be had; otherwise each tile drawn would leave an item
  // behind in the cache.
  cache->RemoveCache(item);
}

}  // namespace

Gis_RemoteLayer::Gis_RemoteLayer()
    : m_downloader(std::make_unique<Gis_TileDownloader>()),
      m_hosts(Setting(kTileHostsSetting, kPlaceholderTileHosts)),
      m_directionsHost(Setting(kDirectionsHostSetting, kPlaceholderDirectionsHost)) {
  m_properties.name = kClassName;
  m_properties.visible = 0;
}

// Types 0 to 3 are kept and others, such as -1 or 7, become 4. The downloader refuses 4, so tile
// drawing then answers kDrawUnable.
void Gis_RemoteLayer::SetMapType(int32_t type) {
  m_mapType = type >= 0 && type < kNoMapType ? type : kNoMapType;
}

// An unknown mode, such as 5, becomes kModeNone, for which DrawToCache answers kDrawUnable.
void Gis_RemoteLayer::SetMode(int32_t mode) {
  m_mode = mode == kModeStatic || mode == kModeTiles ? mode : kModeNone;
}

int Gis_RemoteLayer::GetExtent(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  *out = kExtent;
  return 1;
}

// The downloader is given m_route itself to fill; the next tile drawing shows the route if it
// holds points. The static mode does not draw it.
int Gis_RemoteLayer::RequestRoute(double x1, double y1, double x2, double y2) {
  if (!m_downloader) return 0;
  return m_downloader->RequestDirections(x1, y1, x2, y2, &m_route, m_directionsHost);
}

int32_t Gis_RemoteLayer::DrawToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                     const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  if (!m_properties.visible) return kDrawHidden;
  CacheView view;
  if (const auto refused = OpenCacheView(cache, cacheId, extent, m_scaleRange, view))
    return *refused;
  // Both modes ask for imagery by centre, window size and scale, so a given extent matters here
  // only through its midpoint and the range test.
  const double cx = (view.area.left + view.area.right) / 2;
  const double cy = (view.area.bottom + view.area.top) / 2;
  if (m_mode == kModeStatic) return DrawStaticImage(view, cx, cy);
  if (m_mode != kModeTiles) return kDrawUnable;
  return DrawTiles(cache, cacheId, cancel, view, cx, cy);
}

// The scale goes in by pointer, and the value it holds after the request is what the
// transformation receives, so that the map agrees with the image shown.
int32_t Gis_RemoteLayer::DrawStaticImage(const CacheView& view, double cx, double cy) {
  int32_t dpiX = 0, dpiY = 0;
  view.trans->GetDPI(&dpiX, &dpiY);
  double scale = view.scale;
  const std::vector<uint8_t> image = m_downloader->RequestStaticImage(
      cx, cy, view.frame.right - view.frame.left, view.frame.bottom - view.frame.top, &scale, dpiX,
      dpiY, FirstHost(m_hosts));
  // An image larger than the view's surface is refused by its header.
  imaging::PngDraw(view.dc, image.data(), static_cast<int32_t>(image.size()), 0, 0, -1, -1);
  const double centre[2] = {cx, cy};
  view.trans->SetScale(&scale);
  view.trans->SetCenter(centre);
  return kDrawn;
}

int32_t Gis_RemoteLayer::DrawTiles(ITF_DisplayCache* cache, int32_t cacheId,
                                   ITF_TrackCancel* cancel, const CacheView& view, double cx,
                                   double cy) {
  int32_t dpiX = 0, dpiY = 0;
  view.trans->GetDPI(&dpiX, &dpiY);
  // The view size must be set before RequestTiles, which computes the tile window from it and
  // fills in the mosaic size and the offsets.
  TileBatchContext context;
  context.viewWidth = view.frame.right - view.frame.left;
  context.viewHeight = view.frame.bottom - view.frame.top;
  double scale = view.scale;
  HDC dc = view.dc;
  if (!dc || !m_downloader->RequestTiles(&context, m_hosts, m_mapType, cx, cy, &scale, dpiX, dpiY))
    return kDrawUnable;
  // RunTileBatch copies the context, so the cache id has to be in place before that call.
  context.cacheId = cacheId;
  ProgressThrottle(m_ticks, nullptr, cacheId, false);
  // The callback runs on worker threads, one at a time under the downloader's lock, which is what
  // lets it share `dc` and m_ticks. The call returns only when every tile handed out has come
  // back, so the captured values outlive their use.
  m_downloader->RunTileBatch(
      [this, dc](ITF_TrackCancel* cancelObject, ITF_DisplayCache* target, TileRequest& tile,
                 const TileBatchContext& batch) {
        DrawTile(target, dc, tile, batch);
        ProgressThrottle(m_ticks, cancelObject, batch.cacheId, false);
      },
      cancel, cache, context);
  // This has to precede DrawRoute, which maps its points through the same transformation.
  const double centre[2] = {cx, cy};
  view.trans->SetScale(&scale);
  view.trans->SetCenter(centre);
  if (!m_route.empty()) DrawRoute(view.trans.get(), dc);
  return kDrawn;
}

// The route is in GCJ-02 degrees while the transformation is in the map's frame. The visible top
// left corner is moved into GCJ-02 and mapped to the device, and its position is then subtracted
// from each route point. If the corner lands at (12, -5), a point mapped to (112, 45) is drawn at
// (100, 50).
void Gis_RemoteLayer::DrawRoute(ITF_DisplayTrans* trans, HDC dc) {
  Gis_EnvelopeRect visible{};
  trans->GetVisibleExtent(&visible);
  double lon = 0, lat = 0, corner[2] = {visible.left, visible.top};
  MercatorToLonLat(corner[0], corner[1], lon, lat);
  // When the conversion reports false, the corner keeps its unshifted coordinates.
  if (WgsToGcjDegrees(lon, lat, &lon, &lat)) LonLatToMercator(lon, lat, corner[0], corner[1]);
  POINT origin{};
  trans->MapPointToDevice(corner, &origin);
  std::vector<POINT> points;
  points.reserve(m_route.size());
  for (const RoutePoint& p : m_route) {
    double xy[2] = {0, 0};
    LonLatToMercator(p.longitude, p.latitude, xy[0], xy[1]);
    POINT device{};
    trans->MapPointToDevice(xy, &device);
    points.push_back({device.x - origin.x, device.y - origin.y});
  }
  HPEN pen = CreatePen(PS_SOLID, kRouteWidth, kRouteColour);
  {
    // The guard's block ends before DeleteObject because a pen must not be deleted while it is
    // selected into a context.
    SelectGuard selected(dc, pen);
    Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
  DeleteObject(pen);
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_RemoteLayer)
