// The GNSS client's other sources: UDP datagrams on loopback and a serial
// port played by a pseudo-terminal, fed by tools/nmeafeeder; and the NTRIP
// client library that type 6 loads, played by its double or itself.

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>

#include "gnss_client_fixture.h"
#include "ntrip_api.h"
#include "registry/registry.h"

namespace {

using namespace gnss_test;
using ombrix_test::RunProgram;

// A $GPRCG that would make the receiver type 3 on COM9.
const std::string kForeignConfig = Sentence("GPRCG,31,9,9600,0,80,127.0.0.1,0,0,,,,0");

class GnssSourcesTest : public GnssSerialTest {
 protected:
  // The stand-in writes the log to the controlling side, inherited.
  void FeedSerial(const std::string& log) {
    const std::string file = WriteFile("serial.log", log);
    const ombrix_test::ProgramRun run = RunProgram({"/usr/bin/python3", kFeeder, "serial", "--fd",
                                                    std::to_string(m_controller), "--nmea", file});
    ASSERT_EQ(run.status, 0) << run.errors;
  }
};

// A $GPRCG from a UDP sender is not the bridge's: the settings stay; nor is
// its correction status taken.
TEST_F(GnssSourcesTest, UdpDatagramsFillTheRecords) {
  SetHardType(GNSS_SOURCE_UDP);
  const GpsConfig before = Global().GetGpsConfig();
  const std::string file = ReadBytes(folder / "config.xml");
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_UDP));
  const ombrix_test::ProgramRun run =
      RunProgram({"/usr/bin/python3", kFeeder, "udp", "--port", std::to_string(udpPort), "--nmea",
                  WriteFile("udp.log", Epoch(1) + kForeignConfig + Epoch(2))});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(Eventually([&] { return Global().GetZda().second == 2; }));
  EXPECT_EQ(Global().GetGga().updateCount, 2);
  EXPECT_DOUBLE_EQ(Global().GetGga().latitude, 31.5);
  EXPECT_EQ(Global().GetGsv().satellites.size(), 9u);
  EXPECT_EQ(Global().GetReceivedBytes(), 0);
  EXPECT_EQ(Global().GetGpsConfig(), before);
  EXPECT_EQ(ReadBytes(folder / "config.xml"), file);
  Client().CloseGnssSource();
  EXPECT_TRUE(Geo_RecordedMessages().empty());
}

TEST_F(GnssSourcesTest, AUdpPortAlreadyTakenAnswersFalseWithoutAMessage) {
  Geo_Socket taken;
  ASSERT_TRUE(taken.createUdpServer(udpPort));
  EXPECT_FALSE(Client().OpenGnssSource(GNSS_SOURCE_UDP));
  EXPECT_TRUE(Geo_RecordedMessages().empty());
  taken.close(false);
  Client().CloseGnssSource();
}

// A receiver read directly takes its differential state from the GGA
// quality (4: RTK fixed, correction source 7); the $GPRTC and $GPRCG on
// the line are not the bridge's.
TEST_F(GnssSourcesTest, SerialThroughAPseudoTerminal) {
  MakeSerialPort(GNSS_SOURCE_SERIAL);
  const GpsConfig before = Global().GetGpsConfig();
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL));
  FeedSerial(Epoch(1) + kForeignConfig + Epoch(2));
  ASSERT_TRUE(Eventually([&] { return Global().GetZda().second == 2; }));
  EXPECT_EQ(Global().GetGga().updateCount, 2);
  int source = -1, flag = -1;
  Global().GetCorrSource(source);
  Global().GetDiffState(flag);
  EXPECT_EQ(source, 7);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(Global().GetReceivedBytes(), 0);
  EXPECT_EQ(Global().GetGpsConfig(), before);
  EXPECT_GE(Client().GetSerialHandle(), 0);
  Client().SetDiffHandleGiven(true);
  Client().CloseGnssSource();
  EXPECT_EQ(Client().GetSerialHandle(), -1);
  EXPECT_FALSE(Client().IsDiffHandleGiven());
  EXPECT_TRUE(Geo_RecordedMessages().empty());
}

TEST_F(GnssSourcesTest, AMissingSerialDeviceShowsTheSystemError) {
  SetHardType(GNSS_SOURCE_SERIAL_BEIDOU);
  setenv("OMBRIX_COM4", (folder / "no-such-tty").c_str(), 1);
  GpsConfig config = Global().GetGpsConfig();
  config.Port = kSerialPort;
  Global().StoreGpsConfig(config);
  EXPECT_FALSE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_BEIDOU));
  const std::vector<Geo_MessageBoxRecord> shown = Geo_RecordedMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"打开串口失败<<SYS-2: No such file or directory");
  EXPECT_EQ(Client().GetSerialHandle(), -1);
}

// Without libNtripAgent.so the serial source still opens and reads.
TEST_F(GnssSourcesTest, TypeSixWithoutTheNtripLibraryStaysOpen) {
  MakeSerialPort(GNSS_SOURCE_SERIAL_NTRIP);
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_NTRIP));
  const std::vector<Geo_MessageBoxRecord> shown = Geo_RecordedMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"Dravik板卡驱动初始化失败,无法进行查分定位！");
  EXPECT_EQ(Client().GetNtripModule(), nullptr);
  FeedSerial(Epoch(1));
  EXPECT_TRUE(Eventually([&] { return Global().GetGga().updateCount == 1; }));
  Client().CloseGnssSource();
}

// With the double in the program folder the library is loaded once, kept
// across sources, and offers the 21 exports.
TEST_F(GnssSourcesTest, TypeSixLoadsTheNtripLibraryOnce) {
  std::filesystem::copy_file(NTRIP_DOUBLE_PATH, folder / "libNtripAgent.so");
  MakeSerialPort(GNSS_SOURCE_SERIAL_NTRIP);
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_NTRIP));
  const HMODULE module = Client().GetNtripModule();
  ASSERT_NE(module, nullptr);
  Client().CloseGnssSource();
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_NTRIP));
  EXPECT_EQ(Client().GetNtripModule(), module);
  EXPECT_TRUE(Geo_RecordedMessages().empty());

  for (const char* name : {"IsConNet",
                           "ConnectNet",
                           "GetWorked",
                           "SetDiffHandle",
                           "GetNtripPara",
                           "ConfigNtrip",
                           "ConfigMountPoint",
                           "GetSTSize",
                           "GetSourceTable",
                           "StartNtrip",
                           "Stop",
                           "StartGetSourceTable",
                           "GetRevSize",
                           "GetNtripHint",
                           "SetLocalCoordinate",
                           "SetBoardType",
                           "SetSendGGAInterval",
                           "GetBoardType",
                           "GetSendGGAInterval",
                           "SetUIHandle",
                           "OpenDiffPort"})
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  const auto setDiffHandle =
      reinterpret_cast<SetDiffHandleProc>(GetProcAddress(module, "SetDiffHandle"));
  const auto setInterval =
      reinterpret_cast<SetSendGGAIntervalProc>(GetProcAddress(module, "SetSendGGAInterval"));
  const auto getInterval =
      reinterpret_cast<GetSendGGAIntervalProc>(GetProcAddress(module, "GetSendGGAInterval"));
  const auto calls =
      reinterpret_cast<const char* (*)()>(GetProcAddress(module, "NtripDoubleCalls"));
  setDiffHandle(Client().GetSerialHandle());
  setInterval(101);
  EXPECT_EQ(getInterval(), 5);
  EXPECT_EQ(std::string(calls()), "GetNtripHint()\nSetDiffHandle(" +
                                      std::to_string(Client().GetSerialHandle()) +
                                      ")\nSetSendGGAInterval(101)\nGetSendGGAInterval()\n");
  Client().CloseGnssSource();
}

// The library itself over stored settings whose protected password it
// cannot read back (as after its key file was lost): its load says so
// once, the other settings are there and the password is empty; opening
// the source again says nothing more.
TEST_F(GnssSourcesTest, AnUnreadableCasterPasswordIsSaidOnceAtTheLibrarysLoad) {
  const ombrix_test::TempFolder config;
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  setenv("OMBRIX_PROTECT_KEY_FILE", config.join("protect.key").c_str(), 1);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"software\\Zephal\\Ntrip", &key), ERROR_SUCCESS);
  for (const auto& [name, text] : {std::pair{L"Mount", L"RTCM32"}, std::pair{L"User", L"rover"},
                                   std::pair{L"IPAdd", L"10.0.0.7"}}) {
    const std::wstring value(text);
    RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(value.c_str()),
                  static_cast<std::uint32_t>((value.size() + 1) * sizeof(wchar_t)));
  }
  const std::string sealed = "OPK1" + std::string(40, '\x5A');
  RegSetValueEx(key, L"Pass", REG_BINARY, reinterpret_cast<const std::uint8_t*>(sealed.data()),
                static_cast<std::uint32_t>(sealed.size()));
  RegCloseKey(key);
  std::filesystem::copy_file(NTRIP_AGENT_PATH, folder / "libNtripAgent.so");
  MakeSerialPort(GNSS_SOURCE_SERIAL_NTRIP);

  for (int open = 0; open < 2; ++open) {
    ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_NTRIP));
    Client().CloseGnssSource();
  }
  const std::vector<Geo_MessageBoxRecord> shown = Geo_RecordedMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"保存的差分服务密码已无法读取，请在差分设置中重新输入密码。");
  char address[32], user[64], password[64] = "x", mount[64];
  int port = 0;
  reinterpret_cast<GetNtripParaProc>(GetProcAddress(Client().GetNtripModule(), "GetNtripPara"))(
      address, &port, user, password, mount);
  EXPECT_STREQ(user, "rover");
  EXPECT_STREQ(address, "10.0.0.7");
  EXPECT_STREQ(password, "");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("OMBRIX_PROTECT_KEY_FILE");
}

}  // namespace
