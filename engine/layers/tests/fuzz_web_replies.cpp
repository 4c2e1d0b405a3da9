// The texts the web map services send, from the fuzzer's bytes: the reply
// header and body, the polyline, the conversion reply with its base64
// variant, and the directions reply with its XML. None may read past its
// input, write past its output or recurse without bound.
//
// Input: the first byte picks the decoder (its value modulo 4: 0 polyline,
// 1 conversion reply, 2 directions reply, 3 reply header only); the whole
// input is also parsed as an HTTP reply.

#include <string>
#include <vector>

#include "layers/directions_reply.h"
#include "layers/web_decoders.h"
#include "layers/web_reply.h"

using namespace korvath_map;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> body;
  ExtractReplyBody(data, size, kDefaultMaxReply, &body);
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<RoutePoint> route;
  switch (data[0] % 4) {
    case 0:
      DecodePolyline(rest, &route);
      break;
    case 1: {
      double x = 0, y = 0;
      ParseConvertReply(std::wstring(rest.begin(), rest.end()), &x, &y);
      break;
    }
    case 2:
      ParseDirectionsReply(rest, &route);
      break;
    default:
      ParseReplyHeader(data + 1, size - 1, nullptr);
  }
  return 0;
}
