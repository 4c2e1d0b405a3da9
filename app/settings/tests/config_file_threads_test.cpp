#include <thread>

#include "settings/config_file.h"
#include "settings_test_files.h"

namespace {

using namespace settings_test;

class ConfigFileThreadsTest : public TempFolderTest {};

// The reader thread saves the receiver settings while the user interface
// saves other keys: whole parse-and-save cycles never interleave, so no
// write is lost.
TEST_F(ConfigFileThreadsTest, ConcurrentWritersLoseNoWrite) {
  CConfigFile config(L"config.xml");
  ASSERT_TRUE(config.IsLoaded());
  constexpr int kRounds = 20;
  std::thread receiver([&] {
    GpsConfig gps;
    for (int i = 1; i <= kRounds; ++i) {
      gps.DGPStationID = i;
      EXPECT_TRUE(config.WriteGpsConfig(gps));
    }
  });
  std::thread user([&] {
    for (int i = 1; i <= kRounds; ++i)
      EXPECT_TRUE(config.WriteLastWorkspace(Geo_string(L"工程") + Geo_string(i)));
  });
  receiver.join();
  user.join();

  GpsConfig gps;
  ASSERT_TRUE(config.ReadGpsConfig(gps));
  EXPECT_EQ(gps.DGPStationID, kRounds);
  Geo_string name;
  ASSERT_TRUE(config.ReadLastWorkspace(name));
  EXPECT_EQ(name, Geo_string(L"工程") + Geo_string(kRounds));
}

}  // namespace
