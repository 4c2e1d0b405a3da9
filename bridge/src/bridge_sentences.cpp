/*
 * Prints each record as one comma-separated body and hands it to FinishSentence for the checksum
 * and line end. The builders keep no state and take no lock, so a caller sharing a record between
 * threads must hold its lock during the build, as sendRecord does. Readers find fields by
 * position: empty and fixed texts hold places, and dropping one shifts every field after it.
 */
#include "bridge_sentences.h"

#include <cmath>
#include <cstddef>

#include "sentence_text.h"

namespace {

// Digits before the point: ddmm and dddmm.
constexpr int kLatitudeWidth = 4;
// One digit more than latitude: 5.5 degrees gives "00530.00000000".
constexpr int kLongitudeWidth = 5;
// Slots of used satellites in $GPGSA; those after the twelfth are not sent.
constexpr std::size_t kGsaSlots = 12;

// A body: the address, then each field after a ",".
class Body {
 public:
  explicit Body(const wchar_t* address) : m_text(address) {}
  Body& operator<<(const std::wstring& field) {
    // The comma goes before the field, so an empty field still keeps its place: "$GPGGA" followed
    // by "" and "M" gives "$GPGGA,,M".
    m_text += L',';
    m_text += field;
    return *this;
  }
  Geo_string& text() { return m_text; }

 private:
  Geo_string m_text;
};

// "hhmmss.00".
std::wstring UtcTime(int hour, int minute, int second) {
  // 9, 5 and 7 give "090507.00"; the hundredths are fixed because the records hold whole seconds.
  return IntText(hour, 2) + IntText(minute, 2) + IntText(second, 2) + L".00";
}

}  // namespace

std::string BuildGga(const GgaRecord& r) {
  Body body(L"$GPGGA");
  body << UtcTime(r.hour, r.minute, r.second);
  // The sign moves into the letter: -5.5 prints as "0530.00000000" and "S". Exactly 0 counts as
  // south, and as west for the longitude.
  body << AngleText(std::fabs(r.latitude), kLatitudeWidth) << (r.latitude > 0 ? L"N" : L"S");
  body << AngleText(std::fabs(r.longitude), kLongitudeWidth) << (r.longitude > 0 ? L"E" : L"W");
  body << IntText(r.quality) << IntText(r.satellites, 2) << RealText(r.hdop);
  body << RealText(r.altitude) << RealText(r.altitude) << L"M" << L"" << L"" << L"0000";
  return FinishSentence(body.text());
}

// The position is never carried: fixed texts stand in its place.
std::string BuildRmc(const RmcRecord& r) {
  Body body(L"$GPRMC");
  body << UtcTime(r.hour, r.minute, r.second) << L"A";
  body << L"0000.00000001" << L"N" << L"0000.00000001" << L"E";
  body << RealText(r.speed) << RealText(r.course);
  // The + binds before the <<, so day 5, month 3 and year 24 make the single field "050324".
  body << IntText(r.day, 2) + IntText(r.month, 2) + IntText(r.year, 2) << L"" << L"" << L"N";
  return FinishSentence(body.text());
}

std::string BuildGsa(const GsaRecord& r) {
  Body body(L"$GPGSA");
  body << r.mode << IntText(r.fixType);
  for (std::size_t slot = 0; slot < kGsaSlots; ++slot) {
    // Unused slots are sent empty, so the pdop keeps its position however many satellites are
    // used.
    body << (slot < r.used.size() ? IntText(r.used[slot], 3) : L"");
  }
  body << RealText(r.pdop) << RealText(r.hdop) << RealText(r.vdop);
  return FinishSentence(body.text());
}

std::string BuildGsv(const GsvRecord& r) {
  Body body(L"$GPGSV");
  // inView is the receiver's own count and can exceed the groups that follow, since
  // OnSatelliteList skips entries it cannot read.
  body << IntText(r.total) << IntText(r.number) << IntText(r.inView, 2);
  for (const GsvSatellite& s : r.satellites) {
    body << IntText(s.number, 2) << IntText(s.elevation, 2) << IntText(s.azimuth, 3)
         << IntText(s.snr, 2);
  }
  return FinishSentence(body.text());
}

// The body ends with ",": an empty last field.
std::string BuildRtc(const RtcRecord& r) {
  Body body(L"$GPRTC");
  body << IntText(r.correctionSource) << IntText(r.differentialState) << IntText(r.vrsLinkState)
       << IntText(r.differentialCounter) << RealText(r.accuracy) << L"";
  return FinishSentence(body.text());
}

std::string BuildRcg(const RcgRecord& r) {
  Body body(L"$GPRCG");
  body << IntText(r.receiverType) << IntText(r.port) << IntText(r.baud) << IntText(r.source);
  body << IntText(r.vrsPort) << r.vrsAddress << IntText(r.vrsSourceBase)
       << IntText(r.vrsServerType);
  body << r.vrsServerName << r.vrsUserName << r.vrsPassword << IntText(r.vrsStationId);
  return FinishSentence(body.text());
}
