// The GNSS client against the stand-in bridge (tools/nmeafeeder) started as
// <program folder>/gnss_bridge: the commands' bytes as the bridge received
// them, the $GPRCG reply into the settings and config.xml, the sentence
// stream into the live state, and the ways a connection fails.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "gnss_client_fixture.h"
#include "gnss_source/bridge_record.h"
#include "peer_program.h"
#include "process_stamp.h"
#include "temp_folder.h"

namespace {

using namespace gnss_test;

const std::string kOpen = "test$GPCMD,opengps,$GPENDtest";
const std::string kClose = "$GPCMD,closegps,$GPEND";
const std::string kExit = "$GPCMD,svrexit,$GPEND";

// How many times the GGA event was set since the last wait: the event's
// descriptor is an eventfd whose counter every set adds 1 to.
std::uint64_t GgaEventsSet(CGlobalData& global) {
  std::uint64_t count = 0;
  return read(global.GetGgaEvent().getHandle(), &count, sizeof count) == sizeof count ? count : 0;
}

std::string Log(int epochs) {
  std::string log;
  for (int second = 1; second <= epochs; ++second) log += Epoch(second);
  return log;
}

// A process the test started, killed and reaped when it goes unless it
// ended before.
class TestProcess {
 public:
  explicit TestProcess(const std::vector<std::string>& argv)
      : m_program(ombrix_test::StartProgram(argv)) {}
  ~TestProcess() {
    if (!m_reaped) {
      kill(m_program.pid, SIGKILL);
      waitpid(m_program.pid, nullptr, 0);
    }
    close(m_program.output);
  }
  TestProcess(const TestProcess&) = delete;
  TestProcess& operator=(const TestProcess&) = delete;

  pid_t Pid() const { return m_program.pid; }
  // Whether it ends, killed by `signal`.
  bool EndsBy(int signal) {
    int status = 0;
    m_reaped =
        Eventually([&] { return waitpid(m_program.pid, &status, WNOHANG) == m_program.pid; });
    return m_reaped && WIFSIGNALED(status) && WTERMSIG(status) == signal;
  }

 private:
  ombrix_test::StartedProgram m_program;
  bool m_reaped = false;
};

class GnssBridgeClientTest : public GnssClientTest {
 protected:
  // Launches the stand-in and lets setconfig wait for it to listen.
  void LaunchAndConfigure(const GpsConfig& config) {
    ASSERT_TRUE(Client().LaunchGnssService());
    Client().SendGnssConfig(config);
    ASSERT_FALSE(Received().empty()) << "the stand-in never answered";
  }
  // <programFolder>/gnss_bridge: the built bridge.
  static void InstallBuiltBridge(const fs::path& programFolder) {
    fs::create_symlink(OMBRIX_BIN_DIR "/gnss_bridge", programFolder / "gnss_bridge");
  }
  // The built bridge of `programFolder`, started for that folder as its
  // program starts it, once it listens.
  std::unique_ptr<TestProcess> StartBuiltBridge(const fs::path& programFolder) {
    auto bridge = std::make_unique<TestProcess>(
        std::vector<std::string>{"env", "OMBRIX_PROGRAM_DIR=" + programFolder.string(),
                                 (programFolder / "gnss_bridge").string()});
    EXPECT_TRUE(Eventually([&] {
      Geo_Socket probe;
      const bool listening = probe.connectTcp(L"127.0.0.1", bridgePort);
      probe.close(false);
      return listening;
    }));
    return bridge;
  }
  // The record's file of this program folder.
  fs::path RecordFile() const { return folder / "gnss_bridge.pid"; }
};

// One bridge per program: launched again while it serves (the port
// settings launch it, then the GPS button does), none is started; once it
// was told to exit, the next launch lets it end and starts one in its place.
TEST_F(GnssBridgeClientTest, OneBridgeServesAtATime) {
  InstallStandIn("");
  // Each start of the stand-in adds a line to starts.log before it listens.
  const fs::path starts = folder / "starts.log";
  std::string script = ReadBytes(folder / "gnss_bridge");
  script.insert(script.find('\n') + 1, "open('" + starts.string() + "', 'a').write('start\\n')\n");
  WriteBytes(folder / "gnss_bridge", script);
  const auto started = [&] {
    const std::string lines = ReadBytes(starts);
    return std::count(lines.begin(), lines.end(), '\n');
  };

  LaunchAndConfigure(NetworkConfig());
  ASSERT_TRUE(Client().LaunchGnssService());
  Client().SendSetGps();
  ASSERT_TRUE(Client().LaunchGnssService());
  Client().SendGnssConfig(NetworkConfig());
  EXPECT_EQ(started(), 1);

  Client().SendSvrExit();
  ASSERT_TRUE(Client().LaunchGnssService());
  ASSERT_TRUE(Eventually([&] { return started() == 2; }));
  const std::size_t before = Received().size();
  Client().SendGnssConfig(NetworkConfig());
  EXPECT_GT(Received().size(), before) << "the new bridge never answered";
  ExitStandIn();
  EXPECT_EQ(started(), 2);
}

// HardType and Glonass are not in the 12-value reply: the stored ones stay.
TEST_F(GnssBridgeClientTest, SetconfigBytesAndItsReplyInTheSettingsAndTheFile) {
  InstallStandIn("", {"--receiver-type", "31"});
  GpsConfig stored = NetworkConfig();
  stored.Glonass = 1;
  Global().StoreGpsConfig(stored);
  LaunchAndConfigure(NetworkConfig());

  EXPECT_EQ(Received()[0], kNetworkSetconfig);
  GpsConfig expected = stored;
  expected.ReciverType = 31;
  EXPECT_EQ(Global().GetGpsConfig(), expected);
  EXPECT_EQ(SectionKeys((folder / "config.xml").string(), "VeltoGPS_Config"),
            " HardType=0\n ReciverType=31\n Port=4\n Baud=115200\n Glonass=1\n DGPSSource=7\n"
            " DGPSPort=2101\n DGPSIP=127.0.0.1\n DGPSSourceBase=0\n DGPServerType=1\n"
            " DGPSNtripServerName=RTCM32\n DGPSUserName=用户\n DGPSPassWord=secret\n"
            " DGPStationID=0\n");
  // The connection setconfig made is closed again.
  EXPECT_TRUE(Eventually([&] { return LogLines().back() == "{\"conn\":1,\"event\":\"close\"}"; }));
  ExitStandIn();
}

// Pieces of 1 to 2048 bytes, cut anywhere: every record as the last epoch
// left it (the satellites need their three messages in order), one GGA
// event per GGA; the VRS commands go on the open connection; closing sends
// closegps, then svrexit on a new connection.
TEST_F(GnssBridgeClientTest, OpenStreamAndCloseOfTheBridge) {
  constexpr int kEpochs = 12;
  InstallStandIn(Log(kEpochs), {"--chunks", "random:29", "--pause-ms", "3"});
  SetHardType(0);
  LaunchAndConfigure(Global().GetGpsConfig());
  GgaEventsSet(Global());

  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
  ASSERT_TRUE(Eventually([&] { return Global().GetReceivedBytes() == 5120 + kEpochs; }));
  EXPECT_EQ(GgaEventsSet(Global()), static_cast<std::uint64_t>(kEpochs));
  const CDataGPGGA gga = Global().GetGga();
  EXPECT_EQ(gga.updateCount, kEpochs);
  EXPECT_DOUBLE_EQ(gga.latitude, 31.5);
  EXPECT_DOUBLE_EQ(gga.longitude, 121.25);
  EXPECT_EQ(gga.quality, 4);
  EXPECT_EQ(gga.second, kEpochs);
  EXPECT_DOUBLE_EQ(Global().GetRmc().course, kEpochs);
  EXPECT_EQ(Global().GetZda().second, kEpochs);
  EXPECT_EQ(Global().GetGsa().prns, (std::vector<int>{5, 12, 29}));
  std::vector<int> prns;
  for (const SatelliteInfo& s : Global().GetGsv().satellites) prns.push_back(s.prn);
  EXPECT_EQ(prns, (std::vector<int>{5, 12, 29, 2, 15, 18, 21, 25, 31}));

  Client().StartVrs();
  Client().StopVrs();
  Client().CloseGnssSource();
  ASSERT_TRUE(Eventually([&] { return StandInExited(); }));
  const std::vector<std::string> received = Received();
  ASSERT_GE(received.size(), 4u);
  EXPECT_EQ(received[1], kOpen);
  EXPECT_EQ(received[1].size(), 29u);
  // Commands sent close together may arrive in one receive.
  std::string after;
  for (std::size_t i = 2; i < received.size(); ++i) after += received[i];
  EXPECT_EQ(after, "$GPCMD,startvrs,$GPEND$GPCMD,stopvrs,$GPEND" + kClose + kExit);
  EXPECT_TRUE(Geo_RecordedMessages().empty());
}

// Type 1 reads and frames the stream but stores nothing; type 4 asks a
// local service with its own request. Neither sends closegps.
TEST_F(GnssBridgeClientTest, TypesOneAndFourOpenAndCloseWithoutClosegps) {
  const struct {
    int type;
    std::string open;
  } cases[] = {{GNSS_SOURCE_BRIDGE_IGNORED, kOpen}, {GNSS_SOURCE_LOCAL_SERVICE, ">2001,1*"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::remove((folder / "commands.jsonl").c_str());
    InstallStandIn(Log(2), {"--close-after-log"});
    SetHardType(c.type);
    ASSERT_TRUE(Client().LaunchGnssService());
    ASSERT_TRUE(Eventually([&] { return Client().OpenGnssSource(c.type); }));
    Geo_ClearRecordedMessages();  // the attempts before the stand-in listened
    ASSERT_TRUE(Eventually([&] { return !Received().empty(); }));
    if (c.type == GNSS_SOURCE_BRIDGE_IGNORED) {
      // The stand-in sends the log, then closes: the reader takes all of it.
      ASSERT_TRUE(Eventually([&] { return LogLines().back().find("close") != std::string::npos; }));
    }
    Client().CloseGnssSource();
    ASSERT_TRUE(Eventually([&] { return StandInExited(); }));
    EXPECT_EQ(Received(), (std::vector<std::string>{c.open, kExit}));
    EXPECT_EQ(Global().GetGga(), CDataGPGGA());
    EXPECT_EQ(Global().GetGsv(), CDataGPGSV());
    EXPECT_EQ(Global().GetReceivedBytes(), 0);
    EXPECT_TRUE(Geo_RecordedMessages().empty());
    CParseNMEA::DestroyInstance();
  }
}

// The stand-in closing its side ends the reader without a message; the
// records it sent are kept.
TEST_F(GnssBridgeClientTest, ThePeerClosingEndsTheReaderSilently) {
  InstallStandIn(Log(1), {"--close-after-log"});
  SetHardType(0);
  LaunchAndConfigure(Global().GetGpsConfig());
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
  ASSERT_TRUE(Eventually([&] { return Global().GetGga().updateCount == 1; }));
  ASSERT_TRUE(Eventually([&] { return LogLines().back() == "{\"conn\":2,\"event\":\"close\"}"; }));
  Client().CloseGnssSource();
  ASSERT_TRUE(Eventually([&] { return StandInExited(); }));
  EXPECT_EQ(Received().back(), kExit);
  EXPECT_TRUE(Geo_RecordedMessages().empty());
}

TEST_F(GnssBridgeClientTest, NoListenerShowsTheServiceFailure) {
  EXPECT_FALSE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
  const std::vector<Geo_MessageBoxRecord> shown = Geo_RecordedMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"天宝gps服务异常！");
  // Nothing to send the exit to, and nothing happens.
  Client().SendSvrExit();
  Client().CloseGnssSource();
  EXPECT_EQ(Geo_RecordedMessages().size(), 1u);
}

// setgps without an answer gives up after its wait and closes the
// connection it made; an answer after a type-1 open is framed, not stored.
TEST_F(GnssBridgeClientTest, RepliesThatChangeNothing) {
  const struct {
    const char* name;
    std::vector<std::string> standIn;
    int openedBefore;  // -1: none
  } cases[] = {
      {"no reply", {"--silent"}, -1},
      {"reply after a type-1 open", {"--receiver-type", "31"}, GNSS_SOURCE_BRIDGE_IGNORED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((folder / "commands.jsonl").c_str());
    InstallStandIn("", c.standIn);
    if (c.openedBefore >= 0) {
      EXPECT_FALSE(Client().OpenGnssSource(c.openedBefore));
    }
    const GpsConfig before = Global().GetGpsConfig();
    const std::string file = ReadBytes(folder / "config.xml");
    ASSERT_TRUE(Client().LaunchGnssService());
    ASSERT_TRUE(Eventually([&] {
      Client().SendSetGps();
      return !Received().empty();
    }));
    EXPECT_EQ(Received()[0], "$GPCMD,setgps,$GPEND");
    EXPECT_TRUE(
        Eventually([&] { return LogLines().back() == "{\"conn\":1,\"event\":\"close\"}"; }));
    EXPECT_EQ(Global().GetGpsConfig(), before);
    EXPECT_EQ(ReadBytes(folder / "config.xml"), file);
    ExitStandIn();
    CParseNMEA::DestroyInstance();
  }
}

// A source that lost its line ends: what waits stays bounded, and the
// first sentence after the flood is read.
TEST_F(GnssBridgeClientTest, AFloodWithoutLineEndsIsDroppedAndReadingGoesOn) {
  InstallStandIn(std::string(96 * 1024, 'x') + Epoch(1),
                 {"--chunks", "random:5", "--pause-ms", "0"});
  SetHardType(0);
  LaunchAndConfigure(Global().GetGpsConfig());
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
  EXPECT_TRUE(Eventually([&] { return Global().GetGga().updateCount == 1; }));
  Client().CloseGnssSource();
  EXPECT_TRUE(Eventually([&] { return StandInExited(); }));
}

// A receiver falls silent two ways: its bridge stops sending, and once the
// silence time has passed without a sentence the source is silent, its
// connection still standing; or its bridge is killed, and the source is
// silent at once, whatever the time. Closed, it is not; the killed bridge
// is not told to exit, and the next launch starts a bridge that serves.
TEST_F(GnssBridgeClientTest, ASourceFallsSilentWhenItsBridgeStopsSendingOrEnds) {
  SetHardType(0);
  setenv("OMBRIX_GNSS_SILENCE_MS", "200", 1);
  InstallStandIn(Log(2));
  LaunchAndConfigure(Global().GetGpsConfig());
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
  ASSERT_TRUE(Eventually([&] { return Global().GetGga().updateCount == 2; }));
  EXPECT_TRUE(Eventually([&] { return Client().IsSourceSilent(); }));
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "{\"conn\":2,\"event\":\"close\"}"), 0);
  Client().CloseGnssSource();
  EXPECT_FALSE(Client().IsSourceSilent());
  ASSERT_TRUE(Eventually([&] { return StandInExited(); }));

  setenv("OMBRIX_GNSS_SILENCE_MS", "600000", 1);
  std::remove((folder / "commands.jsonl").c_str());
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed);
    const int heard = Global().GetGga().updateCount;
    LaunchAndConfigure(Global().GetGpsConfig());
    ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
    ASSERT_TRUE(Eventually([&] { return Global().GetGga().updateCount == heard + 2; }));
    EXPECT_FALSE(Client().IsSourceSilent());
    if (killed) {
      ASSERT_EQ(kill(Client().GetBridgeProcessId(), SIGKILL), 0);
      EXPECT_TRUE(Eventually([&] { return Client().IsSourceSilent(); }));
    }
    Client().CloseGnssSource();
    if (!killed) {
      ASSERT_TRUE(Eventually([&] { return StandInExited(); }));
    }
  }
  std::vector<std::string> exits;
  for (const std::string& bytes : Received())
    if (bytes == kExit) exits.push_back(bytes);
  EXPECT_EQ(exits.size(), 1u);
  unsetenv("OMBRIX_GNSS_SILENCE_MS");
}

// A bridge this program did not start (another program's, serving the
// port) is closed as a source but never told to exit, neither at the close
// nor at the program's exit.
TEST_F(GnssBridgeClientTest, ABridgeStartedElsewhereIsNeverToldToExit) {
  InstallStandIn(Log(1));
  const ombrix_test::StartedProgram other =
      ombrix_test::StartProgram({(folder / "gnss_bridge").string()});
  SetHardType(0);
  ASSERT_TRUE(Eventually([&] { return Client().OpenGnssSource(GNSS_SOURCE_BRIDGE); }));
  Geo_ClearRecordedMessages();  // the attempts before the stand-in listened
  ASSERT_TRUE(Eventually([&] { return Global().GetGga().updateCount == 1; }));
  Client().CloseGnssSource();
  Client().ExitGnssService();
  // The close read before the test's own client comes: the stand-in reads
  // each client on a thread of its own.
  ASSERT_TRUE(Eventually([&] { return Received().size() == 2; }));
  // No client came between the source's and the test's own.
  EXPECT_EQ(NumberOfNextClient(bridgePort, folder / "commands.jsonl"), 2);
  EXPECT_EQ(Received(), (std::vector<std::string>{kOpen, kClose, "$GPCMD,probe,$GPEND"}));
  kill(other.pid, SIGTERM);
  waitpid(other.pid, nullptr, 0);
  close(other.output);
}

// A bridge a crashed run of the program folder left (its record kept as
// that run kept it, or as an older program did, without the folder) holds
// the port: the next start ends it and forgets the record, and the bridge
// it launches serves. A record of a bridge long gone touches nothing.
TEST_F(GnssBridgeClientTest, ABridgeACrashedRunLeftIsEndedAndTheNextOneServes) {
  InstallBuiltBridge(folder);
  std::optional<Geo_ProcessStamp> stamp;
  for (const bool olderRecord : {false, true}) {
    SCOPED_TRACE(olderRecord ? "an older program's record" : "the record");
    const std::unique_ptr<TestProcess> left = StartBuiltBridge(folder);
    stamp = Geo_ProcessStamp::Of(left->Pid());
    ASSERT_TRUE(stamp);
    if (olderRecord) {
      WriteBytes(RecordFile(), stamp->ToText());
    } else {
      KeepBridgeRecord(*stamp);
    }
    ASSERT_TRUE(ReadBridgeRecord());

    Client().EndLeftoverBridge();
    EXPECT_TRUE(left->EndsBy(SIGTERM));
    EXPECT_FALSE(ReadBridgeRecord());
    EXPECT_FALSE(fs::exists(RecordFile()));
  }

  fs::remove(folder / "gnss_bridge");
  InstallStandIn(Log(2));
  SetHardType(0);
  LaunchAndConfigure(Global().GetGpsConfig());
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
  ASSERT_TRUE(Eventually([&] { return Global().GetGga().updateCount == 2; }));
  Client().CloseGnssSource();
  ASSERT_TRUE(Eventually([&] { return StandInExited(); }));

  // The record of the ended bridge: nothing runs under it any more.
  KeepBridgeRecord(*stamp);
  Client().EndLeftoverBridge();
  EXPECT_FALSE(ReadBridgeRecord());
}

// A record whose stamp names a process that is not this folder's bridge
// ends nothing, and is forgotten: a process of the test, and the bridge of
// another program folder (the same program file) in the record that came
// with a copy of that folder, in a record naming this folder, and in an
// older program's record.
TEST_F(GnssBridgeClientTest, ARecordOfAnotherProcessEndsNothing) {
  const ombrix_test::TempFolder otherFolder;
  const fs::path other = otherFolder.path();
  InstallBuiltBridge(folder);
  InstallBuiltBridge(other);
  const struct {
    const char* name;
    bool otherBridge;          // else a process of the test
    std::string recordFolder;  // none in an older program's record
  } cases[] = {
      {"a process of the test, recorded for this folder", false, folder.string()},
      {"a process of the test, in an older record", false, ""},
      {"another folder's bridge, in that folder's record", true, other.string()},
      {"another folder's bridge, recorded for this folder", true, folder.string()},
      {"another folder's bridge, in an older record", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TestProcess> process =
        c.otherBridge ? StartBuiltBridge(other)
                      : std::make_unique<TestProcess>(std::vector<std::string>{"sleep", "600"});
    const std::optional<Geo_ProcessStamp> stamp = Geo_ProcessStamp::Of(process->Pid());
    ASSERT_TRUE(stamp);
    std::string record = stamp->ToText();
    if (!c.recordFolder.empty()) record.insert(record.size() - 1, " " + c.recordFolder);
    WriteBytes(RecordFile(), record);
    ASSERT_TRUE(ReadBridgeRecord());

    Client().EndLeftoverBridge();
    EXPECT_TRUE(stamp->IsRunning());
    EXPECT_FALSE(fs::exists(RecordFile()));
  }
}

// Whatever stands where the record belongs and is no small file holding a
// stamp is no record: the start reads none, waits on nothing, leaves it as
// it was and touches no process (a link to a record of a process of the
// test). The bridge launched then is recorded in its place, or runs
// unrecorded where no record can be written; its end removes a record
// only.
TEST_F(GnssBridgeClientTest, WhatIsNoSmallFileHoldingAStampIsNoRecord) {
  InstallStandIn("");
  const fs::path record = RecordFile();
  const TestProcess other({"sleep", "600"});
  const std::string stamp = Geo_ProcessStamp::Of(other.Pid())->ToText();
  WriteBytes(folder / "stamp", stamp);
  const struct {
    const char* name;
    std::function<void()> make;
    fs::file_type type;
  } cases[] = {
      {"a folder", [&] { fs::create_directory(record); }, fs::file_type::directory},
      {"a pipe nobody writes to", [&] { mkfifo(record.c_str(), 0600); }, fs::file_type::fifo},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", record); },
       fs::file_type::symlink},
      {"a link to the terminal", [&] { fs::create_symlink("/dev/tty", record); },
       fs::file_type::symlink},
      {"a link to a record", [&] { fs::create_symlink(folder / "stamp", record); },
       fs::file_type::symlink},
      {"text without a stamp", [&] { WriteBytes(record, "garbage\n"); }, fs::file_type::regular},
      {"a file larger than a record", [&] { WriteBytes(record, stamp + std::string(16384, ' ')); },
       fs::file_type::regular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    CParseNMEA& client = Client();
    std::atomic<bool> returned = false;
    std::thread start([&] {
      client.EndLeftoverBridge();
      returned = true;
    });
    const bool wentOn = Eventually([&] { return returned.load(); });
    // So that a test that fails ends: a start stuck opening the pipe goes
    // on once its other end is opened.
    if (!wentOn) close(open(record.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    start.join();
    ASSERT_TRUE(wentOn);
    EXPECT_FALSE(ReadBridgeRecord());
    EXPECT_EQ(fs::symlink_status(record).type(), c.type);

    const bool aFolder = c.type == fs::file_type::directory;
    ASSERT_TRUE(Client().LaunchGnssService());
    EXPECT_EQ(ReadBridgeRecord().has_value(), !aFolder);
    CParseNMEA::DestroyInstance();
    EXPECT_EQ(fs::exists(fs::symlink_status(record)), aFolder);
    fs::remove(record);
  }
  EXPECT_TRUE(Geo_ProcessStamp::FromText(stamp)->IsRunning());
}

// The bridge this program started is recorded while it may run, and the
// record names it; the program's own bridge is no leftover. A client that
// goes without having sent svrexit (an exit that missed it) ends its
// bridge, and the record goes with it.
TEST_F(GnssBridgeClientTest, TheOwnBridgeIsRecordedWhileItRunsAndEndedWithTheClient) {
  InstallStandIn("");
  LaunchAndConfigure(NetworkConfig());
  const pid_t own = Client().GetBridgeProcessId();
  const std::optional<BridgeRecord> record = ReadBridgeRecord();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->bridge.ProcessId(), own);
  EXPECT_TRUE(record->bridge.IsRunning());
  // Its stamp's line, and the program folder to the end of the line.
  const std::string stamp = record->bridge.ToText();
  EXPECT_EQ(ReadBytes(RecordFile()),
            stamp.substr(0, stamp.size() - 1) + " " + folder.string() + "\n");
  EXPECT_EQ(record->folder, folder.string());
  Client().EndLeftoverBridge();
  EXPECT_TRUE(record->bridge.IsRunning());
  EXPECT_TRUE(ReadBridgeRecord());

  CParseNMEA::DestroyInstance();
  EXPECT_FALSE(record->bridge.IsRunning());
  EXPECT_FALSE(ReadBridgeRecord());
}

// A bridge of this program still running that no longer answers (here one
// that keeps silent) is ended when the receiver is started again, and a
// new one is started and configured in its place; one that answers serves
// on.
TEST_F(GnssBridgeClientTest, AKeptBridgeThatDoesNotAnswerIsReplaced) {
  InstallStandIn("", {"--silent"});
  ASSERT_TRUE(Client().LaunchGnssService());
  const pid_t deaf = Client().GetBridgeProcessId();
  const std::optional<Geo_ProcessStamp> deafStamp = Geo_ProcessStamp::Of(deaf);
  ASSERT_TRUE(deafStamp);
  ASSERT_TRUE(
      Eventually([&] { return NumberOfNextClient(bridgePort, folder / "commands.jsonl"); }));
  InstallStandIn("");
  GpsConfig config = NetworkConfig();
  config.HardType = 0;
  Client().StartGnssService(config);
  EXPECT_FALSE(deafStamp->IsRunning());
  const pid_t answering = Client().GetBridgeProcessId();
  EXPECT_NE(answering, deaf);
  EXPECT_EQ(Global().GetGpsConfig().DGPSNtripServerName, L"RTCM32");
  const std::size_t received = Received().size();
  Client().StartGnssService(config);
  EXPECT_EQ(Client().GetBridgeProcessId(), answering);
  EXPECT_GT(Received().size(), received);
  ExitStandIn();
}

// Open, stream and close, again and again, each cycle with a new bridge:
// the reader, the replies and the records share their state cleanly
// (label "threads": ThreadSanitizer runs this).
TEST_F(GnssBridgeClientTest, CyclesOfOpenStreamAndClose) {
  InstallStandIn(Log(3), {"--chunks", "random:11", "--pause-ms", "1"});
  SetHardType(0);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE(cycle);
    std::remove((folder / "commands.jsonl").c_str());
    LaunchAndConfigure(Global().GetGpsConfig());
    ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_BRIDGE));
    ASSERT_TRUE(Eventually([&] { return Global().GetGga().updateCount == 3 * cycle; }));
    Client().CloseGnssSource();
    Global().ClearGnssData();
    ASSERT_TRUE(Eventually([&] { return StandInExited(); }));
  }
}

}  // namespace
