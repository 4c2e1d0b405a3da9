// The sentence thread of a bridge service in this process, whose receiver
// events the test delivers itself: the records made ready while no client
// is served leave, once one is, in the order of a turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_in_process.h"
#include "bridge_process.h"

namespace {

using namespace bridge_test;

// The events come in the reverse of a turn's order, each making some
// records ready; the first client gets each sentence once, GGA to RTC.
TEST(BridgeSentenceTurn, ReadyRecordsLeaveInTheOrderOfATurn) {
  ServiceInThisProcess service;
  service.server().OnVrsLink(7, 1);
  service.server().OnSatelliteList(OneSatellite());
  service.server().OnNewPosition(Fix());

  Client client(service.port());
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.ReadUntil([](const std::string& b) { return CountOf(b, "\r\n") >= 5; }))
      << client.bytes();
  std::vector<std::string> addresses;
  for (const std::string& line : client.Lines("$")) addresses.push_back(line.substr(0, 6));
  EXPECT_EQ(addresses,
            (std::vector<std::string>{"$GPGGA", "$GPRMC", "$GPGSA", "$GPGSV", "$GPRTC"}));

  client.Send(kExit);
  EXPECT_EQ(service.server().Run(), 0);
}

}  // namespace
