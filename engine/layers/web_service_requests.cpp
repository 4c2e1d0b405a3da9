// The downloader's requests beside tiles: a route from the directions
// service, a position converted into the static-image service's frame, and
// a static map image. All run on the calling thread.

#include <gdi/input_probe.h>

#include <cstring>

#include "geo_mercator.h"
#include "geo_socket.h"
#include "layers/directions_reply.h"
#include "layers/gis_tile_downloader.h"
#include "layers/tile_addressing.h"
#include "layers/web_request_texts.h"

namespace korvath_map {

namespace {

// No limit on the total time: a long route may keep arriving as long as no gap exceeds 6 s.
constexpr ReceiveLimits kDirectionsLimits{6000000, 4096, 0};
// The conversion reply is taken from one receive.
constexpr int64_t kConvertWaitMicroseconds = 3000000;
constexpr int32_t kConvertReplyBytes = 512;

}  // namespace

// Both ends go from Mercator metres to degrees and then to GCJ-02 before the request is built. The
// wait can be ended by the cancel event or by a stylus tap, and either one gives 0.
int Gis_TileDownloader::RequestDirections(double x1, double y1, double x2, double y2,
                                          std::vector<RoutePoint>* route, const Geo_string& host) {
  double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
  MercatorToLonLat(x1, y1, lon1, lat1);
  MercatorToLonLat(x2, y2, lon2, lat2);
  const std::optional<WebHost> server = ParseWebHost(host);
  // Everything that can be refused locally is tested before a socket is opened. The shift may
  // write over its own inputs, because they are passed by value.
  if (!route || !server || !WgsToGcjDegrees(lon1, lat1, &lon1, &lat1) ||
      !WgsToGcjDegrees(lon2, lat2, &lon2, &lat2))
    return 0;
  Geo_Socket socket;
  std::vector<uint8_t> received;
  bool complete = false;
  // The stylus is polled once here because the stop check inside the loop runs only after data
  // have arrived.
  if (ConnectAndSend(socket, *server,
                     DirectionsRequestText(lat1, lon1, lat2, lon2, host.toMultiByte())) &&
      !PollStylusCancel())
    complete = ReceiveUntilClosed(
        socket, &m_cancel, kDirectionsLimits, [this] { return PollStylusCancel(); }, &received);
  socket.close(false);
  // A tap ends this request only; the next batch starts afresh.
  if (PollStylusCancel()) DropPendingInput();
  // Done on failure too: an event still set would end the next wait at once.
  m_cancel.reset();
  if (!complete) return 0;
  // The text still begins with the HTTP header, as only the web_reply functions strip it.
  const std::string_view text(reinterpret_cast<const char*>(received.data()), received.size());
  return ParseDirectionsReply(text, route);
}

int Gis_TileDownloader::ConvertCoordinates(const Geo_string& host, double longitude,
                                           double latitude, double* x, double* y) {
  const std::optional<WebHost> server = ParseWebHost(host);
  if (!server) return 0;
  Geo_Socket socket;
  char reply[kConvertReplyBytes] = {};
  int32_t n = 0;
  if (ConnectAndSend(socket, *server,
                     ConvertRequestText(longitude, latitude, host.toMultiByte())) &&
      socket.waitReadable(kConvertWaitMicroseconds) > 0)
    n = socket.recv(reply, kConvertReplyBytes, 0);
  socket.close(false);
  if (n <= 0) return 0;
  const std::string_view text(reply, size_t(n));
  // Skips the HTTP header, and makes the fixed positions in ParseConvertReply count from the
  // brace: in a first part such as {"error":0 the digit stands at index 9.
  const size_t open = text.find('{');
  // Without a closing brace the single receive brought only part of the reply, or the reply was
  // longer than the buffer.
  if (open == std::string_view::npos || text.find('}') == std::string_view::npos) return 0;
  const Geo_string wide(std::string(text.substr(open)));
  return ParseConvertReply(wide, x, y);
}

std::vector<uint8_t> Gis_TileDownloader::RequestStaticImage(double cx, double cy, int32_t width,
                                                            int32_t height, double* scale,
                                                            int32_t dpiX, int32_t dpiY,
                                                            const Geo_string& host) {
  double longitude = 0, latitude = 0, x = 0, y = 0;
  int32_t zoom = 0;
  MercatorToLonLat(cx, cy, longitude, latitude);
  std::vector<uint8_t> image;
  const std::optional<WebHost> server = ParseWebHost(host);
  // The zoom rule runs last because it may rewrite *scale; a refused host or conversion leaves the
  // caller's scale alone.
  if (!server || !ConvertCoordinates(host, longitude, latitude, &x, &y) ||
      !ZoomForStaticScale(&zoom, scale, dpiX, dpiY))
    return image;
  // The result can be ignored: a failed fetch leaves `image` untouched, and an empty image is how
  // the caller learns of any failure.
  WebFetch(*server, StaticImageRequestText(x, y, zoom, width, height, host.toMultiByte()),
           &m_cancel, &image);
  return image;
}

}  // namespace korvath_map
