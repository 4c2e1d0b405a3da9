#pragma once
// The XML layer under the configuration and project settings files: a
// TinyXML document read from a file and saved whole, with texts and
// attributes converted between wide text and the system code page. Texts
// read back exactly as written, blanks included.

#include <sys/types.h>

#include <string>

#include <tinyxml.h>

#include "geo_string.h"

class XmlFile {
 public:
  // Parses the file. False when it cannot be read or does not parse.
  bool Load(const Geo_string& path);
  // Writes the whole document to a temporary file beside `path` with the
  // given mode and renames it over `path`, so that a failed save leaves the
  // old file whole. False when any step fails.
  bool Save(const Geo_string& path, mode_t mode) const;

  // The root element when it carries this name, else null.
  TiXmlElement* Root(const char* name);

  TiXmlDocument doc;
};

// The text in the system code page; false when a character has no form in
// it.
bool XmlToCodePage(const Geo_string& text, std::string& bytes);

// Text of the element's first child when that is a text node; empty when
// the element has none.
Geo_string XmlText(const TiXmlElement* element);

// Replaces the element's first child by a text node holding `text`.
bool XmlSetText(TiXmlElement* element, const Geo_string& text);

// Value of the named attribute, empty when missing.
Geo_string XmlAttribute(const TiXmlElement* element, const char* name);
// Value of the first attribute, empty when there is none.
Geo_string XmlFirstAttribute(const TiXmlElement* element);
// Decimal value of the named attribute, 0 when missing.
int XmlIntAttribute(const TiXmlElement* element, const char* name);
bool XmlSetAttribute(TiXmlElement* element, const char* name, const Geo_string& value);

// Appends a child element named `name` to `parent`, with a text node when
// `value` is not empty. True when the element was made.
bool WriteXmlChild(TiXmlElement* parent, const char* name, const Geo_string& value);
