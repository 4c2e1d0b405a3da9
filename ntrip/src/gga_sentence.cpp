#include "gga_sentence.h"

#include <cmath>
#include <cstdio>

namespace {

// Ten-thousandths of a minute in a degree.
constexpr long long kUnitsPerDegree = 60LL * 10000;

// Whole degrees padded to `degreeDigits`, the minutes as "mm.mmmm", a
// comma and the hemisphere letter.
std::string Angle(double degrees, int degreeDigits, char positive, char negative) {
  const long long units = std::llround(std::fabs(degrees) * static_cast<double>(kUnitsPerDegree));
  const long long minutes = units % kUnitsPerDegree;
  char text[48];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%04lld,%c", degreeDigits, units / kUnitsPerDegree,
                minutes / 10000, minutes % 10000, degrees < 0 ? negative : positive);
  return text;
}

}  // namespace

std::string NmeaSentence(std::string_view body) {
  unsigned checksum = 0;
  for (char c : body) checksum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02x\r\n", checksum);
  std::string sentence = "$";
  sentence.append(body);
  sentence.append(tail);
  return sentence;
}

std::string GgaSentence(double latitude, double longitude, const std::tm& utc) {
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
  return NmeaSentence(std::string("GPGGA,") + time + "," + Angle(latitude, 2, 'N', 'S') + "," +
                      Angle(longitude, 3, 'E', 'W') + ",1,09,0.7,1.00,M,0.0,M,,");
}
