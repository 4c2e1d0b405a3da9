// Reads NMEA sentences, one a line ("$GPGGA,...*hh"), into one record of
// each kind, as the GNSS client does, and prints each record after its
// sentence as one JSON line: the peer test compares them with pynmea2.
// Sentences of other kinds print {"kind":"?"}.

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "nmea/nmea_gga.h"
#include "nmea/nmea_gsa.h"
#include "nmea/nmea_gst.h"
#include "nmea/nmea_gsv.h"
#include "nmea/nmea_rmc.h"
#include "nmea/nmea_zda.h"

namespace {

// One JSON object, written member by member.
class JsonLine {
 public:
  explicit JsonLine(const char* kind) { Text("kind", kind); }
  JsonLine& Number(const char* name, double value) {
    // 32 characters are enough: the shortest form of a double takes at most 24, so the error code
    // is not read. to_chars writes no terminating zero, hence the range given to the string.
    char digits[32];  // the shortest text that reads back the same double
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return Raw(name, std::string(digits, end));
  }
  // Integers take this overload, so they print as plain digits and never in the exponent form
  // to_chars may choose.
  JsonLine& Number(const char* name, int value) { return Raw(name, std::to_string(value)); }
  // Narrows each wide character to a char and escapes nothing, so the value must hold no quote,
  // backslash or control character.
  JsonLine& Text(const char* name, const Geo_string& value) {
    // Unit and mode fields: ASCII letters only.
    std::string quoted = "\"";
    quoted.append(value.begin(), value.end());
    return Raw(name, quoted + "\"");
  }
  // json is inserted as it stands, so the caller passes finished JSON. The first member opens the
  // object and later ones start with a comma: kind GGA and then ok give {"kind":"GGA","ok":true,
  // and Done adds the closing brace.
  JsonLine& Raw(const char* name, const std::string& json) {
    m_line += (m_line.empty() ? "{\"" : ",\"") + std::string(name) + "\":" + json;
    return *this;
  }
  std::string Done() const { return m_line + "}"; }

 private:
  std::string m_line;
};

// A comma stands before all but the first value: 4, 5, 9 give [4,5,9], and an empty list gives [].
std::string IntList(const std::vector<int>& values) {
  std::string json = "[";
  for (std::size_t i = 0; i < values.size(); ++i)
    json.append(i ? "," : "").append(std::to_string(values[i]));
  return json + "]";
}

// One record per kind lives for the whole run, because a GSV list is built over several sentences
// and empty GST fields keep earlier values.
struct Records {
  CDataGPGGA gga;
  CDataGPGSA gsa;
  CDataGPGSV gsv;
  CDataGPRMC rmc;
  CDataGPGST gst;
  CDataGPZDA zda;
};

// Parses before printing; a refused body prints ok false with the values the record already had.
std::string Print(Records& r, const Geo_string& address, const Geo_string& body) {
  // The last three characters name the kind whatever the talker: GPGGA and GNGGA both give GGA. A
  // shorter address is taken whole and so matches no kind.
  const Geo_string kind = address.substr(address.size() < 3 ? 0 : address.size() - 3);
  if (kind == L"GGA") {
    const bool ok = r.gga.Parse(body);
    return JsonLine("GGA")
        .Raw("ok", ok ? "true" : "false")
        .Number("hour", r.gga.hour)
        .Number("minute", r.gga.minute)
        .Number("second", r.gga.second)
        .Number("latitude", r.gga.latitude)
        .Number("longitude", r.gga.longitude)
        .Number("quality", r.gga.quality)
        .Number("satellites", r.gga.satellites)
        .Number("hdop", r.gga.hdop)
        .Number("altitude", r.gga.altitude)
        .Text("altitudeUnit", r.gga.altitudeUnit)
        .Number("separation", r.gga.separation)
        .Text("separationUnit", r.gga.separationUnit)
        .Number("diffAge", r.gga.diffAge)
        .Number("stationId", r.gga.stationId)
        .Done();
  }
  if (kind == L"GSA") {
    const bool ok = r.gsa.Parse(body);
    return JsonLine("GSA")
        .Raw("ok", ok ? "true" : "false")
        .Text("mode", r.gsa.mode)
        .Number("fixType", r.gsa.fixType)
        .Raw("prns", IntList(r.gsa.prns))
        .Number("pdop", r.gsa.pdop)
        .Number("hdop", r.gsa.hdop)
        .Number("vdop", r.gsa.vdop)
        .Done();
  }
  if (kind == L"GSV") {
    // GSV needs the address too: the overload with the body alone returns true and parses nothing.
    const bool ok = r.gsv.Parse(address, body);
    // Five numbers per satellite in one flat list, for example 65,40,83,46,2 for a GLONASS
    // satellite.
    std::vector<int> flat;
    for (const SatelliteInfo& s : r.gsv.satellites)
      flat.insert(flat.end(), {s.prn, s.elevation, s.azimuth, s.snr, s.system});
    return JsonLine("GSV")
        .Raw("ok", ok ? "true" : "false")
        .Number("total", r.gsv.totalMessages)
        .Number("number", r.gsv.messageNumber)
        .Number("inView", r.gsv.satellitesInView)
        .Raw("satellites", IntList(flat))
        .Done();
  }
  if (kind == L"RMC") {
    // ok is true even when the date was rejected; the date and time then keep their former values.
    const bool ok = r.rmc.Parse(body);
    return JsonLine("RMC")
        .Raw("ok", ok ? "true" : "false")
        .Number("year", r.rmc.year)
        .Number("month", r.rmc.month)
        .Number("day", r.rmc.day)
        .Number("hour", r.rmc.hour)
        .Number("minute", r.rmc.minute)
        .Number("second", r.rmc.second)
        .Number("speed", r.rmc.speed)
        .Number("course", r.rmc.course)
        .Done();
  }
  if (kind == L"GST") {
    const bool ok = r.gst.Parse(body);
    return JsonLine("GST")
        .Raw("ok", ok ? "true" : "false")
        .Number("utcTime", r.gst.utcTime)
        .Number("rms", r.gst.rms)
        .Number("semiMajor", r.gst.semiMajor)
        .Number("semiMinor", r.gst.semiMinor)
        .Number("orientation", r.gst.orientation)
        .Number("latitudeError", r.gst.latitudeError)
        .Number("longitudeError", r.gst.longitudeError)
        .Number("altitudeError", r.gst.altitudeError)
        .Done();
  }
  if (kind == L"ZDA") {
    const bool ok = r.zda.Parse(body);
    return JsonLine("ZDA")
        .Raw("ok", ok ? "true" : "false")
        .Number("hour", r.zda.hour)
        .Number("minute", r.zda.minute)
        .Number("second", r.zda.second)
        .Number("day", r.zda.day)
        .Number("month", r.zda.month)
        .Number("year", r.zda.year)
        .Done();
  }
  return JsonLine("?").Done();
}

}  // namespace

int main() {
  Records records;
  std::string line;
  while (std::getline(std::cin, line)) {
    // "$" address "," body ["*" checksum]
    const std::size_t first = line.starts_with('$') ? 1 : 0;
    // Without a checksum find gives npos, which min turns into the line's length.
    const std::size_t end = std::min(line.find('*'), line.size());
    // The generated sentences are ASCII: widened byte by byte.
    const Geo_string sentence(std::wstring(line.begin() + first, line.begin() + end));
    const std::size_t comma = sentence.find(L',');
    const Geo_string address = sentence.substr(0, comma);
    const Geo_string body =
        comma == Geo_string::npos ? Geo_string() : Geo_string(sentence.substr(comma + 1));
    // One output line for each input line, unknown kinds and blank lines included, so the two can
    // be paired by position.
    std::cout << Print(records, address, body) << '\n';
  }
  return 0;
}
