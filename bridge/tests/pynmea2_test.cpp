// The sentences as a third-party NMEA reader sees them: pynmea2 started as
// a peer, checking every checksum.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "bridge_sentences.h"
#include "peer_program.h"

namespace {

using Fields = std::map<std::string, std::string>;

// One output line of the reader script. Values stay as printed text, so numbers are compared by
// their spelling: "12.5" and "12.500000" are different.
struct Reading {
  std::string outcome;  // the sentence type, or the exception's name
  Fields fields;
};

// pynmea2's reading of each sentence, in order.
std::vector<Reading> ReadWithPynmea2(const std::vector<std::string>& sentences) {
  // The sentences are joined without a separator because each already ends in "\r\n", which gives
  // the reader one sentence per line.
  std::string input;
  for (const std::string& sentence : sentences) input += sentence;
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", OMBRIX_SOURCE_DIR "/bridge/tests/pynmea2_reader.py"}, input);
  // EXPECT rather than ASSERT, since an ASSERT can only return from a void function. A failed run
  // is reported here and whatever was read still goes back, so the caller has to check the count
  // before it indexes.
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<Reading> readings;
  std::istringstream lines(run.output);
  // Each output line holds the outcome, then one name=value part per field, all separated by tabs.
  for (std::string line; std::getline(lines, line);) {
    Reading reading;
    std::istringstream parts(line);
    std::getline(parts, reading.outcome, '\t');
    for (std::string part; std::getline(parts, part, '\t');) {
      // Only the first "=" separates, so a value may contain more of them. A part without any
      // would become both name and value, because npos + 1 wraps to 0.
      const std::size_t equals = part.find('=');
      reading.fields[part.substr(0, equals)] = part.substr(equals + 1);
    }
    readings.push_back(reading);
  }
  EXPECT_EQ(readings.size(), sentences.size()) << run.output << run.errors;
  return readings;
}

// The fields between the first "," and the "*".
std::vector<std::string> OwnFields(const std::string& sentence) {
  std::vector<std::string> fields;
  const std::size_t star = sentence.rfind('*');
  // The first 7 bytes are the address and its comma, as in "$GPRTC,". Splitting GBK text at comma
  // bytes cuts no character, since the second byte of a GBK pair is 0x40 or higher.
  std::istringstream body(sentence.substr(7, star - 7));
  for (std::string field; std::getline(body, field, ',');) fields.push_back(field);
  // getline yields nothing after a final comma, so the empty last field is added by hand:
  // "0,0,0,0,99.900000," gives five values here and "" as the sixth.
  if (sentence[star - 1] == ',') fields.emplace_back();
  return fields;
}

// Compares just the fields named in `expected`; others in the reading are ignored. A missing field
// ends this function but not the test that called it.
void ExpectFields(const Reading& reading, const Fields& expected) {
  for (const auto& [name, value] : expected) {
    const auto found = reading.fields.find(name);
    ASSERT_NE(found, reading.fields.end()) << reading.outcome << " has no " << name;
    EXPECT_EQ(found->second, value) << reading.outcome << " " << name;
  }
}

TEST(BridgePynmea2, ReadsEverySentenceWithItsChecksum) {
  const GgaRecord gga{.hour = 8,
                      .minute = 5,
                      .second = 3,
                      .latitude = -33.25,
                      .longitude = 121.25,
                      .quality = 1,
                      .satellites = 8,
                      .altitude = 12.5};
  const RmcRecord rmc{.course = 271.5,
                      .speed = 0.25,
                      .hour = 8,
                      .minute = 5,
                      .second = 3,
                      .year = 13,
                      .month = 12,
                      .day = 31};
  const GsaRecord gsa{.used = {5, 12, 29}, .pdop = 1.5, .hdop = 0.9};
  const GsvRecord gsv{.inView = 2, .satellites = {{5, 45, 120, 40}, {12, 30, 200, 35}}};
  RcgRecord rcg;
  rcg.vrsServerName = L"千寻";
  rcg.vrsUserName = L"测量员";

  const std::vector<std::string> sentences = {
      BuildGga(gga), BuildRmc(rmc),         BuildGsa(gsa), BuildGsv(gsv),
      BuildGsv({}),  BuildRtc(RtcRecord()), BuildRcg(rcg),
  };
  std::string flipped = sentences[0];
  // Byte 20 is the last digit of "3315" in the latitude. Flipping its low bit turns '5' into '4',
  // so the sentence keeps its form and only the checksum can give it away.
  flipped[20] ^= 1;
  std::vector<std::string> all = sentences;
  all.push_back(flipped);
  const std::vector<Reading> readings = ReadWithPynmea2(all);
  ASSERT_EQ(readings.size(), all.size());

  EXPECT_EQ(readings[0].outcome, "GGA");
  // 3315.00000000 with S is read back as -(33 + 15/60) = -33.25, so both the minutes and the
  // direction letter have to be right.
  ExpectFields(readings[0], {{"timestamp", "08:05:03"},
                             {"latitude", "-33.25"},
                             {"lat_dir", "S"},
                             {"longitude", "121.25"},
                             {"lon_dir", "E"},
                             {"gps_qual", "1"},
                             {"num_sats", "08"},
                             {"horizontal_dil", "0.000000"},
                             {"altitude", "12.5"}});
  EXPECT_EQ(readings[1].outcome, "RMC");
  // The date leaves as 311213, day first with a two-digit year.
  ExpectFields(readings[1], {{"timestamp", "08:05:03"},
                             {"status", "A"},
                             {"datestamp", "2013-12-31"},
                             {"spd_over_grnd", "0.25"},
                             {"true_course", "271.5"}});
  EXPECT_EQ(readings[2].outcome, "GSA");
  // Three satellites fill the first slots; the rest up to the twelfth must be sent empty, or the
  // DOP values would be read as satellite numbers.
  ExpectFields(readings[2], {{"mode", "M"},
                             {"mode_fix_type", "1"},
                             {"sv_id01", "005"},
                             {"sv_id02", "012"},
                             {"sv_id03", "029"},
                             {"sv_id04", ""},
                             {"sv_id12", ""},
                             {"pdop", "1.500000"},
                             {"hdop", "0.900000"},
                             {"vdop", "0.000000"}});
  EXPECT_EQ(readings[3].outcome, "GSV");
  ExpectFields(readings[3], {{"num_messages", "1"},
                             {"msg_num", "1"},
                             {"num_sv_in_view", "02"},
                             {"sv_prn_num_1", "05"},
                             {"azimuth_1", "120"},
                             {"snr_2", "35"}});
  EXPECT_EQ(readings[4].outcome, "GSV");
  ExpectFields(readings[4], {{"num_sv_in_view", "00"}});

  // Our own sentence types: the checksum passes, then the type is unknown.
  EXPECT_EQ(readings[5].outcome, "SentenceTypeError");
  EXPECT_EQ(OwnFields(sentences[5]),
            (std::vector<std::string>{"0", "0", "0", "0", "99.900000", ""}));
  EXPECT_EQ(readings[6].outcome, "SentenceTypeError");
  // These fields are split from our own bytes, as the reader does not know the type. Indexes 8 and
  // 9 are the server and user names, expected as GBK bytes.
  const std::vector<std::string> rcgFields = OwnFields(sentences[6]);
  ASSERT_EQ(rcgFields.size(), 12u);
  EXPECT_EQ(rcgFields[0], "24");
  EXPECT_EQ(rcgFields[5], "127.0.0.1");
  EXPECT_EQ(rcgFields[8], "\xc7\xa7\xd1\xb0");
  EXPECT_EQ(rcgFields[9], "\xb2\xe2\xc1\xbf\xd4\xb1");

  EXPECT_EQ(readings[7].outcome, "ChecksumError");
}

}  // namespace
