// Parsing the STR records of a source table.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source_table.h"

namespace {

struct Parsed {
  int count;
  std::unique_ptr<SourceTableEntries> entries = std::make_unique<SourceTableEntries>();
};

Parsed Parse(const std::string& raw) {
  Parsed parsed{0};
  parsed.count = ParseSourceTable(raw.data(), raw.size(), *parsed.entries);
  return parsed;
}

const char kFullLine[] =
    "STR;RTCM32;Shanghai;RTCM 3.2;1004(1),1012(1);2;GPS+GLO;CORS;CHN;31.23;121.47;1;1;none;B;N;"
    "9600;extra";

}  // namespace

// Every kept field lands in its member, numbers read as numbers, and what
// follows the thirteenth field is dropped.
TEST(SourceTable, FillsTheThirteenFieldsOfAnStrLine) {
  const Parsed parsed = Parse(std::string(kFullLine) + "\r\n");
  ASSERT_EQ(parsed.count, 1);
  const SourceTableEntry& e = (*parsed.entries)[0];
  EXPECT_STREQ(e.type, "STR");
  EXPECT_STREQ(e.mountPoint, "RTCM32");
  EXPECT_STREQ(e.identifier, "Shanghai");
  EXPECT_STREQ(e.format, "RTCM 3.2");
  EXPECT_STREQ(e.formatDetails, "1004(1),1012(1)");
  EXPECT_EQ(e.carrier, 2);
  EXPECT_STREQ(e.navSystem, "GPS+GLO");
  EXPECT_STREQ(e.network, "CORS");
  EXPECT_STREQ(e.country, "CHN");
  EXPECT_DOUBLE_EQ(e.latitude, 31.23);
  EXPECT_DOUBLE_EQ(e.longitude, 121.47);
  EXPECT_EQ(e.nmea, 1);
  EXPECT_EQ(e.solution, 1);
}

// Line endings: LF alone parses like CR LF, a last line without an ending
// is ignored, and only STR lines count.
TEST(SourceTable, LinesEndAtCrOrLfAndAnUnendedLastLineIsIgnored) {
  struct Case {
    const char* raw;
    int count;
    const char* lastMount;
  };
  const Case cases[] = {
      {"SOURCETABLE 200 OK\r\nSTR;A;\r\nCAS;x;\r\nSTR;B;\r\nENDSOURCETABLE\r\n", 2, "B"},
      {"SOURCETABLE 200 OK\nSTR;A;\nCAS;x;\nSTR;B;\nENDSOURCETABLE\n", 2, "B"},
      {"STR;A;\rSTR;B;\r", 2, "B"},
      {"STR;A;\r\nSTR;B;", 1, "A"},
      {"STR;A;", 0, ""},
      {"", 0, ""},
      {"NET;STR;\r\n STR;A;\r\nSTRX;C;\r\n", 1, "C"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.raw);
    EXPECT_EQ(parsed.count, c.count) << c.raw;
    if (c.count > 0) {
      EXPECT_STREQ((*parsed.entries)[c.count - 1].mountPoint, c.lastMount) << c.raw;
    }
  }
}

// Texts longer than their members are cut to the member's width less the
// terminator.
TEST(SourceTable, CutsFieldsToTheirWidths) {
  const std::string line = "STRING;" + std::string(150, 'm') + ";" + std::string(300, 'i') + ";" +
                           std::string(80, 'f') + ";" + std::string(200, 'd') + ";0;" +
                           std::string(40, 'n') + ";" + std::string(40, 'w') + ";CHINA;\n";
  const Parsed parsed = Parse(line);
  ASSERT_EQ(parsed.count, 1);
  const SourceTableEntry& e = (*parsed.entries)[0];
  EXPECT_EQ(std::string(e.type), "STR");
  EXPECT_EQ(std::string(e.mountPoint), std::string(99, 'm'));
  EXPECT_EQ(std::string(e.identifier), std::string(255, 'i'));
  EXPECT_EQ(std::string(e.format), std::string(63, 'f'));
  EXPECT_EQ(std::string(e.formatDetails), std::string(127, 'd'));
  EXPECT_EQ(std::string(e.navSystem), std::string(31, 'n'));
  EXPECT_EQ(std::string(e.network), std::string(31, 'w'));
  EXPECT_EQ(std::string(e.country), "CHI");
}

// Empty fields leave their members empty (or 0), a field without a ";"
// after it is not stored, and an entry keeps nothing of an earlier parse.
TEST(SourceTable, EmptyAndUnendedFieldsStayEmpty) {
  SourceTableEntries entries{};
  const std::string first = std::string(kFullLine) + "\n";
  ASSERT_EQ(ParseSourceTable(first.data(), first.size(), entries), 1);
  const std::string second = "STR;M;;;;;;;;;;;7\n";
  ASSERT_EQ(ParseSourceTable(second.data(), second.size(), entries), 1);
  const SourceTableEntry& e = entries[0];
  EXPECT_STREQ(e.mountPoint, "M");
  EXPECT_STREQ(e.identifier, "");
  EXPECT_STREQ(e.format, "");
  EXPECT_STREQ(e.country, "");
  EXPECT_EQ(e.carrier, 0);
  EXPECT_EQ(e.latitude, 0.0);
  EXPECT_EQ(e.nmea, 0);
  EXPECT_EQ(e.solution, 0);
}

// 300 short STR lines, all within the kept 6144 bytes, give 256 entries:
// the first 256, in order.
TEST(SourceTable, KeepsTheFirst256Entries) {
  std::string raw;
  for (int i = 0; i < 300; ++i) raw += "STR;" + std::to_string(i) + ";\n";
  ASSERT_LE(raw.size(), kRawSourceTableSize);
  const Parsed parsed = Parse(raw);
  ASSERT_EQ(parsed.count, 256);
  EXPECT_STREQ((*parsed.entries)[0].mountPoint, "0");
  EXPECT_STREQ((*parsed.entries)[255].mountPoint, "255");
}
