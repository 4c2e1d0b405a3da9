// The texts the correction session sends: the GGA report, the credentials
// and the session request.

#include <gtest/gtest.h>

#include <string>

#include "caster_request.h"
#include "comma_locale.h"
#include "gga_sentence.h"

namespace {

std::tm Noon() {
  std::tm utc{};
  utc.tm_hour = 12;
  utc.tm_min = 3;
  utc.tm_sec = 4;
  return utc;
}

// The text between the time and the fixed fields.
std::string Position(const std::string& sentence) {
  const std::size_t start = sentence.find(',', sentence.find(',') + 1) + 1;
  return sentence.substr(start, sentence.find(",1,09,") - start);
}

}  // namespace

// Minutes are rounded before they are printed, carrying into the degrees;
// small minutes and degrees are padded; the hemisphere follows the sign.
TEST(GgaSentence, PositionsRoundCarryAndPad) {
  struct Case {
    double latitude, longitude;
    const char* position;
  };
  const Case cases[] = {
      {-33.25, -121.5, "3315.0000,S,12130.0000,W"},
      {39.99999999, 0.0, "4000.0000,N,00000.0000,E"},
      {31.16666666, 121.0, "3110.0000,N,12100.0000,E"},
      {5.0001, 7.00005, "0500.0060,N,00700.0030,E"},
      {89.999999999, 179.999999999, "9000.0000,N,18000.0000,E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Position(GgaSentence(c.latitude, c.longitude, Noon())), c.position) << c.position;
  }
}

// A decimal comma in the host program's locale changes nothing.
TEST(GgaSentence, TheLocaleChangesNothing) {
  const std::string plain = GgaSentence(31.16666666, -121.5, Noon());
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma: " << comma.failure();
  EXPECT_EQ(GgaSentence(31.16666666, -121.5, Noon()), plain);
}

// The whole sentence; checksums in lower case, with a leading zero below
// 16 (a GGA's never is: its letters and digit counts are fixed).
TEST(GgaSentence, WholeSentenceAndChecksum) {
  EXPECT_EQ(GgaSentence(31.5, 121.25, Noon()),
            "$GPGGA,120304.00,3130.0000,N,12115.0000,E,1,09,0.7,1.00,M,0.0,M,,*60\r\n");
  EXPECT_EQ(NmeaSentence("AB"), "$AB*03\r\n");
  EXPECT_EQ(NmeaSentence("Zz"), "$Zz*20\r\n");
  EXPECT_EQ(NmeaSentence(""), "$*00\r\n");
}

// RFC 4648's vectors, after the "user:" prefix makes them credentials.
TEST(EncodeCredentials, Base64OfUserColonPassword) {
  struct Case {
    const char* user;
    const char* password;
    const char* encoded;
  };
  const Case cases[] = {
      {"", "", ""},
      {"", "f", "OmY="},
      {"f", "", "Zjo="},
      {"f", "o", "Zjpv"},
      {"fo", "o", "Zm86bw=="},
      {"rover", "pa:ss", "cm92ZXI6cGE6c3M="},
      {"\xff", "\xfe", "/zr+"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeCredentials(c.user, c.password), c.encoded) << c.user << ":" << c.password;
  }
}

// Fields at their widths give a request longer than the handheld's fixed
// buffer: nothing is cut.
TEST(SessionRequest, LongFieldsAreNotCut) {
  const std::string mount(63, 'M'), user(63, 'u'), password(63, 'p');
  const std::string request = SessionRequest(mount, "255.255.255.255", user, password);
  EXPECT_EQ(request,
            "GET /" + mount +
                " HTTP/1.1\r\nHost: 255.255.255.255\r\nNtrip-Version: Ntrip/2.0\r\n"
                "User-Agent: NTRIP NtripClientPOSIX/$Revision: 1.50 $\r\nConnection: close\r\n"
                "Authorization: Basic " +
                EncodeCredentials(user, password) + "\r\n\r\n");
  EXPECT_EQ(EncodeCredentials(user, password).size(), 172u);
}
