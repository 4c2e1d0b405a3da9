// The re-queue timer against the real server link, logged in to the
// data-server simulator: elapsed seconds count only while the link is
// logged in and idle, and a record goes out again on the (interval + 1)-th
// such second.

#include <fstream>
#include <thread>

#include "backup_fixture.h"
#include "data_server.h"
#include "map_comm.h"
#include "test_frames.h"

namespace backup_test {
namespace {

class BackupTimer : public BackupTest {
 public:
  void SetUp() override {
    BackupTest::SetUp();
    link.regObsver(&observer);
  }
  void TearDown() override {
    sender.Stop();
    link.unregObsver(&observer);
    BackupTest::TearDown();
  }

  // Connected and logged in as the main frame does it: the login frame,
  // then the logged-in flag once the server accepted it.
  void LogIn() {
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
    std::vector<uint8_t> login = makeFrame(
        1, Body().text("survey01", 12).text("field-pass", 32).bytes, link.get_sendSeq(), 0, 1000);
    ASSERT_TRUE(link.lockSend(1000));
    ASSERT_TRUE(link.appendSendBuf(login.data(), int32_t(login.size())));
    link.unlockSend();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto answered = [&] {
      for (const auto& notice : observer.notices())
        if (notice.type == 2) return true;
      return false;
    };
    while (!answered() && std::chrono::steady_clock::now() < deadline) {
      link.exSendX();
      link.exRecvX();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answered());
    link.setLog(true);
  }

  void Ticks(int count) {
    for (int i = 0; i < count; ++i) sender.OnTimer(1);
  }

  DataServer server;
  RecordingObserver observer;
  const CodecInProgramFolder codec{folder};
  CMapComm link;
};

TEST_F(BackupTimer, SecondsCountOnlyWhileLoggedInAndIdle) {
  OpenProject(2);
  sender.Start(&link);
  sender.QueueInPlace(InPlace(L"杆塔", 5));
  const Geo_string dataId = L"杆塔_5.inplace";
  // Not connected, then connected but not logged in.
  Ticks(3);
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  Ticks(3);
  EXPECT_EQ(PendingOf(dataId).elapsed, 0u);
  LogIn();
  // A record waits in a queue: not idle.
  Ticks(3);
  EXPECT_EQ(PendingOf(dataId).elapsed, 0u);
  Drain(sender.InPlaceQueue());
  Ticks(3);
  EXPECT_EQ(PendingOf(dataId).elapsed, 3u);
  // Another holder has the send lock: not idle.
  ASSERT_TRUE(link.lockSend(1000));
  Ticks(3);
  link.unlockSend();
  EXPECT_EQ(PendingOf(dataId).elapsed, 3u);
  // Storing the same report again keeps its entry as it is.
  sender.QueueInPlace(InPlace(L"杆塔", 5));
  Drain(sender.InPlaceQueue());
  EXPECT_EQ(PendingOf(dataId).elapsed, 3u);
  EXPECT_EQ(PendingOf(dataId).interval, 60u);
  // Logged out again.
  link.setLog(false);
  Ticks(3);
  EXPECT_EQ(PendingOf(dataId).elapsed, 3u);
}

TEST_F(BackupTimer, ARecordIsQueuedAgainOnTheSecondAfterItsInterval) {
  OpenProject(2);
  sender.Start(&link);
  LogIn();
  sender.QueueInPlace(InPlace(L"杆塔", 5));
  sender.QueueInPlace(InPlace(L"杆塔", 6));
  Drain(sender.InPlaceQueue());
  // The server took report 6 meanwhile, as the sqlite3 tool writes it.
  Sql("update BACKUP_INPLACE set bsendok=1 where geoid='6'");
  Ticks(60);
  EXPECT_EQ(sender.InPlaceQueue().size(), 0u);
  EXPECT_EQ(PendingOf(L"杆塔_5.inplace").elapsed, 60u);
  Ticks(1);
  const std::vector<Comm_Defect_InPlace> again = Drain(sender.InPlaceQueue());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].geoId, 5u);
  EXPECT_EQ(PendingOf(L"杆塔_5.inplace").elapsed, 0u);
  EXPECT_EQ(PendingOf(L"杆塔_6.inplace").elapsed, 0u);
  // And again 61 idle seconds later.
  Ticks(60);
  EXPECT_EQ(sender.InPlaceQueue().size(), 0u);
  Ticks(1);
  EXPECT_EQ(sender.InPlaceQueue().size(), 1u);
}

TEST_F(BackupTimer, ACollectedRecordGoesOutAgainAndABigOneWaitsLonger) {
  OpenProject(1);
  sender.Start(&link);
  LogIn();
  const Feature feature = StoreLine({{500000, 3000000, 0}, {500010, 3000010, 0}});
  ASSERT_TRUE(sender.QueueGatherFeature(feature, 0, 0, 100000));
  Drain(sender.GatherQueue());
  // A photo of 80000 bytes: the record loaded again counts it.
  std::ofstream(ProjectFolder() / "big.jpg") << std::string(80000, 'j');
  Sql("update BACKUP_GATHER set picturenames='big.jpg'");
  const Geo_string dataId = sender.Pending().begin()->first;
  Ticks(61);
  const std::vector<GatherSendItem> again = Drain(sender.GatherQueue());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].record.photoSize, 80000u + 7 + 5);
  EXPECT_EQ(PendingOf(dataId).interval, 80u);
  Ticks(80);
  EXPECT_EQ(sender.GatherQueue().size(), 0u);
  Ticks(1);
  EXPECT_EQ(sender.GatherQueue().size(), 1u);
}

}  // namespace
}  // namespace backup_test
