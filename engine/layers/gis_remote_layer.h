#pragma once
// The web tile layer: online map tiles from a disk cache or the network,
// or in its second mode one static map image of the view, beneath the
// work layers, with a route drawn over the tiles. Map coordinates are
// Mercator metres on WGS 84; the imagery is in the GCJ-02 frame and is
// moved under the map by the offset at the view's centre. Every network,
// cache and thread matter belongs to its downloader.

#include <memory>
#include <vector>

#include "core/gis_persistent.h"
#include "itf_remote_layer.h"
#include "layers/gis_picture_layer.h"
#include "layers/gis_tile_downloader.h"
#include "layers/progress_throttle.h"

namespace korvath_map {

class Gis_RemoteLayer final
    : public Gis_Persistent<Gis_RemoteLayer, Gis_PictureLayer<ITF_RemoteLayer>> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_RemoteLayer";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",   L"ITF_Persist",     L"Gis_Persist",
                                              L"ITF_Layer", L"ITF_RemoteLayer", L"Gis_RemoteLayer"};

  // Hidden, tile mode, road map; the downloader's workers start at once
  // (Geo_Runtime_Exception when none can).
  Gis_RemoteLayer();

  int32_t DrawToCache(ITF_DisplayCache* cache, int32_t cacheId, const Gis_EnvelopeRect* extent,
                      ITF_TrackCancel* cancel) override;
  int GetExtent(Gis_EnvelopeRect* out) override;
  int32_t GetMapUnits() override { return 1; }  // metres

  // An empty text empties the list (Geo_string's assignment would keep it).
  void SetHosts(const wchar_t* hosts) override { m_hosts.assign(hosts ? hosts : L""); }
  const wchar_t* GetHosts() override { return m_hosts.c_str(); }
  int RequestRoute(double x1, double y1, double x2, double y2) override;
  std::vector<RoutePoint> GetRoute() override { return m_route; }
  void ClearRoute() override { m_route.clear(); }
  void SetMapType(int32_t type) override;
  int32_t GetMapType() override { return m_mapType; }
  void SetMode(int32_t mode) override;
  int32_t GetMode() override { return m_mode; }
  const wchar_t* GetCacheDir() override { return m_downloader->CacheRoot().c_str(); }
  void SetCacheDir(const wchar_t* root) override { m_downloader->SetCacheRoot(root); }

 private:
  int32_t DrawStaticImage(const CacheView& view, double cx, double cy);
  int32_t DrawTiles(ITF_DisplayCache* cache, int32_t cacheId, ITF_TrackCancel* cancel,
                    const CacheView& view, double cx, double cy);
  void DrawRoute(ITF_DisplayTrans* trans, HDC dc);

  std::unique_ptr<Gis_TileDownloader> m_downloader;
  Geo_string m_hosts;
  Geo_string m_directionsHost;
  std::vector<RoutePoint> m_route;  // GCJ-02 degrees
  int32_t m_mapType = 0;
  int32_t m_mode = 1;
  ProgressTicks m_ticks;  // of the running tile batch
};

}  // namespace korvath_map
