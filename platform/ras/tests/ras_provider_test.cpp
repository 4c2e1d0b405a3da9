// The choice of provider, and the scripted provider's destination records.

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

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

// The Linux provider reports the system's own link as one connected entry
// and maps any URL to its first destination.
TEST(RasProvider, LinuxListsOneConnectedLinkAndMapsUrlsToItsFirstDestination) {
  Ras_ConnectionManager& provider = Ras_Provider();
  Ras_ActiveConnection list[4];
  std::uint32_t count = 99;
  ASSERT_EQ(provider.enumConnections(list, 4, &count), 0);
  ASSERT_EQ(count, 1u);
  std::uint32_t state = 0;
  ASSERT_EQ(provider.connectionState(list[0].handle, &state), 0);
  EXPECT_EQ(state, RASCS_Connected);
  EXPECT_NE(std::wstring(list[0].entryName), L"`USB");

  std::uint8_t mapped[16];
  ASSERT_GE(provider.mapUrl(L"http://192.0.2.7", mapped), 0);
  Ras_Destination first = Stale();
  ASSERT_EQ(provider.enumDestinations(0, &first), 0);
  EXPECT_EQ(std::memcmp(mapped, first.networkId, sizeof mapped), 0);
}

// Active connections keep their order, names are cut inside the record,
// the capacity bounds the list, and a failing state query stays a failure.
TEST(RasProvider, ScriptedActiveConnectionsAndUrlMapping) {
  Ras_ScriptedProvider cm;
  cm.active = {{L"`USB", RASCS_Connected, 0},
               {std::wstring(RAS_ENTRY_NAME_CHARS + 5, L'g'), 0, 0},
               {L"GPRS", RASCS_Connected, RAS_E_FAIL}};
  Ras_ActiveConnection list[2];
  std::memset(list, 0x5A, sizeof list);
  std::uint32_t count = 0;
  ASSERT_EQ(cm.enumConnections(list, 2, &count), 0);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(list[0].entryName, L"`USB");
  EXPECT_EQ(std::wcslen(list[1].entryName), RAS_ENTRY_NAME_CHARS - 1);
  std::uint32_t state = 7;
  ASSERT_EQ(cm.connectionState(list[1].handle, &state), 0);
  EXPECT_EQ(state, 0u);
  EXPECT_LT(cm.connectionState(2, &state), 0);

  cm.destinations = {L"a", L"b"};
  cm.mappedIndex = 1;
  std::uint8_t mapped[16];
  ASSERT_GE(cm.mapUrl(L"http://198.51.100.4", mapped), 0);
  Ras_Destination second = Stale();
  ASSERT_EQ(cm.enumDestinations(1, &second), 0);
  EXPECT_EQ(std::memcmp(mapped, second.networkId, sizeof mapped), 0);
  cm.mapUrlResult = RAS_E_FAIL;
  EXPECT_LT(cm.mapUrl(L"http://x", mapped), 0);
  EXPECT_EQ(cm.mappedUrls, (std::vector<std::wstring>{L"http://198.51.100.4", L"http://x"}));
}
