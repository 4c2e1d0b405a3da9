// The main program's GNSS source client with the built gnss_bridge in
// place of its stand-in: the client starts the bridge, configures the
// simulated receiver, reads its fixes into the live state and ends it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "gnss_client_fixture.h"

namespace {

using namespace gnss_test;

std::string Gbk(const wchar_t* text) { return Geo_string(text).toMultiByte(); }

class BridgeMainProgramTest : public GnssClientTest {
 protected:
  void SetUp() override {
    GnssClientTest::SetUp();
    symlink(OMBRIX_BIN_DIR "/gnss_bridge", (folder / "gnss_bridge").c_str());
    const std::string scenario =
        "info 31\n"
        "0 status 0 8 fix\n"
        "0 position 2014-03-15T08:23:01 31.5 121.25 12.5 8 0.02\n"
        "500 position 2014-03-15T08:23:02 31.5 121.25 12.5 8 0.02\n";
    setenv("OMBRIX_RECEIVER_SCENARIO", WriteFile("scenario.txt", scenario).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("OMBRIX_RECEIVER_SCENARIO");
    GnssClientTest::TearDown();
  }
  std::string BridgeLog() { return ReadBytes(folder / "gpsLog.txt"); }
  bool BridgeEnded() {
    if (BridgeLog().find(Gbk(L"服务器成功退出！")) == std::string::npos) return false;
    Geo_Socket probe;
    const bool listening = probe.connectTcp(L"127.0.0.1", bridgePort);
    probe.close(false);
    return !listening;
  }
};

TEST_F(BridgeMainProgramTest, ConfiguresStreamsAndEndsTheBridge) {
  GpsConfig config = NetworkConfig();
  config.Baud = 9600;  // the receiver takes a 16-bit baud rate
  Global().StoreGpsConfig(config);
  ASSERT_TRUE(Client().LaunchGnssService());
  Client().SendGnssConfig(config);

  // The reply reads every applied value back from the receiver.
  GpsConfig expected = config;
  expected.ReciverType = 31;
  EXPECT_EQ(Global().GetGpsConfig(), expected);
  struct stat info {};
  ASSERT_EQ(stat((folder / "config.xml").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_NE(SectionKeys((folder / "config.xml").string(), "VeltoGPS_Config").find("ReciverType=31"),
            std::string::npos);

  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
  ASSERT_TRUE(Eventually([&] { return Global().GetGga().second == 2; }));
  const CDataGPGGA gga = Global().GetGga();
  EXPECT_DOUBLE_EQ(gga.latitude, 31.5);
  EXPECT_DOUBLE_EQ(gga.longitude, 121.25);
  EXPECT_EQ(gga.quality, 1);
  EXPECT_EQ(Global().GetRmc().day, 15);

  // closegps on the open connection, then svrexit on a new one.
  Client().CloseGnssSource();
  ASSERT_TRUE(Eventually([&] { return BridgeEnded(); })) << BridgeLog();
  const std::string log = BridgeLog();
  EXPECT_NE(log.find(Gbk(L"用户初始化GPS端口配置！")), std::string::npos);
  EXPECT_NE(log.find(Gbk(L"用户请求关闭GPS服务！")), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
  EXPECT_TRUE(Geo_RecordedMessages().empty());
}

}  // namespace
