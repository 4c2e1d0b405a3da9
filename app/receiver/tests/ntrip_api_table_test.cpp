// The main program's table of the NTRIP client library's entry points,
// bound from the library itself and from a stand-in lacking one name.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <utility>
#include <vector>

#include "receiver/ntrip_api_table.h"
#include "receiver_fixture.h"
#include "temp_folder.h"

namespace {

using namespace receiver_test;

// The library's session reads its settings from a registry of its own.
class NtripApiTableTest : public ReceiverTest {
 protected:
  void SetUp() override {
    ReceiverTest::SetUp();
    setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
    g_ntripApi = {};
  }
  void TearDown() override {
    g_ntripApi = {};
    ReceiverTest::TearDown();
    unsetenv("XDG_CONFIG_HOME");
  }

  const ombrix_test::TempFolder m_config;
};

}  // namespace

// Each of the 20 entries is the library's own export of that name.
TEST_F(NtripApiTableTest, BindsTheTwentyEntriesOfTheLibrary) {
  LoadNtripLibrary(NTRIP_AGENT_PATH);
  ASSERT_TRUE(LoadNtripApi());
  const NtripApiTable& t = g_ntripApi;
  const std::vector<std::pair<const char*, void*>> bound = {
      {"IsConNet", reinterpret_cast<void*>(t.IsConNet)},
      {"ConnectNet", reinterpret_cast<void*>(t.ConnectNet)},
      {"GetWorked", reinterpret_cast<void*>(t.GetWorked)},
      {"SetDiffHandle", reinterpret_cast<void*>(t.SetDiffHandle)},
      {"GetNtripPara", reinterpret_cast<void*>(t.GetNtripPara)},
      {"ConfigNtrip", reinterpret_cast<void*>(t.ConfigNtrip)},
      {"ConfigMountPoint", reinterpret_cast<void*>(t.ConfigMountPoint)},
      {"GetSTSize", reinterpret_cast<void*>(t.GetSTSize)},
      {"GetSourceTable", reinterpret_cast<void*>(t.GetSourceTable)},
      {"StartNtrip", reinterpret_cast<void*>(t.StartNtrip)},
      {"Stop", reinterpret_cast<void*>(t.Stop)},
      {"StartGetSourceTable", reinterpret_cast<void*>(t.StartGetSourceTable)},
      {"GetRevSize", reinterpret_cast<void*>(t.GetRevSize)},
      {"GetNtripHint", reinterpret_cast<void*>(t.GetNtripHint)},
      {"SetLocalCoordinate", reinterpret_cast<void*>(t.SetLocalCoordinate)},
      {"SetBoardType", reinterpret_cast<void*>(t.SetBoardType)},
      {"SetSendGGAInterval", reinterpret_cast<void*>(t.SetSendGGAInterval)},
      {"GetBoardType", reinterpret_cast<void*>(t.GetBoardType)},
      {"GetSendGGAInterval", reinterpret_cast<void*>(t.GetSendGGAInterval)},
      {"SetUIHandle", reinterpret_cast<void*>(t.SetUIHandle)}};
  for (const auto& [name, entry] : bound) {
    EXPECT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry, GetProcAddress(Client().GetNtripModule(), name)) << name;
  }
  // The table's calls reach the library: its idle session says so.
  EXPECT_EQ(t.GetWorked(), 0);
  EXPECT_EQ(t.Stop(0), 1);
  char hint[256];
  t.GetNtripHint(hint);
  EXPECT_STREQ(hint, "User Stop");
}

// A library lacking one of the 20 names is refused whole: not even the
// names found before the missing one are bound.
TEST_F(NtripApiTableTest, RefusesALibraryLackingOneName) {
  LoadNtripLibrary(NTRIP_PARTIAL_STAND_IN_PATH);
  ASSERT_NE(GetProcAddress(Client().GetNtripModule(), "IsConNet"), nullptr);
  EXPECT_FALSE(LoadNtripApi());
  EXPECT_EQ(g_ntripApi.IsConNet, nullptr);
  EXPECT_EQ(g_ntripApi.GetSendGGAInterval, nullptr);
}
