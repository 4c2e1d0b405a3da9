// The bridge's receiver configuration sentence read by the main program's
// own record: what the bridge sends is what the program parses, the GBK
// user name included.
#include <gtest/gtest.h>

#include "bridge_sentences.h"
#include "nmea_rcg.h"

namespace {

TEST(Sentences, RcgReadsBackThroughTheMainProgramsRecord) {
  const RcgRecord sent{.receiverType = 31,
                       .port = 3,
                       .baud = 115200,
                       .source = 7,
                       .vrsPort = 8002,
                       .vrsAddress = L"192.168.1.20",
                       .vrsSourceBase = 1,
                       .vrsServerType = 2,
                       .vrsServerName = L"RTCM32",
                       .vrsUserName = L"测量员",
                       .vrsPassword = L"pw",
                       .vrsStationId = 17};
  const std::string sentence = BuildRcg(sent);
  // Between "$GPRCG," and the checksum with its line end.
  const std::string body = sentence.substr(7, sentence.size() - 7 - 5);
  CDataGPRCG parsed;
  ASSERT_TRUE(parsed.Parse(Geo_string(body)));
  EXPECT_FALSE(parsed.withHardType);
  const GpsConfig& c = parsed.config;
  EXPECT_EQ(c.ReciverType, 31);
  EXPECT_EQ(c.Port, 3);
  EXPECT_EQ(c.Baud, 115200);
  EXPECT_EQ(c.DGPSSource, 7);
  EXPECT_EQ(c.DGPSPort, 8002);
  EXPECT_EQ(c.DGPSIP, L"192.168.1.20");
  EXPECT_EQ(c.DGPSSourceBase, 1);
  EXPECT_EQ(c.DGPServerType, 2);
  EXPECT_EQ(c.DGPSNtripServerName, L"RTCM32");
  EXPECT_EQ(c.DGPSUserName, L"测量员");
  EXPECT_EQ(c.DGPSPassWord, L"pw");
  EXPECT_EQ(c.DGPStationID, 17);
}

}  // namespace
