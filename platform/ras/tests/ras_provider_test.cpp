// The choice of provider, and the scripted provider's destination records.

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
