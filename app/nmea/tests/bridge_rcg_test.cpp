// The bridge's receiver configuration sentence read by the main program's
// own record: what the bridge sends is what the program parses, the GBK
// user name included.
#include <gtest/gtest.h>

#include "bridge_sentences.h"
#include "nmea/nmea_rcg.h"

namespace {

TEST(Sentences, RcgReadsBackThroughTheMainProgramsRecord) {
  RcgRecord sent;
  sent.receiverType = 27;
  sent.port = 3;
  sent.baud = 115200;
  sent.source = 7;
  sent.vrsPort = 8002;
  sent.vrsAddress = L"192.168.1.20";
  sent.vrsSourceBase = 0;
  sent.vrsServerType = 1;
  sent.vrsServerName = L"VRS_CMR";
  sent.vrsUserName = L"张工";
  sent.vrsPassword = L"vrs9";
  sent.vrsStationId = 5;
  const std::string sentence = BuildRcg(sent);
  // Between "$GPRCG," and the checksum with its line end.
  const std::string body = sentence.substr(7, sentence.size() - 7 - 5);
  CDataGPRCG parsed;
  ASSERT_TRUE(parsed.Parse(Geo_string(body)));
  EXPECT_FALSE(parsed.withHardType);
  const GpsConfig& c = parsed.config;
  EXPECT_EQ(c.ReciverType, 27);
  EXPECT_EQ(c.Port, 3);
  EXPECT_EQ(c.Baud, 115200);
  EXPECT_EQ(c.DGPSSource, 7);
  EXPECT_EQ(c.DGPSPort, 8002);
  EXPECT_EQ(c.DGPSIP, L"192.168.1.20");
  EXPECT_EQ(c.DGPSSourceBase, 0);
  EXPECT_EQ(c.DGPServerType, 1);
  EXPECT_EQ(c.DGPSNtripServerName, L"VRS_CMR");
  EXPECT_EQ(c.DGPSUserName, L"张工");
  EXPECT_EQ(c.DGPSPassWord, L"vrs9");
  EXPECT_EQ(c.DGPStationID, 5);
}

}  // namespace
