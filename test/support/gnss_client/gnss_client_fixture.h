#pragma once
// What the GNSS client's tests share: ports of their own for the bridge and
// UDP (OMBRIX_GNSS_BRIDGE_PORT, OMBRIX_GNSS_UDP_PORT), the stand-in bridge
// tools/nmeafeeder installed as <program folder>/gnss_bridge, the commands
// it logged, NMEA sentences with their checksums, and waits for what other
// threads and processes make true.

#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "free_port.h"
#include "geo_message_box.h"
#include "gnss_source/parse_nmea.h"
#include "scripted_server.h"
#include "settings/global_data.h"
#include "settings_test_files.h"

namespace gnss_test {

using namespace settings_test;

inline const std::string kFeeder =
    std::string(OMBRIX_SOURCE_DIR) + "/tools/nmeafeeder/nmeafeeder.py";

// Waits up to 20 seconds for a condition that another thread or process
// makes true; the bound only keeps a broken test from hanging.
template <class Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

using ombrix_test::FreePort;

// "$" + body + "*" + the checksum in upper-case digits + CR LF.
inline std::string Sentence(const std::string& body) {
  int check = 0;
  for (const char c : body) check ^= static_cast<unsigned char>(c);
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02X", check);
  return "$" + body + "*" + digits + "\r\n";
}

// One epoch of a receiver: every kind of sentence, the satellites in three
// messages (taken only in order), ending with the correction status.
inline std::string Epoch(int second) {
  const std::string time = "0823" + std::string(second < 10 ? "0" : "") + std::to_string(second);
  return Sentence("GPGGA," + time +
                  ".00,3130.00000000,N,12115.00000000,E,4,12,0.9,12.5,M,8.1,M,1.0,0000") +
         Sentence("GPRMC," + time + ".00,A,3130.0000,N,12115.0000,E,0.5," + std::to_string(second) +
                  ".0,150324,,,A") +
         Sentence("GPGSA,A,3,05,12,29,,,,,,,,,,1.8,0.9,1.5") +
         Sentence("GPGSV,3,1,09,05,40,083,46,12,17,308,41,29,65,129,48,02,11,044,30") +
         Sentence("GPGSV,3,2,09,15,33,207,40,18,52,279,44,21,08,320,00,25,26,152,38") +
         Sentence("GPGSV,3,3,09,31,19,099,37") +
         Sentence("GPGST," + time + ".00,1.8,,,,0.03,0.04,0.1") +
         Sentence("GPZDA," + time + ".00,15,03,2024,00,00") +
         Sentence("GPRTC,7,1,2," + std::to_string(5120 + second) + ",0.020000,");
}

// Receiver settings with a network source and a Chinese user name, and
// the setconfig command that carries them, in GBK.
inline GpsConfig NetworkConfig() {
  GpsConfig config;
  config.HardType = 0;
  config.Port = 4;
  config.Baud = 115200;
  config.Glonass = 0;
  config.DGPSSource = 7;
  config.DGPSPort = 2101;
  config.DGPServerType = 1;
  config.DGPSNtripServerName = L"RTCM32";
  config.DGPSUserName = L"用户";
  config.DGPSPassWord = L"secret";
  return config;
}
inline const std::string kNetworkSetconfig =
    "$GPCMD,setconfig,4,115200,0,7,2101,127.0.0.1,0,1,RTCM32,\xD3\xC3\xBB\xA7,secret,0,$GPEND";

// <folder>/gnss_bridge: the stand-in with `arguments`, logging to
// <folder>/commands.jsonl and sending `nmeaLog` (kept as <folder>/nmea.log)
// after opengps.
inline void InstallStandInBridge(const fs::path& folder, const std::string& nmeaLog,
                                 const std::vector<std::string>& arguments = {}) {
  WriteBytes(folder / "nmea.log", nmeaLog);
  std::string line =
      "#!/usr/bin/python3\nimport sys\nsys.dont_write_bytecode = True\nsys.path.insert(0, '" +
      kFeeder.substr(0, kFeeder.rfind('/')) +
      "')\nimport nmeafeeder\nsys.exit(nmeafeeder.main(['bridge', '--log', '" +
      (folder / "commands.jsonl").string() + "', '--nmea', '" + (folder / "nmea.log").string() +
      "', '--max-seconds', '60'";
  for (const std::string& a : arguments) line += ", '" + a + "'";
  WriteBytes(folder / "gnss_bridge", line + "]))\n");
  chmod((folder / "gnss_bridge").c_str(), 0700);
}

// The number the stand-in logging to `log` gives a client connected now:
// it numbers its clients as it takes them, so the number tells how many
// came before. 0 when it does not listen or never logs the client's word.
inline int NumberOfNextClient(std::uint16_t port, const fs::path& log) {
  Geo_Socket probe;
  if (!probe.connectTcp(L"127.0.0.1", port)) return 0;
  const std::string word = "$GPCMD,probe,$GPEND";
  probe.send(word.data(), static_cast<std::int32_t>(word.size()), 0);
  std::string number;
  Eventually([&] {
    std::istringstream lines(ReadBytes(log));
    for (std::string line; std::getline(lines, line);)
      if (ombrix_test::JsonField(line, "command") == "probe")
        number = ombrix_test::JsonField(line, "conn");
    return !number.empty();
  });
  probe.close(false);
  return number.empty() ? 0 : std::stoi(number);
}

// The JSON lines the stand-in in `folder` logged so far.
inline std::vector<std::string> StandInLogLines(const fs::path& folder) {
  std::vector<std::string> lines;
  std::istringstream log(ReadBytes(folder / "commands.jsonl"));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

class GnssClientTest : public TempFolderTest {
 protected:
  void SetUp() override {
    bridgePort = FreePort(SOCK_STREAM);
    udpPort = FreePort(SOCK_DGRAM);
    setenv("OMBRIX_GNSS_BRIDGE_PORT", std::to_string(bridgePort).c_str(), 1);
    setenv("OMBRIX_GNSS_UDP_PORT", std::to_string(udpPort).c_str(), 1);
    Geo_ClearRecordedMessages();
  }
  void TearDown() override {
    CParseNMEA::DestroyInstance();
    CGlobalData::DestroyInstance();
    unsetenv("OMBRIX_GNSS_BRIDGE_PORT");
    unsetenv("OMBRIX_GNSS_UDP_PORT");
  }

  CParseNMEA& Client() { return *CParseNMEA::GetInstance(); }
  CGlobalData& Global() { return *CGlobalData::GetInstance(); }
  void SetHardType(int hardType) {
    GpsConfig config = Global().GetGpsConfig();
    config.HardType = hardType;
    Global().StoreGpsConfig(config);
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    WriteBytes(folder / name, bytes);
    return (folder / name).string();
  }

  // <program folder>/gnss_bridge: the stand-in with `arguments`, logging
  // to commands.jsonl and sending nmea.log after opengps.
  void InstallStandIn(const std::string& nmeaLog, const std::vector<std::string>& arguments = {}) {
    InstallStandInBridge(folder, nmeaLog, arguments);
  }

  // The JSON lines the stand-in logged so far.
  std::vector<std::string> LogLines() { return StandInLogLines(folder); }
  // The bytes of every receive the stand-in logged, in order.
  std::vector<std::string> Received() {
    std::vector<std::string> bytes;
    for (const std::string& line : LogLines()) {
      const std::size_t at = line.find("\"hex\":\"");
      if (at == std::string::npos) continue;
      const std::size_t start = at + 7;
      std::string hex = line.substr(start, line.find('"', start) - start);
      std::string raw;
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        raw += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      bytes.push_back(raw);
    }
    return bytes;
  }
  // Logged its exit, and its port is free again for the next one.
  bool StandInExited() {
    const std::vector<std::string> lines = LogLines();
    if (lines.empty() || lines.back() != "{\"event\":\"exit\"}") return false;
    Geo_Socket probe;
    const bool listening = probe.connectTcp(L"127.0.0.1", bridgePort);
    probe.close(false);
    return !listening;
  }
  // Ends a stand-in that a test left running.
  void ExitStandIn() {
    Client().SendSvrExit();
    EXPECT_TRUE(Eventually([&] { return StandInExited(); }));
  }

  std::uint16_t bridgePort = 0;
  std::uint16_t udpPort = 0;
};

// With a pseudo-terminal pair whose terminal side is the serial port COM4.
class GnssSerialTest : public GnssClientTest {
 protected:
  static constexpr int kSerialPort = 4;

  void TearDown() override {
    if (m_controller >= 0) close(m_controller);
    unsetenv("OMBRIX_COM4");
    GnssClientTest::TearDown();
  }

  // The pair, and receiver settings of `hardType` on COM4 at 4800 baud.
  void MakeSerialPort(int hardType) {
    int terminal = -1;
    ASSERT_EQ(openpty(&m_controller, &terminal, nullptr, nullptr, nullptr), 0);
    setenv("OMBRIX_COM4", ttyname(terminal), 1);
    close(terminal);
    GpsConfig config = Global().GetGpsConfig();
    config.HardType = hardType;
    config.Port = kSerialPort;
    config.Baud = 4800;
    Global().StoreGpsConfig(config);
  }

  int m_controller = -1;  // the controlling side
};

}  // namespace gnss_test
