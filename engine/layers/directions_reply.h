#pragma once
// The directions service's reply: an HTTP header, then an XML document
// whose root element holds route / overview_polyline / points, the route
// as an encoded polyline (web_decoders.h).

#include <cstdint>
#include <string_view>
#include <vector>

#include "layers/web_decoders.h"

namespace korvath_map {

// TinyXML descends recursively: documents nested deeper are refused
// before it sees them.
constexpr int kMaxXmlDepth = 256;

// True when no element of the text lies more than `maxDepth` deep.
bool XmlNestingWithin(std::string_view text, int maxDepth);

// 1 with the route's points appended; 0, route unchanged, without the
// header's end, with a document TinyXML refuses or that lacks an element.
int ParseDirectionsReply(std::string_view reply, std::vector<RoutePoint>* route);

}  // namespace korvath_map
