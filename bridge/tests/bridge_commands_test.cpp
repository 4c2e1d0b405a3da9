// Commands as the client receive thread runs them: one receive through
// ExtractCommand and DispatchCommand, against the simulated receiver.

#include <gtest/gtest.h>

#include "bridge_commands.h"
#include "expected_sentence.h"
#include "simulated_receiver.h"

namespace {

class RecordingHost : public BridgeHost {
 public:
  void ServiceLog(const Geo_string& text) override { lines.push_back(text); }
  void ShutDown() override { ++shutDowns; }
  std::vector<std::wstring> lines;
  int shutDowns = 0;
};

class RecordingClient : public BridgeClient {
 public:
  void Send(const std::string& bytes) override { sent.push_back(bytes); }
  std::vector<std::string> sent;
};

// Uses EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a
// value; a scenario that fails to parse marks the test failed, but it still runs on.
ReceiverScenario Scenario(const std::string& text) {
  ReceiverScenario scenario;
  std::string error;
  EXPECT_TRUE(ParseReceiverScenario(text, scenario, error)) << error;
  return scenario;
}

// Holds the command handler between a simulated receiver and two recorders. The receiver and host
// must stay declared above m_commands, since members are built in declaration order and its
// constructor takes both.
class BridgeCommandsTest : public ::testing::Test {
 protected:
  // The default argument lets TEST_F build the fixture without a scenario, while VrsCommandsTest
  // passes its own.
  explicit BridgeCommandsTest(const std::string& scenario = "")
      : m_receiver(Scenario(scenario)),
        m_commands(m_receiver, m_receiver.GetReceiverInfo(), m_host) {}

  void receive(const std::string& bytes) {
    if (const auto command = ExtractCommand(bytes)) m_commands.DispatchCommand(*command, m_client);
  }
  // The calls, log lines and replies since the last look.
  std::vector<ReceiverCall> newCalls() {
    // Returns only the calls past m_seenCalls, then moves that mark to the end. A step that skips
    // this look leaves its calls to show up in the next one.
    const std::vector<ReceiverCall> all = m_receiver.calls();
    std::vector<ReceiverCall> fresh(all.begin() + m_seenCalls, all.end());
    m_seenCalls = all.size();
    return fresh;
  }
  // Swaps in an empty list, so each line is handed out once.
  std::vector<std::wstring> newLines() { return std::exchange(m_host.lines, {}); }
  std::vector<std::string> newReplies() { return std::exchange(m_client.sent, {}); }

  SimulatedReceiver m_receiver;
  RecordingHost m_host;
  RecordingClient m_client;
  BridgeCommands m_commands;
  std::size_t m_seenCalls = 0;
};

using Calls = std::vector<ReceiverCall>;
using Lines = std::vector<std::wstring>;
using Replies = std::vector<std::string>;

// A repeated opengps or closegps neither calls the receiver nor logs, because it is already in
// that state. The text around the frame in "test$GPCMD...$GPENDtest" makes no difference.
TEST_F(BridgeCommandsTest, OpenGpsOpensOnceAndCloseGpsCloses) {
  receive("test$GPCMD,opengps,$GPENDtest");
  EXPECT_TRUE(m_receiver.IsReceiverOpen());
  EXPECT_EQ(newCalls(), (Calls{{"OpenReceiver", L""}}));
  EXPECT_EQ(newLines(), (Lines{L"用户打开GPS！"}));

  receive("test$GPCMD,opengps,$GPENDtest");
  EXPECT_EQ(newCalls(), Calls{});
  EXPECT_EQ(newLines(), Lines{});

  receive("$GPCMD,closegps,$GPEND");
  EXPECT_FALSE(m_receiver.IsReceiverOpen());
  EXPECT_EQ(newCalls(), (Calls{{"CloseReceiver", L""}}));
  EXPECT_EQ(newLines(), (Lines{L"用户关闭GPS！"}));

  receive("$GPCMD,closegps,$GPEND");
  EXPECT_EQ(newCalls(), Calls{});
  EXPECT_EQ(newLines(), Lines{});
  EXPECT_EQ(newReplies(), Replies{});
}

TEST_F(BridgeCommandsTest, SetGpsConfiguresThePortAndRepliesWithTheConfiguration) {
  receive("$GPCMD,setgps,$GPEND");
  EXPECT_EQ(newCalls(), (Calls{{"ConfigurePort", L""}}));
  EXPECT_EQ(newLines(), (Lines{L"用户设置GPS端口！"}));
  EXPECT_EQ(newReplies(), Replies{ExpectedSentence("$GPRCG,24,4,9600,0,80,127.0.0.1,0,0,,,,0")});
}

// The configuration values, their names as the main program keeps them.
std::string SetConfig(const std::string& values) {
  return "$GPCMD,setconfig," + values + ",$GPEND";
}
// The third value, 1, shows up in neither the expected calls nor the reply. The escaped bytes are
// the user name as received; kVrsCalls expects it decoded to three wide characters. The comma
// after \xb1 also ends that escape, which would otherwise swallow any hex digits that follow.
const std::string kVrsValues =
    "4,9600,1,7,2101,10.0.0.2,1,2,RTCM32,\xb2\xe2\xc1\xbf\xd4\xb1,secret,17";
const Calls kVrsCalls = {
    {"SetPortName", L"COM4"},      {"SetBaudRate", L"9600"},        {"SetSource", L"7"},
    {"SetVrsPort", L"2101"},       {"SetVrsAddress", L"10.0.0.2"},  {"SetVrsSourceBase", L"1"},
    {"SetVrsServerType", L"2"},    {"SetVrsServerName", L"RTCM32"}, {"SetVrsUserName", L"测量员"},
    {"SetVrsPassword", L"secret"}, {"SetVrsStationId", L"17"},
};
const std::string kVrsReply = ExpectedSentence(
    "$GPRCG,24,4,9600,7,2101,10.0.0.2,1,2,RTCM32,\xb2\xe2\xc1\xbf\xd4\xb1,secret,17");

TEST_F(BridgeCommandsTest, SetConfigWithTwelveValuesAndTheVrsSourceAppliesThemAll) {
  receive(SetConfig(kVrsValues));
  EXPECT_EQ(newCalls(), kVrsCalls);
  // The values never reach the log: it carries the password.
  EXPECT_EQ(newLines(), (Lines{L"用户初始化GPS端口配置！"}));
  EXPECT_EQ(newReplies(), Replies{kVrsReply});
}

// The source is the fourth value. Here it is 0, so only port name, baud rate and source are set,
// and the values from 9999 on are ignored.
TEST_F(BridgeCommandsTest, SetConfigWithAnotherSourceLeavesTheVrsSettings) {
  receive(SetConfig(kVrsValues));
  // Drops the first command's calls and replies so the checks below see the second alone. The log
  // lines are left in place, which is why two are expected further down.
  newCalls();
  newReplies();
  receive(SetConfig("3,4800,0,0,9999,10.9.9.9,5,5,other,other,other,99"));
  EXPECT_EQ(newCalls(),
            (Calls{{"SetPortName", L"COM3"}, {"SetBaudRate", L"4800"}, {"SetSource", L"0"}}));
  EXPECT_EQ(newLines(), (Lines{L"用户初始化GPS端口配置！", L"用户初始化GPS端口配置！"}));
  // The VRS values are the last ones read, when the source was 7.
  EXPECT_EQ(newReplies(),
            Replies{ExpectedSentence(
                "$GPRCG,24,3,4800,0,2101,10.0.0.2,1,2,RTCM32,\xb2\xe2\xc1\xbf\xd4\xb1,secret,17")});
}

// Pins the two thresholds: five values do nothing, six to eleven only get a reply, and twelve or
// more are applied, with a thirteenth ignored.
TEST_F(BridgeCommandsTest, SetConfigAnswersFromSixValuesAndAppliesOnlyTwelve) {
  struct Case {
    const char* values;
    bool reply;
    Calls calls;
  };
  // The cases share one receiver, so its settings carry over from one to the next, and the check
  // after the loop depends on the last case.
  const Case cases[] = {
      {"4,9600", false, {}},
      {"4,9600,0,7,2101", false, {}},
      {"4,9600,0,7,2101,10.0.0.2", true, {}},
      {"4,9600,0,7,2101,10.0.0.2,1,2,RTCM32,user,secret", true, {}},
      // An unknown source sets the port only; text that is no number is 0.
      {"5,19200,0,5,1,2,3,4,5,6,7,8", true, {{"SetPortName", L"COM5"}, {"SetBaudRate", L"19200"}}},
      {"7,9600,0,3,1,2,3,4,5,6,7,8,extra",
       true,
       {{"SetPortName", L"COM7"}, {"SetBaudRate", L"9600"}, {"SetSource", L"3"}}},
      {"x,fast,0,seven,1,2,3,4,5,6,7,8",
       true,
       {{"SetPortName", L"COMx"}, {"SetBaudRate", L"0"}, {"SetSource", L"0"}}},
  };
  for (const Case& c : cases) {
    receive(SetConfig(c.values));
    EXPECT_EQ(newCalls(), c.calls) << c.values;
    EXPECT_EQ(newReplies().size(), c.reply ? 1u : 0u) << c.values;
    // The log line comes only with values that are applied, so a command that is merely answered
    // leaves no trace in the log.
    EXPECT_EQ(newLines().size(), c.calls.empty() ? 0u : 1u) << c.values;
  }
  // The port name "COMx" reads back as port 0.
  receive("$GPCMD,setgps,$GPEND");
  newCalls();
  // Baud rate 0 comes from "fast" and source 0 from "seven". The fields from 80 on are still those
  // of the first setgps test, as no case had both twelve values and source 7.
  EXPECT_EQ(newReplies(), Replies{ExpectedSentence("$GPRCG,24,0,0,0,80,127.0.0.1,0,0,,,,0")});
}

// The pair says whether startvrs and then stopvrs succeeds; the constructor turns it into scenario
// lines such as "startvrs ok" and "stopvrs fail".
class VrsCommandsTest : public BridgeCommandsTest,
                        public ::testing::WithParamInterface<std::pair<bool, bool>> {
 protected:
  // GetParam is static in gtest, so it can be used here although the WithParamInterface base is
  // built after BridgeCommandsTest.
  VrsCommandsTest()
      : BridgeCommandsTest(std::string("startvrs ") + (GetParam().first ? "ok" : "fail") +
                           "\nstopvrs " + (GetParam().second ? "ok" : "fail") + "\n") {}
};

// Each command logs the request first and its outcome second. The stop is passed to the receiver
// even when the start before it failed.
TEST_P(VrsCommandsTest, StartAndStopLogTheirOutcome) {
  const auto [starts, stops] = GetParam();
  receive("$GPCMD,startvrs,$GPEND");
  EXPECT_EQ(newCalls(), (Calls{{"StartVrs", L""}}));
  EXPECT_EQ(newLines(), (Lines{L"用户连接VRS！", starts ? L"VRS连接成功！" : L"VRS连接失败！"}));
  receive("$GPCMD,stopvrs,$GPEND");
  EXPECT_EQ(newCalls(), (Calls{{"StopVrs", L""}}));
  EXPECT_EQ(newLines(), (Lines{L"用户断开VRS！", stops ? L"断开VRS成功！" : L"断开VRS失败！"}));
  EXPECT_EQ(newReplies(), Replies{});
}

// Opposite outcomes in each pair would expose a start result reported for the stop, and both
// commands still see success and failure.
INSTANTIATE_TEST_SUITE_P(Outcomes, VrsCommandsTest,
                         ::testing::Values(std::pair{true, false}, std::pair{false, true}));

// The command only notifies the host: it does not close the receiver or log anything itself.
TEST_F(BridgeCommandsTest, SvrExitHandsTheShutDownToTheService) {
  receive("$GPCMD,svrexit,$GPEND");
  EXPECT_EQ(m_host.shutDowns, 1);
  EXPECT_EQ(newLines(), Lines{});
  EXPECT_EQ(newCalls(), Calls{});
}

// Near misses of real commands: names match by exact case and without spaces, opengps takes no
// values, and the end mark is required. "setconfigx" carries six values, enough for a reply if
// only the start of the name were compared.
TEST_F(BridgeCommandsTest, AnythingElseDoesNothing) {
  const char* receives[] = {
      "$GPCMD,reboot,$GPEND",
      "$GPCMD,OPENGPS,$GPEND",
      "$GPCMD,opengps,1,$GPEND",
      "$GPCMD, opengps,$GPEND",
      "$GPCMD,opengps",
      "$GPCMD,,$GPEND",
      "$GPCMD,setconfig,$GPEND",
      "$GPCMD,setconfigx,1,2,3,4,5,6,$GPEND",
      "opengps",
      "",
  };
  for (const char* bytes : receives) {
    receive(bytes);
    EXPECT_EQ(newCalls(), Calls{}) << bytes;
    EXPECT_EQ(newLines(), Lines{}) << bytes;
    EXPECT_EQ(newReplies(), Replies{}) << bytes;
  }
  // Checked once after the loop, since the count is never reset and would keep any shutdown asked
  // for along the way.
  EXPECT_EQ(m_host.shutDowns, 0);
  // Goes past ExtractCommand, so the dispatcher itself is shown to ignore an empty command.
  m_commands.DispatchCommand(L"", m_client);
  EXPECT_EQ(newCalls(), Calls{});
}

}  // namespace
