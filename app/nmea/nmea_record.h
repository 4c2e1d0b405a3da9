#pragma once
// The base of the NMEA sentence records. A record holds the last values
// parsed into it and parses a sentence body into itself; records are
// copied by value. A body is the text after the address's comma, without
// "*" and the checksum; it is split at every comma, empty fields kept.
//
// The virtual operations keep their slot order: the destructor, Parse with
// the address and the body, Parse with the body.

#include "geo_string.h"

class CDataGPXXX {
 public:
  virtual ~CDataGPXXX() = default;

  // Only the satellites in view, whose system is told by the address, are
  // parsed through this slot; for every other record it answers true and
  // changes nothing.
  virtual bool Parse(const Geo_string& /*address*/, const Geo_string& /*body*/) { return true; }
  // True when the body had enough fields and the record took its values;
  // false with the record unchanged otherwise. The satellites in view
  // answer true here and change nothing.
  virtual bool Parse(const Geo_string& body) = 0;

  // Records compare field by field.
  bool operator==(const CDataGPXXX&) const = default;

 protected:
  CDataGPXXX() = default;
  CDataGPXXX(const CDataGPXXX&) = default;
  CDataGPXXX& operator=(const CDataGPXXX&) = default;
};
