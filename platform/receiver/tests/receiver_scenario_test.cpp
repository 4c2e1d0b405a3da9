/*
 * Checks how scenario text becomes settings and timed steps, how fix times become OLE dates, and
 * how the factory builds a receiver from a scenario file. The parser tests pass text directly and
 * compare the result or the error. The factory tests write a file to a temporary folder and name
 * it in an environment variable, which is removed after each test.
 */
#include "receiver_scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "simulated_receiver.h"
#include "temp_folder.h"

namespace {

// A failed parse marks the test as failed and prints the error, but does not stop it; the caller
// still gets the scenario.
ReceiverScenario Parsed(const std::string& text) {
  ReceiverScenario scenario;
  std::string error;
  EXPECT_TRUE(ParseReceiverScenario(text, scenario, error)) << error;
  return scenario;
}

TEST(ReceiverScenario, ReadsSettingsAndEveryKindOfStep) {
  // The opening lines mix a comment, a CRLF ending, an empty line and an indented setting, all of
  // which the parser has to accept.
  const ReceiverScenario scenario = Parsed(
      "# a receiver on COM7\r\n"
      "\n"
      "  info 31\n"
      "port COM7\n"
      "baud -7936\n"
      "source 7\n"
      "open fail\n"
      "startvrs fail\n"
      "stopvrs ok\n"
      "tracked 9\n"
      "0 position 2013-12-31T23:59:59 -33.25 121.25 12.5 8 0.02\n"
      "0 satellites 5,45,120.5,40.9,1 12,30,200,35,0\n"
      "10 velocity 90.5 1.25\n"
      "20 pdop 1.5\n"
      "20 hdop 0.9\n"
      "30 status 3 11 单点 fix\n"
      "40 diffstate 2 浮动\n"
      "40 corrsource 7\n"
      "50 vrslink 7 1\n"
      "60 counter 1234\n");
  const ReceiverDefaults& d = scenario.defaults;
  // The text has no create line, so this is the default.
  EXPECT_TRUE(d.creatable);
  EXPECT_FALSE(d.opens);
  EXPECT_EQ(d.receiverType, 31);
  EXPECT_EQ(d.portName, L"COM7");
  EXPECT_EQ(d.baudRate, -7936);
  EXPECT_EQ(d.source, 7);
  EXPECT_FALSE(d.startVrs);
  EXPECT_TRUE(d.stopVrs);
  EXPECT_EQ(d.tracked, 9);

  ASSERT_EQ(scenario.steps.size(), 10u);
  std::vector<int> ids;
  for (const ScenarioStep& step : scenario.steps) ids.push_back(ScenarioEventId(step.action));
  // The counter step comes last and has id 0, as it raises no event.
  EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1005, 1010, 1006, 1007, 1009, 1011, 0}));

  const auto& position = std::get<PositionStep>(scenario.steps[0].action);
  // One second before 2014-01-01T00:00:00, which is 1388534400, so the time is read as UTC with no
  // local shift.
  EXPECT_EQ(position.fixSeconds, 1388534399);
  EXPECT_EQ(position.latitude, -33.25);
  EXPECT_EQ(position.longitude, 121.25);
  EXPECT_EQ(position.altitude, 12.5);
  EXPECT_EQ(position.satellitesUsed, 8);
  EXPECT_EQ(position.accuracy, 0.02);

  const auto& satellites = std::get<SatellitesStep>(scenario.steps[1].action).satellites;
  ASSERT_EQ(satellites.size(), 2u);
  EXPECT_EQ(satellites[0].azimuth, 120.5);
  EXPECT_EQ(satellites[0].snr, 40.9);
  EXPECT_TRUE(satellites[0].used);
  EXPECT_EQ(satellites[1].number, 12);
  EXPECT_FALSE(satellites[1].used);

  const auto& status = std::get<StatusStep>(scenario.steps[5].action);
  EXPECT_EQ(status.code, 3);
  EXPECT_EQ(status.tracked, 11);
  // The text is the rest of the line after the two numbers, with its inner space kept.
  EXPECT_EQ(status.text, L"单点 fix");
  // The corrsource line ends after its code, and the missing text is read as empty rather than as
  // an error.
  EXPECT_EQ(std::get<CodeTextStep>(scenario.steps[7].action).text, L"");
  EXPECT_EQ(std::get<CounterStep>(scenario.steps[9].action).counter, 1234);
  EXPECT_EQ(scenario.steps[9].atMs, 60u);
}

// The counters are numbered in the order expected after sorting: both steps at 100 come first, and
// steps with equal times keep their order in the text.
TEST(ReceiverScenario, StepsRunInTimeOrderAndEqualTimesInFileOrder) {
  const ReceiverScenario scenario = Parsed(
      "300 counter 3\n"
      "100 counter 1\n"
      "300 counter 4\n"
      "100 counter 2\n");
  std::vector<int> counters;
  for (const ScenarioStep& step : scenario.steps) {
    counters.push_back(std::get<CounterStep>(step.action).counter);
  }
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ReceiverScenario, EmptyTextIsAQuietReceiver) {
  const ReceiverScenario scenario = Parsed("");
  EXPECT_TRUE(scenario.steps.empty());
  EXPECT_EQ(scenario.defaults.portName, L"COM4");
  EXPECT_TRUE(scenario.defaults.creatable);
}

TEST(ReceiverScenario, MalformedLinesNameTheirLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"colour red", "line 1: unknown setting \"colour\""},
      {"# fine\n10 teleport 1", "line 2: unknown event \"teleport\""},
      {"create maybe", "line 1: create must be ok or fail"},
      {"baud 40000", "line 1: bad baud rate \"40000\""},
      {"baud", "line 1: missing baud rate"},
      {"info 24 25", "line 1: unexpected \"25\""},
      {"10x counter 1", "line 1: bad time \"10x\""},
      {"-5 counter 1", "line 1: unknown setting \"-5\""},
      {"0 counter 1.5", "line 1: bad counter \"1.5\""},
      {"0 pdop nan", "line 1: bad dop \"nan\""},
      {"0 pdop 1,5", "line 1: bad dop \"1,5\""},
      {"0 position 2013-02-29T00:00:00 1 2 3 4 5", "line 1: bad fix time"},
      {"0 position 2013-12-31 23:59:59 1 2 3 4 5", "line 1: bad fix time \"2013-12-31\""},
      {"0 position 2013-12-31T24:00:00 1 2 3 4 5", "line 1: bad fix time \"24\""},
      {"0 position 2013-12-31T23:59:59 91 2 3 4 5", "line 1: bad latitude \"91\""},
      {"0 position 2013-12-31T23:59:59 1 -180.5 3 4 5", "line 1: bad longitude"},
      {"0 position 2013-12-31T23:59:59 1 2 3 4", "line 1: missing accuracy"},
      {"0 satellites 5,45,120,40", "line 1: a satellite is number,elevation,azimuth,snr,used"},
      {"0 satellites 5,45,120,40,2", "line 1: bad used flag \"2\""},
      {"0 status 3", "line 1: missing tracked count"},
      {"0 vrslink 7", "line 1: missing link state"},
  };
  for (const Case& c : cases) {
    ReceiverScenario scenario;
    // A marker value that no case sets, to show that a failed parse writes nothing to the caller's
    // scenario.
    scenario.defaults.receiverType = 99;
    std::string error;
    EXPECT_FALSE(ParseReceiverScenario(c.text, scenario, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so the expected text may be
    // just the beginning of the message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    EXPECT_EQ(scenario.defaults.receiverType, 99) << "a failed parse leaves the scenario";
  }
}

TEST(ReceiverScenario, FixTimesBecomeOleDates) {
  EXPECT_EQ(OleDateOfSeconds(0), 25569.0);
  // 1388534400 / 86400 = 16071 days, and 25569 + 16071 = 41640.
  EXPECT_EQ(OleDateOfSeconds(1388534400), 41640.0);  // 2014-01-01
  // A second is 1/86400 of a day, which has no exact binary form, hence the tolerance.
  EXPECT_NEAR(OleDateOfSeconds(1388534399), 41640.0 - 1.0 / 86400, 1e-9);
}

// The factory reads the file named by the environment.
class CreateReceiverTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a variable left set would reach later tests.
  void TearDown() override { unsetenv("OMBRIX_RECEIVER_SCENARIO"); }
  void useScenario(const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the factory reads it.
    std::ofstream(m_folder.join("scenario.txt")) << text;
    setenv("OMBRIX_RECEIVER_SCENARIO", m_folder.join("scenario.txt").c_str(), 1);
  }
  ombrix_test::TempFolder m_folder;
};

TEST_F(CreateReceiverTest, WithoutAScenarioTheReceiverIsQuiet) {
  // The variable may have been inherited from the shell that started the tests.
  unsetenv("OMBRIX_RECEIVER_SCENARIO");
  std::string failure;
  const auto receiver = CreateReceiver(failure);
  ASSERT_NE(receiver, nullptr) << failure;
  EXPECT_EQ(receiver->GetPortName(), L"COM4");
  EXPECT_NE(dynamic_cast<SimulatedReceiver*>(receiver.get()), nullptr);
}

TEST_F(CreateReceiverTest, PlaysTheNamedScenario) {
  useScenario("info 31\nport COM2\n");
  std::string failure;
  const auto receiver = CreateReceiver(failure);
  ASSERT_NE(receiver, nullptr) << failure;
  EXPECT_EQ(receiver->GetReceiverInfo(), 31);
  EXPECT_EQ(receiver->GetPortName(), L"COM2");
}

// Each case must give a null receiver and a reason: the scenario forbids creation, a line is
// malformed, or the file cannot be read.
TEST_F(CreateReceiverTest, FailsWhenTheScenarioSaysSoIsMissingOrMalformed) {
  struct Case {
    const char* text;  // null: the named file does not exist
    const char* failure;
  };
  const Case cases[] = {
      {"create fail\n", "cannot be created"},
      {"port COM2\nbaud fast\n", "line 2: bad baud rate"},
      {nullptr, "cannot read"},
  };
  for (const Case& c : cases) {
    if (c.text) {
      useScenario(c.text);
    } else {
      setenv("OMBRIX_RECEIVER_SCENARIO", m_folder.join("none.txt").c_str(), 1);
    }
    // A new string for each case, so the text of an earlier failure cannot satisfy the search.
    std::string failure;
    EXPECT_EQ(CreateReceiver(failure), nullptr);
    EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
  }
}

}  // namespace
