/*
 * Checks, byte by byte, the sentences the bridge sends. The first tests cover the pieces they are
 * made of: padded integers, angles as degrees and minutes, and the checksum with its line end. The
 * others hand a filled or default record to one of the six builders and compare the finished
 * sentence with a body written out by hand. ExpectedSentence closes that body with its own
 * checksum, so only the FinishSentence test needs literal checksums.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "bridge_sentences.h"
#include "comma_locale.h"
#include "expected_sentence.h"
#include "sentence_text.h"

namespace {

// The width is a minimum and counts the sign: -5 in width 3 becomes "-05", while 123 in width 2
// keeps all its digits. Width 0 means no padding.
TEST(SentenceText, IntegersArePaddedLikePrintf) {
  struct Case {
    long long value;
    int width;
    const wchar_t* text;
  };
  const Case cases[] = {{5, 3, L"005"}, {29, 3, L"029"}, {123, 2, L"123"}, {0, 2, L"00"},
                        {-1, 2, L"-1"}, {-5, 3, L"-05"}, {7, 0, L"7"},     {-7, 0, L"-7"}};
  for (const Case& c : cases) EXPECT_EQ(IntText(c.value, c.width), c.text) << c.value;
}

// `digits` counts the places before the point, two of them for the minutes: 4 for a latitude, 5
// for a longitude. 31.5 is 31 degrees and 0.5 * 60 = 30 minutes, hence "3130.00000000".
TEST(SentenceText, AnglesAreDegreesAndMinutesWithEightDecimals) {
  struct Case {
    double degrees;
    int digits;
    const wchar_t* text;
  };
  const Case cases[] = {
      {31.5, 4, L"3130.00000000"},
      {33.25, 4, L"3315.00000000"},
      {5.5, 4, L"0530.00000000"},
      {0.0, 4, L"0000.00000000"},
      {121.25, 5, L"12115.00000000"},
      {87.5, 5, L"08730.00000000"},
      {10.0000000001, 4, L"1000.00000001"},
      {89.999999999, 4, L"8959.99999994"},
      // Minutes that round up to 60 carry into the degrees.
      {31.99999999999, 4, L"3200.00000000"},
      {179.9999999999999, 5, L"18000.00000000"},
      {0.99999999999999, 4, L"0100.00000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(AngleText(c.degrees, c.digits), c.text) << c.degrees;
}

// "$A" covers the single byte 0x41, so the checksum is 41; with nothing after the dollar it stays
// 00. For the GBK pair, B2 xor E2 is 50, which shows that the encoded bytes are summed and not the
// wide characters.
TEST(SentenceText, TheChecksumIsTwoLowerCaseDigitsOverTheBytesAfterTheDollar) {
  EXPECT_EQ(FinishSentence(L"$GPRTC,0,0,0,0,99.900000,"), "$GPRTC,0,0,0,0,99.900000,*75\r\n");
  EXPECT_EQ(FinishSentence(L"$A"), "$A*41\r\n");
  EXPECT_EQ(FinishSentence(L"$"), "$*00\r\n");
  // GBK bytes of the body: B2 E2 (测).
  EXPECT_EQ(FinishSentence(L"$测"), "$\xb2\xe2*50\r\n");
}

// The sign of an angle goes into the letter and the digits stay positive. Zero counts as not
// positive and so gets S and W.
TEST(Sentences, GgaCarriesTimePositionAndTheAltitudeTwice) {
  struct Case {
    double latitude;
    double longitude;
    const char* position;
  };
  const Case cases[] = {
      {31.5, 121.25, "3130.00000000,N,12115.00000000,E"},
      {-33.25, -87.5, "3315.00000000,S,08730.00000000,W"},
      {5.5, 87.5, "0530.00000000,N,08730.00000000,E"},
      {0.0, 0.0, "0000.00000000,S,00000.00000000,W"},
      {31.99999999999, -121.99999999999, "3200.00000000,N,12200.00000000,W"},
  };
  for (const Case& c : cases) {
    const GgaRecord record{.hour = 8,
                           .minute = 5,
                           .second = 3,
                           .latitude = c.latitude,
                           .longitude = c.longitude,
                           .quality = 1,
                           .satellites = 8,
                           .altitude = 12.5};
    EXPECT_EQ(BuildGga(record), ExpectedSentence(std::string("$GPGGA,080503.00,") + c.position +
                                                 ",1,08,0.000000,12.500000,12.500000,M,,,0000"));
  }
}

// The position is a fixed 0000.00000001 on both axes, whatever the record holds, because it has no
// position to give here.
TEST(Sentences, RmcHidesThePositionAndSendsSpeedBeforeCourse) {
  RmcRecord record{.course = 271.5,
                   .speed = 0.25,
                   .hour = 23,
                   .minute = 59,
                   .second = 59,
                   .year = 13,
                   .month = 12,
                   .day = 31};
  EXPECT_EQ(
      BuildRmc(record),
      ExpectedSentence("$GPRMC,235959.00,A,0000.00000001,N,0000.00000001,E,0.250000,271.500000,"
                       "311213,,,N"));
  // A fresh record puts speed and course back to zero; its date shows that day and month are
  // padded, 010114.
  record = RmcRecord{.year = 14, .month = 1, .day = 1};
  EXPECT_EQ(BuildRmc(record),
            ExpectedSentence("$GPRMC,000000.00,A,0000.00000001,N,0000.00000001,E,0.000000,0.000000,"
                             "010114,,,N"));
}

// The slot count is fixed, so the DOPs keep their place: three satellites leave nine empty slots,
// and of fourteen the last two are dropped.
TEST(Sentences, GsaFillsTwelveSlotsThenTheThreeDops) {
  GsaRecord record{.used = {5, 12, 29}, .pdop = 1.5, .hdop = 0.9};
  EXPECT_EQ(BuildGsa(record),
            ExpectedSentence("$GPGSA,M,1,005,012,029,,,,,,,,,,1.500000,0.900000,0.000000"));
  record.used = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  EXPECT_EQ(BuildGsa(record),
            ExpectedSentence("$GPGSA,M,1,001,002,003,004,005,006,007,008,009,010,011,012,"
                             "1.500000,0.900000,0.000000"));
  EXPECT_EQ(BuildGsa(GsaRecord()),
            ExpectedSentence("$GPGSA,M,1,,,,,,,,,,,,,0.000000,0.000000,0.000000"));
}

// Standard GSV carries at most four satellites per sentence; here five go into one, still numbered
// 1 of 1. Each group is padded to widths 2, 2, 3 and 2, so n = 1 gives 06,15,070,09.
TEST(Sentences, GsvPutsEverySatelliteIntoOneSentenceWithoutATrailingComma) {
  GsvRecord record;
  EXPECT_EQ(BuildGsv(record), ExpectedSentence("$GPGSV,1,1,00"));
  // The count is a field of its own and is set apart from the list.
  record.inView = 5;
  for (int n = 1; n <= 5; ++n) record.satellites.push_back({n * 6, n * 15, n * 70, n * 9});
  EXPECT_EQ(BuildGsv(record),
            ExpectedSentence("$GPGSV,1,1,05,06,15,070,09,12,30,140,18,18,45,210,27,"
                             "24,60,280,36,30,75,350,45"));
}

TEST(Sentences, RtcShowsTheAccuracyOfNoPositionAndEndsWithAComma) {
  EXPECT_EQ(BuildRtc(RtcRecord()), ExpectedSentence("$GPRTC,0,0,0,0,99.900000,"));
  RtcRecord record{7, 2, 1, 1234, 0.015};
  EXPECT_EQ(BuildRtc(record), ExpectedSentence("$GPRTC,7,2,1,1234,0.015000,"));
}

// The numbers all differ, so two fields swapped in the builder would show up in the sentence.
const RcgRecord kVrsConfig{.receiverType = 31,
                           .port = 4,
                           .baud = 9600,
                           .source = 7,
                           .vrsPort = 2101,
                           .vrsAddress = L"10.0.0.2",
                           .vrsSourceBase = 1,
                           .vrsServerType = 2,
                           .vrsServerName = L"RTCM32",
                           .vrsUserName = L"测量员",
                           .vrsPassword = L"pw",
                           .vrsStationId = 17};

TEST(Sentences, RcgCarriesTwelveValuesInGbk) {
  // The three empty texts still take their places between commas, which keeps the station id
  // twelfth.
  EXPECT_EQ(BuildRcg(RcgRecord()), ExpectedSentence("$GPRCG,24,4,0,0,80,127.0.0.1,0,0,,,,0"));
  const std::string sentence = BuildRcg(kVrsConfig);
  EXPECT_EQ(sentence,
            ExpectedSentence(
                "$GPRCG,31,4,9600,7,2101,10.0.0.2,1,2,RTCM32,\xb2\xe2\xc1\xbf\xd4\xb1,pw,17"));
  // Two lower-case digits whatever the high bytes do to the checksum.
  const std::string suffix = sentence.substr(sentence.size() - 5);
  EXPECT_EQ(suffix[0], '*');
  for (char c : suffix.substr(1, 2)) EXPECT_TRUE(std::isxdigit(c) && !std::isupper(c)) << suffix;
}

// A decimal comma would split one number into two fields. The ASSERT stops the test when the
// locale could not be set, since the comparisons would then pass without proving anything.
TEST(Sentences, NumbersKeepTheirPointUnderACommaLocale) {
  CommaLocale comma;
  ASSERT_TRUE(comma.active()) << comma.failure();
  const GgaRecord gga{.latitude = 31.5, .altitude = 12.5};
  EXPECT_EQ(BuildGga(gga),
            ExpectedSentence("$GPGGA,000000.00,3130.00000000,N,00000.00000000,W,0,00,"
                             "0.000000,12.500000,12.500000,M,,,0000"));
  EXPECT_EQ(BuildRtc(RtcRecord()), ExpectedSentence("$GPRTC,0,0,0,0,99.900000,"));
}

}  // namespace
