/*
 * Runs the simulated receiver on short scenarios and checks the events, their times, the journal
 * of calls and the values read back. Events arrive on the receiver's player thread, where the
 * recording sink stores them under its own mutex, while the test thread waits until enough have
 * come. Tests that play events declare the receiver first, then the sink, then the connection.
 * Destruction runs the other way, so the sink is disconnected before it goes and the receiver
 * outlives both.
 */
#include "simulated_receiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

ReceiverScenario Scenario(const std::string& text) {
  ReceiverScenario scenario;
  std::string error;
  EXPECT_TRUE(ParseReceiverScenario(text, scenario, error)) << error;
  return scenario;
}

// Keeps every event with what the receiver answered while it was being
// delivered, as the bridge's handlers read it.
class RecordingSink : public IReceiverEvents {
 public:
  struct Event {
    int id;
    Clock::time_point at;
    std::vector<double> values;
    Geo_string text;
  };

  explicit RecordingSink(IReceiver& receiver) : m_receiver(receiver) {}

  // The events once there are `count` of them; fails after ten seconds.
  std::vector<Event> waitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is a minimum, so tests that need an exact number check the size afterwards. A
    // timeout marks the test as failed but still returns the events that came.
    EXPECT_TRUE(m_arrived.wait_for(lock, std::chrono::seconds(10),
                                   [&] { return m_events.size() >= count; }))
        << "only " << m_events.size() << " events";
    // Returned as a copy made under the lock, so the test can read it while the player adds more.
    return m_events;
  }

  void OnNewPosition(const IReceiverPosition& p) override {
    add(kEventNewPosition, {p.GetLatitude(), p.GetLongitude(), p.GetAltitude(), p.GetFixTime(),
                            double(p.GetSatellitesUsed()), p.GetAccuracy()});
  }
  void OnSatelliteList(const IReceiverSatelliteList& list) override {
    std::vector<double> values;
    ReceiverSatellite satellite;
    // Indexes start at 1 and the first false ends the loop, so the walk does not depend on
    // GetListCount.
    for (std::uint16_t i = 1; list.GetSatellite(i, satellite); ++i) {
      values.insert(values.end(), {satellite.number, satellite.elevation, satellite.azimuth,
                                   satellite.snr, double(satellite.used)});
    }
    // The reported count goes last: two satellites give 2 * 5 + 1 = 11 values.
    values.push_back(list.GetListCount());
    add(kEventSatelliteList, values);
  }
  void OnVelocity() override {
    double a = 0, b = 0;
    // Asking the receiver from inside the event checks two things: the new values are stored
    // before delivery, and the receiver does not hold its state lock while calling the sink.
    m_receiver.GetVelocity(a, b);
    add(kEventVelocity, {a, b});
  }
  void OnPdop() override { add(kEventPdop, {m_receiver.GetPdop()}); }
  void OnHdop() override { add(kEventHdop, {m_receiver.GetHdop()}); }
  void OnNewGPSStatus(int status, const Geo_string& text) override {
    add(kEventNewGPSStatus,
        {double(status), double(m_receiver.GetTrackingStatus().GetSatelliteCount())}, text);
  }
  void OnDifferentialState(int state, const Geo_string& text) override {
    add(kEventDifferentialState, {double(state)}, text);
  }
  void OnCorrectionSource(int source, const Geo_string& text) override {
    add(kEventCorrectionSource, {double(source)}, text);
  }
  void OnVrsLink(int source, int linkState) override {
    // A counter step raises no event, so its value is picked up here, at the next link event.
    add(kEventVrsLink, {double(source), double(linkState),
                        double(m_receiver.GetStatus().GetDifferentialCounter())});
  }

 private:
  // Runs on the player's thread while the test may be waiting, hence the lock and the wake-up.
  void add(int id, std::vector<double> values, const Geo_string& text = {}) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back({id, Clock::now(), std::move(values), text});
    m_arrived.notify_all();
  }

  IReceiver& m_receiver;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<Event> m_events;
};

// The sink connected for a test's length; disconnecting waits for an event
// being delivered, so the sink may go after this.
class Advised {
 public:
  Advised(IReceiver& receiver, IReceiverEvents& sink) : m_receiver(receiver) {
    // If connecting fails, the cookie stays 0, which Unadvise ignores, so another sink's
    // connection is not cut.
    EXPECT_TRUE(m_receiver.Advise(&sink, m_cookie));
  }
  ~Advised() { m_receiver.Unadvise(m_cookie); }

 private:
  IReceiver& m_receiver;
  std::uint32_t m_cookie = 0;
};

TEST(SimulatedReceiver, PlaysEveryEventInOrderNotBeforeItsTime) {
  SimulatedReceiver receiver(
      Scenario("0 position 2014-01-01T00:00:00 31.5 -87.5 12.5 8 0.25\n"
               "0 satellites 5,45,120,40.5,1 12,30,200,35,0\n"
               "40 velocity 90.5 1.25\n"
               "40 pdop 1.5\n"
               "40 hdop 0.9\n"
               "80 status 3 11 single\n"
               "80 diffstate 2 float\n"
               "80 corrsource 7 vrs\n"
               "120 counter 1234\n"
               "120 vrslink 7 1\n"));
  RecordingSink sink(receiver);
  const Advised advised(receiver, sink);
  // Taken before opening, so it cannot be later than the player's own start and each due time is a
  // true lower bound. No upper bound is checked, as a busy machine may deliver late.
  const Clock::time_point opened = Clock::now();
  ASSERT_TRUE(receiver.OpenReceiver());
  EXPECT_TRUE(receiver.IsReceiverOpen());

  // Ten steps give nine events, because the counter step has none.
  const auto events = sink.waitFor(9);
  ASSERT_EQ(events.size(), 9u);
  const int ids[] = {1001, 1002, 1003, 1005, 1010, 1006, 1007, 1009, 1011};
  const int due[] = {0, 0, 40, 40, 40, 80, 80, 80, 120};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].id, ids[i]);
    EXPECT_GE(events[i].at - opened, std::chrono::milliseconds(due[i])) << ids[i];
  }
  EXPECT_EQ(events[0].values, (std::vector<double>{31.5, -87.5, 12.5, 41640.0, 8, 0.25}));
  // Five values for each satellite, then the list count of 2.
  EXPECT_EQ(events[1].values, (std::vector<double>{5, 45, 120, 40.5, 1, 12, 30, 200, 35, 0, 2}));
  EXPECT_EQ(events[2].values, (std::vector<double>{90.5, 1.25}));
  EXPECT_EQ(events[3].values, (std::vector<double>{1.5}));
  EXPECT_EQ(events[4].values, (std::vector<double>{0.9}));
  EXPECT_EQ(events[5].values, (std::vector<double>{3, 11}));
  EXPECT_EQ(events[5].text, L"single");
  EXPECT_EQ(events[6].values, (std::vector<double>{2}));
  EXPECT_EQ(events[7].text, L"vrs");
  // The 1234 comes from the counter step at the same time; it stands earlier in the text and so is
  // applied first.
  EXPECT_EQ(events[8].values, (std::vector<double>{7, 1, 1234}));
}

TEST(SimulatedReceiver, EachOpeningPlaysTheScenarioFromItsStart) {
  SimulatedReceiver receiver(Scenario("0 counter 1\n0 vrslink 1 1\n0 vrslink 2 2\n"));
  RecordingSink sink(receiver);
  const Advised advised(receiver, sink);
  ASSERT_TRUE(receiver.OpenReceiver());
  // Both events of the first run must be in before closing, or the close could cut the run short
  // and the total would not reach four.
  sink.waitFor(2);
  EXPECT_TRUE(receiver.OpenReceiver()) << "opening an open receiver changes nothing";
  receiver.CloseReceiver();
  EXPECT_FALSE(receiver.IsReceiverOpen());
  ASSERT_TRUE(receiver.OpenReceiver());
  const auto events = sink.waitFor(4);
  ASSERT_EQ(events.size(), 4u);
  // Events 2 and 3 belong to the second run and repeat the first from its beginning.
  EXPECT_EQ(events[2].values, (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(events[3].values, (std::vector<double>{2, 2, 1}));
}

TEST(SimulatedReceiver, OneSinkAtATime) {
  SimulatedReceiver receiver(Scenario(""));
  RecordingSink first(receiver), second(receiver);
  std::uint32_t cookie = 0;
  EXPECT_FALSE(receiver.Advise(nullptr, cookie));
  ASSERT_TRUE(receiver.Advise(&first, cookie));
  std::uint32_t other = 0;
  // Refused while the first sink is connected; disconnecting it frees the place for the second.
  EXPECT_FALSE(receiver.Advise(&second, other));
  receiver.Unadvise(cookie);
  EXPECT_TRUE(receiver.Advise(&second, other));
}

TEST(SimulatedReceiver, AReceiverThatDoesNotOpenStaysClosed) {
  SimulatedReceiver receiver(Scenario("open fail\n"));
  EXPECT_FALSE(receiver.OpenReceiver());
  EXPECT_FALSE(receiver.IsReceiverOpen());
}

TEST(SimulatedReceiver, JournalsEveryCallThatActsAndAnswersWhatWasSet) {
  SimulatedReceiver receiver(Scenario("info 31\nstartvrs fail\nbaud 4800\n"));
  // Getters leave no trace: neither this call nor the next appears in the expected journal.
  EXPECT_EQ(receiver.GetReceiverInfo(), 31);
  EXPECT_EQ(receiver.GetBaudRate(), 4800);
  EXPECT_FALSE(receiver.StartVrs());
  // The scenario says nothing about stopvrs, so the default answer is success.
  EXPECT_TRUE(receiver.StopVrs());
  receiver.SetPortName(L"COM4");
  receiver.SetBaudRate(9600);
  receiver.ConfigurePort();
  // The nested settings objects write to the same journal, so their calls must appear in order
  // among the receiver's own.
  IDifferentialSettings& differential = receiver.GetDifferentialSettings();
  differential.SetSource(7);
  IVrsSettings& vrs = differential.GetVrsSettings();
  vrs.SetVrsPort(2101);
  vrs.SetVrsAddress(L"10.0.0.2");
  vrs.SetVrsSourceBase(1);
  vrs.SetVrsServerType(2);
  vrs.SetVrsServerName(L"RTCM32");
  vrs.SetVrsUserName(L"测量员");
  vrs.SetVrsPassword(L"pw");
  vrs.SetVrsStationId(17);
  // The receiver was never opened, yet the call is journalled.
  receiver.CloseReceiver();

  // Numbers appear as decimal text, and calls without an argument have an empty value.
  const std::vector<ReceiverCall> expected = {
      {"StartVrs", L""},
      {"StopVrs", L""},
      {"SetPortName", L"COM4"},
      {"SetBaudRate", L"9600"},
      {"ConfigurePort", L""},
      {"SetSource", L"7"},
      {"SetVrsPort", L"2101"},
      {"SetVrsAddress", L"10.0.0.2"},
      {"SetVrsSourceBase", L"1"},
      {"SetVrsServerType", L"2"},
      {"SetVrsServerName", L"RTCM32"},
      {"SetVrsUserName", L"测量员"},
      {"SetVrsPassword", L"pw"},
      {"SetVrsStationId", L"17"},
      {"CloseReceiver", L""},
  };
  EXPECT_EQ(receiver.calls(), expected);
  EXPECT_EQ(receiver.GetPortName(), L"COM4");
  EXPECT_EQ(receiver.GetBaudRate(), 9600);
  EXPECT_EQ(differential.GetSource(), 7);
  EXPECT_EQ(vrs.GetVrsPort(), 2101);
  EXPECT_EQ(vrs.GetVrsAddress(), L"10.0.0.2");
  EXPECT_EQ(vrs.GetVrsSourceBase(), 1);
  EXPECT_EQ(vrs.GetVrsServerType(), 2);
  EXPECT_EQ(vrs.GetVrsServerName(), L"RTCM32");
  EXPECT_EQ(vrs.GetVrsUserName(), L"测量员");
  EXPECT_EQ(vrs.GetVrsPassword(), L"pw");
  EXPECT_EQ(vrs.GetVrsStationId(), 17);
}

// A sink that closes the receiver from inside an event, on the player's
// own thread.
class ClosingSink : public RecordingSink {
 public:
  explicit ClosingSink(IReceiver& receiver) : RecordingSink(receiver), m_receiver(receiver) {}
  void OnPdop() override {
    // Closes before recording, so once the test sees the event the receiver is already closed and
    // the check that follows cannot run too early. The close returns without waiting for the
    // player, since it is running on that very thread.
    m_receiver.CloseReceiver();
    RecordingSink::OnPdop();
  }

 private:
  // A reference of its own, because the one in the base class is private.
  IReceiver& m_receiver;
};

TEST(SimulatedReceiver, ASinkMayCloseTheReceiverFromAnEvent) {
  SimulatedReceiver receiver(Scenario("0 pdop 1\n0 hdop 2\n"));
  ClosingSink sink(receiver);
  const Advised advised(receiver, sink);
  ASSERT_TRUE(receiver.OpenReceiver());
  EXPECT_EQ(sink.waitFor(1).front().id, kEventPdop);
  EXPECT_FALSE(receiver.IsReceiverOpen());
  ASSERT_TRUE(receiver.OpenReceiver()) << "the next opening takes over the ended player";
  // The second run closes itself at its pdop as well, so the two events are one pdop from each
  // run. Had the first run gone on after closing, its hdop would stand at index 1.
  EXPECT_EQ(sink.waitFor(2)[1].id, kEventPdop) << "the hdop of the closed run never came";
}

}  // namespace
