// The GNSS client's pieces without a source: framing, the bounded receive
// text, the setconfig bytes and the port settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gnss_client_fixture.h"
#include "gnss_source/gnss_commands.h"
#include "gnss_source/gnss_receive_text.h"
#include "gnss_source/gnss_source.h"
#include "gnss_source/nmea_framer.h"

namespace {

// A fix whose checksum is 0x4F: its digits have a letter.
const std::string kGga =
    "GPGGA,082356.00,3130.00000000,N,12115.00000000,E,4,12,0.9,12.5,M,8.1,M,1.0,0001";
// Checksums in these strings are the XOR of the characters between '$' and '*', so changing any
// character of kGga or kZda means working out 4F or 6F again wherever a test appends it.
const std::string kZda = "GPZDA,082356.00,15,03,2024,00,00";  // checksum 0x6F

std::vector<std::string> Addresses(const std::vector<NmeaSentence>& sentences) {
  std::vector<std::string> addresses;
  for (const NmeaSentence& s : sentences) addresses.push_back(s.address);
  return addresses;
}

}  // namespace

// Each row feeds one read to a fresh framer and lists the addresses that must come out, in order.
// A checksum is compared only when a '*' is there, in either letter case; a '*' without digits
// drops the sentence, while a missing '*' is accepted. The rows that pair a bad sentence with a
// good kZda show that a drop does not cost the sentence after it.
TEST(NmeaFramer, TakesOrDropsEachSentenceByItsForm) {
  // The rows add commas to these 254 characters to land on the limit: 254 + 2 = 256 is still
  // taken, 254 + 3 = 257 is dropped. The address and its comma do not count.
  const std::string body256(256 - 2, 'x');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> addresses;
  } cases[] = {
      {"checksum 4F", "$" + kGga + "*4F\r\n", {"GPGGA"}},
      {"checksum 4f", "$" + kGga + "*4f\r\n", {"GPGGA"}},
      {"wrong checksum", "$" + kGga + "*4E\r\n", {}},
      {"no checksum digits", "$" + kGga + "*\r\n", {}},
      {"no '*' before CR LF", "$" + kGga + "\r\n", {"GPGGA"}},
      {"LF alone ends it too", "$" + kGga + "\n", {"GPGGA"}},
      {"'$' inside restarts", "$GPGGA,0823$" + kZda + "*6F\r\n", {"GPZDA"}},
      {"address of 4", "$GPGG,1,2*00\r\n$" + kZda + "*6F\r\n", {"GPZDA"}},
      {"address of 6", "$GPGGAX,1,2\r\n$" + kZda + "*6F\r\n", {"GPZDA"}},
      {"body of 256", "$GPXXX," + body256 + ",," + "\r\n", {"GPXXX"}},
      {"body of 257", "$GPXXX," + body256 + ",,," + "\r\n$" + kZda + "\r\n", {"GPZDA"}},
      {"text around", "noise\r\n$" + kZda + "*6F\r\ntrailing", {"GPZDA"}},
      {"two in a row", "$" + kGga + "*4F\r\n$" + kZda + "*6f\r\n", {"GPGGA", "GPZDA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CNmeaFramer framer;
    // The list starts with a leftover entry, so a row that expects nothing also proves that Frame
    // empties its output rather than appending to it.
    std::vector<NmeaSentence> sentences{{"stale", "", 0}};
    // Frame answers true exactly when at least one sentence came out, so a read holding only
    // dropped sentences gives false.
    EXPECT_EQ(framer.Frame(c.bytes, sentences), !c.addresses.empty());
    EXPECT_EQ(Addresses(sentences), c.addresses);
  }
}

TEST(NmeaFramer, GivesTheBodyAndTheChecksumOverAddressAndBody) {
  CNmeaFramer framer;
  std::vector<NmeaSentence> sentences;
  ASSERT_TRUE(framer.Frame("$" + kZda + "*6F\r\n", sentences));
  ASSERT_EQ(sentences.size(), 1u);
  // The body starts after the comma that follows the address and stops before '*'; the checksum is
  // kept as a number.
  EXPECT_EQ(sentences[0], (NmeaSentence{"GPZDA", "082356.00,15,03,2024,00,00", 0x6F}));
}

TEST(GnssReceiveText, GivesCompleteLinesAndKeepsTheCutOne) {
  GnssReceiveText text;
  const std::string gga = "$" + kGga + "*4F\r\n";
  const std::string zda = "$" + kZda + "*6F\r\n";
  // The second sentence is 38 bytes long and arrives in pieces of 9, 10 and 19. The first two end
  // before its line end, so they only add to what waits; the third completes it and returns all 38
  // bytes at once.
  EXPECT_EQ(text.Add(gga + zda.substr(0, 9)), gga);
  EXPECT_EQ(text.Waiting(), 9u);
  EXPECT_EQ(text.Add(zda.substr(9, 10)), "");
  EXPECT_EQ(text.Add(zda.substr(19)), zda);
  EXPECT_EQ(text.Waiting(), 0u);
}

// A stream without line ends never holds more than the capacity between
// reads, and a sentence after it still comes out whole.
TEST(GnssReceiveText, StaysBoundedWithoutLineEnds) {
  GnssReceiveText text;
  const std::string piece(2048, 'x');
  // 512 pieces of 2048 bytes make the 1 MiB. The bound is checked after every Add, so a buffer
  // that is trimmed only now and then would fail.
  for (int i = 0; i < 512; ++i) {  // 1 MiB
    ASSERT_EQ(text.Add(piece), "");
    ASSERT_LE(text.Waiting(), GnssReceiveText::kCapacity);
  }
  const std::string gga = "$" + kGga + "*4F\r\n";
  const std::string lines = text.Add(gga);
  // Some of the 'x' bytes may still be waiting and come out in front of the sentence, so only the
  // tail of the returned text is compared.
  ASSERT_GE(lines.size(), gga.size());
  EXPECT_EQ(lines.substr(lines.size() - gga.size()), gga);
  EXPECT_EQ(text.Waiting(), 0u);
  const struct {
    const char* name;
    std::string bytes;
    // Bytes left after one Add that goes over the capacity: the text is cut back to its last '$',
    // which leaves the 5 bytes of "$GPGG" in the first row. If the part from that '$' is itself
    // over the capacity, nothing is kept.
    std::size_t waiting;
  } cases[] = {
      {"the last '$' and what follows it stay",
       std::string(GnssReceiveText::kCapacity, 'x') + "$GPGG", 5},
      {"dropped whole when even that is too long",
       "$" + std::string(GnssReceiveText::kCapacity, 'x'), 0},
      {"no '$' at all", std::string(GnssReceiveText::kCapacity + 1, 'x'), 0},
      {"at the capacity nothing is dropped", std::string(GnssReceiveText::kCapacity, 'x'),
       GnssReceiveText::kCapacity},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GnssReceiveText bounded;
    EXPECT_EQ(bounded.Add(c.bytes), "");
    EXPECT_EQ(bounded.Waiting(), c.waiting);
  }
}

// HardType and ReciverType are not sent.
TEST(GnssCommands, SetconfigSendsTheTwelveValuesInGbk) {
  GpsConfig config = gnss_test::NetworkConfig();
  config.HardType = 5;
  config.ReciverType = 31;
  EXPECT_EQ(GnssSetConfigCommand(config), gnss_test::kNetworkSetconfig);
}

// A valid value is a whole decimal number from 1 to 65535. Zero, 65536 and trailing letters as in
// "21x" fall back to the defaults, 2000 for the bridge and 8098 for UDP.
TEST(GnssSource, PortsComeFromTheEnvironmentWhenValid) {
  const struct {
    const char* value;  // null: unset
    std::uint16_t bridge, udp;
  } cases[] = {
      {nullptr, 2000, 8098}, {"2101", 2101, 2101}, {"65535", 65535, 65535}, {"0", 2000, 8098},
      {"65536", 2000, 8098}, {"21x", 2000, 8098},  {"", 2000, 8098},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    // Both variables get the same value, so a row checks both functions. These must read the
    // environment at each call: a port remembered from the first row would fail the second.
    for (const char* name : {"OMBRIX_GNSS_BRIDGE_PORT", "OMBRIX_GNSS_UDP_PORT"}) {
      if (c.value)
        setenv(name, c.value, 1);
      else
        unsetenv(name);
    }
    EXPECT_EQ(GnssBridgePort(), c.bridge);
    EXPECT_EQ(GnssUdpPort(), c.udp);
  }
  // The environment belongs to the whole process, and the last row leaves both variables set;
  // later tests in this program would otherwise inherit them.
  unsetenv("OMBRIX_GNSS_BRIDGE_PORT");
  unsetenv("OMBRIX_GNSS_UDP_PORT");
}
