#pragma once
// The web tile layer's client of the online map services. It plans the
// tiles of a view (RequestTiles), fetches them on a pool of worker threads
// from the disk cache or over HTTP (RunTileBatch), hands each to the
// layer's drawing callback one at a time, and makes the route, conversion
// and static-image requests of the layer.
//
// Tile cache: <root>/Map|Satellite|Hybrid/<zoom>/<x>/<y>.png, the exact
// reply body of a tile, written only when it is a PNG file (its 8-byte
// signature), under a temporary name renamed into place; never refreshed.
//
// A batch: RequestTiles fills the pending queue; RunTileBatch moves every
// request to the work queue and waits, polling for a stylus tap, until
// each has come back through the callback onto the pending queue. A tap
// sets the cancel event, which ends every download in progress at once;
// tiles found in the cache are still drawn.

#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "geo_blocking_queue.h"
#include "geo_string.h"
#include "geo_sync.h"
#include "geo_thread.h"
#include "itf_display.h"
#include "itf_track_cancel.h"
#include "layers/tile_batch.h"
#include "layers/web_decoders.h"
#include "layers/web_fetch.h"

namespace korvath_map {

// Called on a worker thread, one call at a time, for every tile of the
// batch in the order they complete.
using TileCallback = std::function<void(ITF_TrackCancel* cancel, ITF_DisplayCache* cache,
                                        TileRequest& tile, const TileBatchContext& context)>;

class Gis_TileDownloader {
 public:
  static constexpr int32_t kInitialWorkers = 4;

  // Starts the socket layer and four workers; throws Geo_Runtime_Exception
  // when no worker starts.
  Gis_TileDownloader();
  // Ends every download at once (stop and the cancel event, workers woken
  // from their wait for work), joins the workers and ends its start of the
  // socket layer, which counts its users.
  ~Gis_TileDownloader();
  Gis_TileDownloader(const Gis_TileDownloader&) = delete;
  Gis_TileDownloader& operator=(const Gis_TileDownloader&) = delete;

  // Plans the batch of a view centred on (cx, cy) with the hosts of
  // `hosts` ("a;b;c", each "name[:port]") round-robin in ascending order of
  // name; the scale becomes that of the zoom level chosen. True when at
  // least one tile is queued.
  bool RequestTiles(TileBatchContext* context, const Geo_string& hosts, int32_t mapType, double cx,
                    double cy, double* scale, int32_t dpiX, int32_t dpiY);
  // Returns once every tile handed to the workers is back.
  void RunTileBatch(const TileCallback& callback, ITF_TrackCancel* cancel, ITF_DisplayCache* cache,
                    const TileBatchContext& context);

  // Route from map point 1 to map point 2 (Mercator metres), appended to
  // `route`; 1, or 0 with the route unchanged.
  int RequestDirections(double x1, double y1, double x2, double y2, std::vector<RoutePoint>* route,
                        const Geo_string& host);
  int ConvertCoordinates(const Geo_string& host, double longitude, double latitude, double* x,
                         double* y);
  // The PNG file of a static map of the view, empty when it failed; the
  // scale becomes that of the zoom level once one is chosen.
  std::vector<uint8_t> RequestStaticImage(double cx, double cy, int32_t width, int32_t height,
                                          double* scale, int32_t dpiX, int32_t dpiY,
                                          const Geo_string& host);

  const Geo_string& CacheRoot() const { return m_cacheRoot; }
  void SetCacheRoot(const Geo_string& root) { m_cacheRoot = root; }
  // The cache file of a tile of the last batch (overlay: the label tile).
  Geo_string CachePath(const TileRequest& request, bool overlay) const;

 private:
  static uint32_t WorkerProc(void* self);
  void WorkerLoop();
  void StartWorker();
  void FetchTile(TileRequest& request);
  // The cached file or, failing that, the download, stored when it is a PNG.
  void LoadOrFetch(const Geo_string& host, const std::string& request, bool overlay,
                   TileRequest& tile, std::vector<uint8_t>& bytes);
  void HandBack(TileRequest& request);
  bool ResolveHosts(const Geo_string& hosts);
  // A tap waiting: sets the cancel event.
  bool PollStylusCancel();
  void AppendLog(const Geo_string& text, const Geo_string& fileName);

  std::atomic<bool> m_stop{false};
  std::vector<Geo_ThreadHandle> m_workers;  // grows, never shrinks
  // The running batch: written before its tiles reach the work queue.
  TileCallback m_callback;
  ITF_TrackCancel* m_cancelObject = nullptr;
  ITF_DisplayCache* m_cache = nullptr;
  TileBatchContext m_context;
  Geo_Lock m_callbackLock;      // one callback at a time
  Geo_Event m_cancel{true};     // a tap seen; read by every download
  Geo_Event m_returned{false};  // a tile came back to the pending queue
  std::atomic<size_t> m_returnedCount{0};
  // Host as written -> where to connect; a host that does not resolve maps
  // to an empty name and its tiles fail at once.
  std::map<Geo_string, WebHost> m_hosts;
  Geo_string m_resolvedList;  // the list the map was made from
  Geo_BlockingQueue<TileRequest> m_pending{0};
  Geo_BlockingQueue<TileRequest> m_work{0};
  Geo_string m_cacheRoot;
  int32_t m_batchMapType = 0;
};

}  // namespace korvath_map
