// The two Connection Manager providers as the link sees them.

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "ras_connection_manager.h"
#include "ras_scripted_provider.h"

namespace {

// A destination record full of stale bytes, as a caller's stack gives it.
Ras_Destination Stale() {
  Ras_Destination d;
  std::memset(&d, 0x5A, sizeof d);
  return d;
}

}  // namespace

TEST(RasProvider, LinuxListsTheInternetDestinationsConnectedAtOnce) {
  Ras_ConnectionManager& cm = Ras_Provider();
  EXPECT_TRUE(cm.waitApiReady(0));
  Ras_Destination d = Stale();
  ASSERT_EQ(cm.enumDestinations(0, &d), 0);
  EXPECT_STREQ(d.description, L"默认 Internet 设置");
  ASSERT_EQ(cm.enumDestinations(1, &d), 0);
  EXPECT_STREQ(d.description, L"Internet 设置");
  EXPECT_EQ(cm.enumDestinations(2, &d), RAS_E_FAIL);

  Ras_ConnectionInfo info{};
  std::uint32_t handle = 0, status = 0;
  EXPECT_GE(cm.establishSync(info, &handle, 1000, &status), 0);
  EXPECT_EQ(status, RAS_STATUS_CONNECTED);
  status = 0;
  EXPECT_EQ(cm.connectionStatus(handle, &status), 0);
  EXPECT_EQ(status, RAS_STATUS_CONNECTED);
}

TEST(RasProvider, InstalledProviderReplacesLinuxUntilReset) {
  Ras_ScriptedProvider scripted;
  Ras_SetProvider(&scripted);
  EXPECT_EQ(&Ras_Provider(), &scripted);
  Ras_SetProvider(nullptr);
  EXPECT_NE(&Ras_Provider(), &scripted);
}

// A name as long as the record or longer still ends within the record.
TEST(RasProvider, ScriptedNamesAreCutAndTerminatedInTheRecord) {
  Ras_ScriptedProvider cm;
  cm.destinations = {std::wstring(RAS_DESCRIPTION_CHARS + 20, L'n'), L"short"};
  Ras_Destination d = Stale();
  ASSERT_EQ(cm.enumDestinations(0, &d), 0);
  EXPECT_EQ(d.description[RAS_DESCRIPTION_CHARS - 1], L'\0');
  EXPECT_EQ(std::wcslen(d.description), RAS_DESCRIPTION_CHARS - 1);
  d = Stale();
  ASSERT_EQ(cm.enumDestinations(1, &d), 0);
  EXPECT_STREQ(d.description, L"short");
  for (std::size_t i = 2; i < sizeof d.networkId; ++i) EXPECT_EQ(d.networkId[i], 0) << i;
}

// Waits and sleeps move the scripted clock, never real time.
TEST(RasProvider, ScriptedClockAndAttempts) {
  using Attempt = Ras_ScriptedProvider::Attempt;
  Ras_ScriptedProvider cm;
  cm.apiReady = false;
  EXPECT_FALSE(cm.waitApiReady(2000));
  EXPECT_EQ(cm.tickCount(), 2000u);
  cm.destinations = {L"a", L"b"};
  cm.attempts = {Attempt{0, 300, true}};
  Ras_Destination d{};
  ASSERT_EQ(cm.enumDestinations(1, &d), 0);
  Ras_ConnectionInfo info{};
  std::memcpy(info.networkId, d.networkId, sizeof info.networkId);
  std::uint32_t handle = 0, status = 1;
  ASSERT_EQ(cm.establishSync(info, &handle, 0, &status), 0);
  EXPECT_EQ(cm.establishedIndexes, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(cm.connectionStatus(handle, &status), 0);
  EXPECT_EQ(status, 0u);
  cm.sleep(300);
  EXPECT_EQ(cm.connectionStatus(handle, &status), 0);
  EXPECT_EQ(status, RAS_STATUS_CONNECTED);
  // Past the script every request is refused.
  EXPECT_LT(cm.establishSync(info, &handle, 0, &status), 0);
}
