/*
 * Takes the route out of a raw HTTP reply: the header is cut off, the nesting of the rest
 * measured, and only then is the XML parsed, walked down to its points and decoded.
 */
#include "layers/directions_reply.h"

#include <tinyxml.h>

#include <string>

namespace korvath_map {

bool XmlNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<' || i + 1 >= text.size()) continue;
    const char next = text[i + 1];
    if (next == '/') {
      --depth;
    } else if (next != '?' && next != '!') {
      const size_t close = text.find('>', i);
      if (close == std::string_view::npos) return true;  // cut short: TinyXML refuses it
      // A self-closing tag adds no depth: with a limit of 1, <a><b/></a> passes and <a><b> does
      // not.
      if (text[close - 1] != '/' && ++depth > maxDepth) return false;
      i = close;
    }
  }
  return true;
}

int ParseDirectionsReply(std::string_view reply, std::vector<RoutePoint>* route) {
  // Everything from the first zero byte on is dropped; without one the whole reply stays.
  reply = reply.substr(0, reply.find('\0'));
  const size_t headerEnd = reply.find("\r\n\r\n");
  if (headerEnd == std::string_view::npos || !route) return 0;
  const std::string xml(reply.substr(headerEnd));
  if (!XmlNestingWithin(xml, kMaxXmlDepth)) return 0;
  TiXmlDocument document;
  document.Parse(xml.c_str());
  const TiXmlElement* element = document.RootElement();
  for (const char* name : {"route", "overview_polyline", "points"}) {
    if (!element) return 0;
    element = element->FirstChildElement(name);
  }
  if (!element) return 0;
  const char* points = element->GetText();
  // An empty points element has no text and counts as an empty polyline, still answered with 1.
  DecodePolyline(points ? std::string_view(points) : std::string_view(), route);
  return 1;
}

}  // namespace korvath_map
