/*
 * Builds complete request texts, ready to be sent in one piece. Each builder writes its values
 * into a path and hands it to Request, which adds the header lines. Values go in as given, without
 * escaping, so the host has to be fit for a header line beforehand, as ParseWebHost checks.
 */
#include "layers/web_request_texts.h"

#include "geo_number_text.h"

namespace korvath_map {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Six decimals of a degree are steps of about 0.1 m on the ground.
std::string Real(double value) { return Geo_FixedText(value, 6); }

std::string Request(const std::string& path, const char* agent, const std::string& host,
                    bool closeConnection) {
  std::string text = "GET " + path + " HTTP/1.1" + kLineEnd;
  text += std::string("User-Agent: ") + agent + kLineEnd;
  text += "HOST: " + host + kLineEnd;
  text += std::string("Cache-Control: no-cache") + kLineEnd;
  text += std::string("Pragma: no-cache") + kLineEnd;
  // HTTP/1.1 connections stay open by default, while ReceiveUntilClosed succeeds only when the
  // peer closes. Requests read that way need this line; the conversion reply is taken from a
  // single receive.
  if (closeConnection) text += std::string("Connection: Close") + kLineEnd;
  return text + kLineEnd;
}

}  // namespace

const char* TileLayerCode(int32_t mapType) {
  switch (mapType) {
    case 0:
    case 2:
      return "m@177000000";
    case 1:
      // The code is pasted into the path just before "&hl=", so it can carry a parameter of its
      // own, here the image type.
      return "s@1111&imgtp=png8";
    case 3:
      return OverlayLayerCode();
    default:
      return "";
  }
}

const char* OverlayLayerCode() { return "h@209000000&imgtp=png8"; }

std::string TileRequestText(const char* layerCode, int32_t x, int32_t y, int32_t zoom,
                            const std::string& host) {
  const std::string path = std::string("/vt/lyrs=") + layerCode +
                           "&hl=zh-CN&gl=cn&x=" + Geo_IntText(x) + "&y=" + Geo_IntText(y) +
                           "&z=" + Geo_IntText(zoom) + "&s=Galil";
  return Request(path, "TTT", host, true);
}

std::string DirectionsRequestText(double lat1, double lon1, double lat2, double lon2,
                                  const std::string& host) {
  // Latitude comes first in both pairs, unlike in the conversion request, which takes longitude
  // first.
  const std::string path = "/maps/api/directions/xml?origin=" + Real(lat1) + "," + Real(lon1) +
                           "&destination=" + Real(lat2) + "," + Real(lon2) +
                           "&language=zh-CN&sensor=false";
  return Request(path, "XXX", host, true);
}

std::string ConvertRequestText(double longitude, double latitude, const std::string& host) {
  const std::string path =
      "/ag/coord/convert?from=0&to=4&x=" + Real(longitude) + "&y=" + Real(latitude);
  return Request(path, "BBB", host, false);
}

std::string StaticImageRequestText(double x, double y, int32_t zoom, int32_t width, int32_t height,
                                   const std::string& host) {
  // The centre is in the units the conversion service returned, not in degrees or Mercator metres
  // of the view.
  const std::string path = "/staticimage?center=" + Real(x) + "," + Real(y) +
                           "&zoom=" + Geo_IntText(zoom) + "&width=" + Geo_IntText(width) +
                           "&height=" + Geo_IntText(height);
  return Request(path, "AAA", host, true);
}

}  // namespace korvath_map
