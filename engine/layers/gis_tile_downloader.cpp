/*
 * Fetches map tiles on a pool of worker threads, with a disk cache in front of the network.
 * RequestTiles resolves the hosts, picks zoom and window and fills m_pending; RunTileBatch must
 * follow it, moving those requests to m_work and waiting until all are back. A worker loads or
 * downloads the images, runs the caller's callback under a lock and returns the request to
 * m_pending. The batch fields and the host table are shared with the workers, so they may change
 * only between batches. Failures inside a worker are logged and the batch goes on.
 */
#include "layers/gis_tile_downloader.h"

#include <gdi/input_probe.h>
#include <platform_debug.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

#include "geo_datetime.h"
#include "geo_error.h"
#include "geo_file.h"
#include "geo_open_regular.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "geo_socket.h"
#include "layers/tile_addressing.h"
#include "layers/web_request_texts.h"

namespace korvath_map {

namespace {

constexpr uint32_t kWorkWaitMs = 1000;
constexpr uint32_t kTapPollMs = 100;
constexpr mode_t kTileFileMode = 0644;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int32_t kSatellite = 1;
constexpr int32_t kLabels = 3;
constexpr int32_t kNoMapType = 4;

// The signature alone, 8 bytes, is not enough: at least one byte must follow it.
bool IsPng(const std::vector<uint8_t>& bytes) {
  return bytes.size() > sizeof kPngSignature &&
         std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

const wchar_t* MainFolder(int32_t mapType) {
  if (mapType == kSatellite) return L"Satellite";
  if (mapType == kLabels) return L"Hybrid";
  return L"Map";
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string read;
  if (!Geo_ReadRegularFile(path, read)) return false;
  bytes.assign(read.begin(), read.end());
  return true;
}

// The cache's failures reach the error log as the system's error text.
[[noreturn]] void ThrowSystemError() {
  // errno can be 0 here when the failure set none; EIO then stands in, so that the exception does
  // not report success.
  Geo_SetLastError(errno != 0 ? errno : EIO);
  throw Geo_Runtime_Exception();
}

// Rethrows the caught exception to sort it by type, so that a worker's catch-all can still log a
// text for it.
Geo_string ExceptionText(std::exception_ptr caught) {
  try {
    std::rethrow_exception(caught);
  } catch (const Geo_Exception& e) {
    return e.message;
  } catch (const std::exception& e) {
    return Geo_string(e.what());
  } catch (...) {
    return L"unknown failure";
  }
}

}  // namespace

Gis_TileDownloader::Gis_TileDownloader()
    : m_cacheRoot(Geo_JoinPath(Geo_GetProgramFolder(), L"VMapData/GMap/")) {
  Geo_SocketStartup(GEO_SOCKET_VERSION);
  try {
    // A failure after the first worker is swallowed and the pool starts smaller. With no worker at
    // all the sockets are released here, because the destructor does not run for an object whose
    // constructor throws.
    for (int32_t i = 0; i < kInitialWorkers; ++i) StartWorker();
  } catch (...) {
    if (m_workers.empty()) {
      Geo_SocketCleanup();
      throw;
    }
  }
}

Gis_TileDownloader::~Gis_TileDownloader() {
  // The flag is set before the wake-up requests, so a woken worker finds it. The cancel event is
  // the one given to running fetches. Joining comes before the socket cleanup, as a worker may
  // still be inside a fetch.
  m_stop = true;
  m_cancel.set();
  // Wakes every worker waiting for work; each ends once it sees stop.
  for (size_t i = 0; i < m_workers.size(); ++i) m_work.push(TileRequest());
  for (Geo_ThreadHandle worker : m_workers) Geo_JoinThread(worker);
  Geo_SocketCleanup();
}

void Gis_TileDownloader::StartWorker() {
  Geo_ThreadHandle handle{};
  Geo_CreateThread(&handle, &Gis_TileDownloader::WorkerProc, this, 0, 0);
  m_workers.push_back(handle);
}

uint32_t Gis_TileDownloader::WorkerProc(void* self) {
  static_cast<Gis_TileDownloader*>(self)->WorkerLoop();
  return 1;
}

void Gis_TileDownloader::WorkerLoop() {
  while (!m_stop) {
    TileRequest request;
    // A wait that times out only returns to the loop's test of m_stop. A request popped after stop
    // is dropped, which is how the destructor's empty ones end.
    if (!m_work.pop(request, kWorkWaitMs) || m_stop) continue;
    try {
      FetchTile(request);
    } catch (...) {
      AppendLog(ExceptionText(std::current_exception()), L"err.log");
    }
    // Also done after a failed fetch: RunTileBatch counts the requests that return and would wait
    // forever for one that did not.
    HandBack(request);
  }
}

void Gis_TileDownloader::HandBack(TileRequest& request) {
  // Held across the callback, so tiles reach the caller's cache one at a time although they are
  // fetched in parallel.
  std::lock_guard<Geo_Lock> guard(m_callbackLock);
  try {
    // The bytes move to the callback's copy; the request goes back without.
    std::vector<uint8_t> tile, overlay;
    tile.swap(request.tile);
    overlay.swap(request.overlay);
    TileRequest copy = request;
    copy.tile = std::move(tile);
    copy.overlay = std::move(overlay);
    if (m_callback) m_callback(m_cancelObject, m_cache, copy, m_context);
  } catch (...) {
    AppendLog(ExceptionText(std::current_exception()), L"err.log");
  }
  // Outside the try, so a callback that throws still counts as a returned tile. The count rises
  // before the event is set, so the woken waiter sees the new value.
  m_pending.push(request);
  ++m_returnedCount;
  m_returned.set();
}

// Only satellite requests carry an overlay text. An exception while loading the main image skips
// the overlay.
void Gis_TileDownloader::FetchTile(TileRequest& request) {
  LoadOrFetch(request.host, request.request, false, request, request.tile);
  if (!request.overlayRequest.empty())
    LoadOrFetch(request.host, request.overlayRequest, true, request, request.overlay);
}

void Gis_TileDownloader::LoadOrFetch(const Geo_string& host, const std::string& text, bool overlay,
                                     TileRequest& tile, std::vector<uint8_t>& bytes) {
  // UTF-8 straight from the wide text: a converter opened per tile would
  // cost more than reading the tile.
  const std::string path = Geo_ToUTF8(CachePath(tile, overlay));
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  // A file with content is used without asking the network; an empty one counts as missing and is
  // fetched again.
  if (!error && size > 0) {
    if (!ReadWholeFile(path, bytes)) ThrowSystemError();
    return;
  }
  // The table is read without a lock, which relies on the hosts being resolved only while no batch
  // is running. An unknown host or a failed fetch is not an error here, and nothing is stored.
  const auto found = m_hosts.find(host);
  if (found == m_hosts.end() || !WebFetch(found->second, text, &m_cancel, &bytes)) return;
  // Other answers stay out of the cache, since any file with content would be served in place of
  // the tile from then on.
  if (!IsPng(bytes)) return;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // When storing fails, `bytes` is already filled, so the fetched image is still drawn and the
  // failure is only logged.
  if (error || !Geo_ReplaceFile(path, {content}, kTileFileMode)) ThrowSystemError();
}

// At zoom 5, x 26, y 12 a satellite tile is "Satellite/5/26/12.png" and its overlay
// "Hybrid/5/26/12.png". The main folder depends on m_batchMapType, which RequestTiles sets before
// any worker gets a request.
Geo_string Gis_TileDownloader::CachePath(const TileRequest& request, bool overlay) const {
  Geo_string relative;
  relative.format(L"%ls/%d/%d/%d.png", overlay ? L"Hybrid" : MainFolder(m_batchMapType),
                  request.zoom, request.tileX, request.tileY);
  return Geo_JoinPath(m_cacheRoot, relative);
}

bool Gis_TileDownloader::ResolveHosts(const Geo_string& hosts) {
  constexpr std::wstring_view kBlanks = L" \r\n\t";
  Geo_string list = hosts;
  list.trim(kBlanks);
  // The same list is not resolved again, which spares a name lookup for each drawing; a list that
  // gave no host is tried anew.
  if (!m_hosts.empty() && list == m_resolvedList) return true;
  m_hosts.clear();
  m_resolvedList = list;
  std::vector<Geo_string> pieces;
  list.split(pieces, L";");
  for (Geo_string& piece : pieces) {
    piece.trim(kBlanks);
    const std::optional<WebHost> host = ParseWebHost(piece);
    if (!host) continue;
    WebHost resolved = *host;
    const uint32_t address = Geo_ResolveHost(host->name);
    // A host without an address stays in the table with an empty name, so tiles can still be
    // planned and those on disk drawn.
    resolved.name = address == GEO_NO_ADDRESS ? Geo_string() : Geo_Socket::ipText(address);
    // Keyed by the host as written, because that is the text a request carries for its lookup; a
    // host listed twice takes one entry.
    m_hosts[piece] = resolved;
  }
  return !m_hosts.empty();
}

bool Gis_TileDownloader::RequestTiles(TileBatchContext* context, const Geo_string& hosts,
                                      int32_t mapType, double cx, double cy, double* scale,
                                      int32_t dpiX, int32_t dpiY) {
  // The unsigned comparison refuses negative types too: -1 becomes 4294967295, which is above 4.
  if (!context || !ResolveHosts(hosts) || uint32_t(mapType) >= uint32_t(kNoMapType)) return false;
  int32_t zoom = 0;
  TileWindow window;
  if (!ZoomForTileScale(&zoom, scale, dpiX, dpiY) ||
      !ComputeTileWindow(cx, cy, context->viewWidth, context->viewHeight, zoom, &window))
    return false;
  m_batchMapType = mapType;
  // The last batch's requests came back to this queue and would otherwise be fetched and drawn
  // again.
  for (TileRequest dropped; m_pending.pop(dropped, 0);) {
  }
  const char* code = TileLayerCode(mapType);
  std::vector<std::pair<Geo_string, std::string>> hostTexts;  // as written, and as sent
  for (const auto& entry : m_hosts) hostTexts.emplace_back(entry.first, entry.first.toMultiByte());
  auto host = hostTexts.begin();
  for (int32_t y = window.y0, row = 0; y <= window.y1; ++y, ++row) {
    for (int32_t x = window.x0, column = 0; x <= window.x1; ++x, ++column) {
      // Hosts take turns across the whole window, not per row: with three of them the fourth tile
      // goes to the first again. ResolveHosts has made sure that there is at least one.
      if (host == hostTexts.end()) host = hostTexts.begin();
      TileRequest request;
      request.host = host->first;
      request.request = TileRequestText(code, x, y, zoom, host->second);
      if (mapType == kSatellite)
        request.overlayRequest = TileRequestText(OverlayLayerCode(), x, y, zoom, host->second);
      // The mosaic position counts from the window's first tile, while tileX and tileY keep the
      // absolute address used for the cache path.
      request.mosaicX = column * kTileSide;
      request.mosaicY = row * kTileSide;
      request.tileX = x;
      request.tileY = y;
      request.zoom = zoom;
      m_pending.push(request);
      ++host;
    }
  }
  context->mosaicWidth = window.MosaicWidth();
  context->mosaicHeight = window.MosaicHeight();
  context->xOffset = window.xOffset;
  context->yOffset = window.yOffset;
  return m_pending.size() > 0;
}

void Gis_TileDownloader::RunTileBatch(const TileCallback& callback, ITF_TrackCancel* cancel,
                                      ITF_DisplayCache* cache, const TileBatchContext& context) {
  // The batch fields are set before the first request reaches m_work, as a worker may use them at
  // once.
  m_callback = callback;
  m_cancelObject = cancel;
  m_cache = cache;
  m_context = context;
  m_returnedCount = 0;
  size_t handedOut = 0;
  // The pool first grows until the workers outnumber the tiles: 12 tiles need at least 13 workers.
  try {
    while (m_pending.size() >= m_workers.size()) StartWorker();
    // The number is taken before the loop because workers push finished requests back into
    // m_pending meanwhile; looping until the queue is empty could hand out the same tile twice.
    const size_t n = m_pending.size();
    for (size_t i = 0; i < n; ++i) {
      TileRequest request;
      if (!m_pending.pop(request, 1)) break;
      m_work.push(request);
      ++handedOut;
    }
  } catch (...) {
    AppendLog(ExceptionText(std::current_exception()), L"err222.log");
  }
  // Every tile handed out is waited for, also after a failure: a worker
  // still holding one would draw into a cache the pass has left.
  while (m_returnedCount < handedOut) {
    // Input is looked for after each wake-up, at least about every 100 ms, and cancelling does not
    // end the wait itself.
    PollStylusCancel();
    m_returned.waitFor(kTapPollMs);
  }
  m_callback = nullptr;
  // Reset so that a cancel in this batch does not stop the fetches of the next one.
  m_cancel.reset();
  DropPendingInput();
}

// Sets the event that fetches are given. Tiles read from disk do not look at it, so they are still
// drawn after a cancel.
bool Gis_TileDownloader::PollStylusCancel() {
  if (!IsInputPending()) return false;
  m_cancel.set();
  OutputDebugStringW(L"击中～～～～～～～～～～～～！\n");
  return true;
}

void Gis_TileDownloader::AppendLog(const Geo_string& text, const Geo_string& fileName) {
  Geo_File file;
  // A log that cannot be opened is skipped without an exception, since the callers are already
  // handling one.
  if (!file.open(Geo_JoinPath(Geo_GetProgramFolder(), fileName), L"at+")) return;
  file.rollOver();
  Geo_string line;
  line.format(L"%ls_____%ls\r\n",
              Geo_FormatDateTime(static_cast<uint32_t>(std::time(nullptr))).c_str(), text.c_str());
  file.write(line, true);
}

}  // namespace korvath_map
