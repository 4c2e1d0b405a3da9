#pragma once
// The request texts of the web map services. Each is an HTTP/1.1 GET whose
// lines end with CR LF and which ends with an empty line:
//
//   GET <path> HTTP/1.1
//   User-Agent: <agent>
//   HOST: <host as written>
//   Cache-Control: no-cache
//   Pragma: no-cache
//   Connection: Close          (not in the conversion request)
//
// with the paths
//   tile        /vt/lyrs=<code>&hl=zh-CN&gl=cn&x=<x>&y=<y>&z=<z>&s=Galil
//   directions  /maps/api/directions/xml?origin=<lat1>,<lon1>&destination=
//               <lat2>,<lon2>&language=zh-CN&sensor=false
//   conversion  /ag/coord/convert?from=0&to=4&x=<lon>&y=<lat>
//   static      /staticimage?center=<x>,<y>&zoom=<z>&width=<w>&height=<h>
// and the agents TTT, XXX, BBB and AAA in that order. Real numbers have six
// decimals, integers are decimal. Hosts come in the system code page.

#include <cstdint>
#include <string>

namespace korvath_map {

// The layer code of a map type's main tile: 0 and 2 road map, 1 satellite,
// 3 labels; empty for any other type.
const char* TileLayerCode(int32_t mapType);
// The code of the label overlay drawn over satellite tiles.
const char* OverlayLayerCode();

std::string TileRequestText(const char* layerCode, int32_t x, int32_t y, int32_t zoom,
                            const std::string& host);
std::string DirectionsRequestText(double lat1, double lon1, double lat2, double lon2,
                                  const std::string& host);
std::string ConvertRequestText(double longitude, double latitude, const std::string& host);
std::string StaticImageRequestText(double x, double y, int32_t zoom, int32_t width, int32_t height,
                                   const std::string& host);

}  // namespace korvath_map
