// A program on a folder that only reads can keep no record of the bridge
// it starts, so no later start could find that bridge: killed with the GPS
// on, the program leaves no bridge running.

#include "bridge_children.h"
#include "card_faults.h"
#include "temp_folder.h"

namespace program_test {
namespace {

TEST(BridgeReadOnlyChild, OpensTheGpsUntilKilled) {
  OpenTheGpsUntilKilled([](const char* folder) { CardFaults_SetReadOnly(folder); });
}

using BridgeReadOnly = BridgeProgramTest;

TEST_F(BridgeReadOnly, AProgramKilledWithTheGpsOnLeavesNoBridgeRunning) {
  // Outside the folder, which the child cannot write.
  const ombrix_test::TempFolder reports;
  const ChildLog childLog{fs::path(reports.path()) / "child.log"};
  Child child("BridgeReadOnlyChild.OpensTheGpsUntilKilled", folder.path(),
              fs::path(reports.path()) / "progress.txt", childLog.log);
  ASSERT_TRUE(child.Started());
  const pid_t bridge = child.ReportedBridge();
  ASSERT_GT(bridge, 0) << "the program reported no bridge";
  EXPECT_FALSE(fs::exists(Path("gnss_bridge.pid")));

  child.Kill();
  EXPECT_TRUE(
      ombrix_test::WaitUntil([&] { return BridgesOf(folder.path()).empty(); }, kBridgeEventLimit))
      << "the bridge " << bridge << " outlived its program";
}

}  // namespace
}  // namespace program_test
