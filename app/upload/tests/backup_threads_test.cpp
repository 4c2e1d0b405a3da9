// The upload queue across threads: two connections writing and reading one
// backup database at once while a third thread takes the queued records,
// and the sender thread stopped in the middle of its sleep.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "backup_fixture.h"
#include "map_comm.h"
#include "temp_folder.h"
#include "upload/backup_data_ids.h"

namespace backup_test {
namespace {

class BackupThreads : public BackupTest {};

TEST_F(BackupThreads, TwoConnectionsWritingAndReadingTenThousandRecordsLoseNone) {
  constexpr std::uint32_t kPerThread = 5000;
  OpenProject(2);
  // Each of the records is one commit: on a disk that is minutes of
  // waiting for the disk, while the connections meet each other's locks
  // on a memory file system just the same.
  std::optional<ombrix_test::TempFolder> memory;
  if (fs::is_directory("/dev/shm")) {
    sender.Stop();
    memory.emplace("/dev/shm");
    const fs::path moved = fs::path(memory->path()) / "P1";
    fs::copy(ProjectFolder(), moved, fs::copy_options::recursive);
    fs::remove_all(ProjectFolder());
    fs::create_directory_symlink(moved, ProjectFolder());
    sender.Open(manager.get());
  }
  CDataBackupSender other;
  other.Open(manager.get());
  std::atomic<std::uint32_t> refused{0}, taken{0};
  // Each thread stores its records and reads each one back at once, while
  // the other writes.
  auto work = [&](CDataBackupSender& queue, std::uint32_t firstId) {
    for (std::uint32_t id = firstId; id < firstId + kPerThread; ++id) {
      queue.QueueInspectRecord(Defect(L"杆塔", id, id, 0), {});
      if (!queue.Requeue(DefectDataId(L"杆塔", id, 0))) ++refused;
    }
  };
  std::atomic<bool> done{false};
  std::thread consumer([&] {
    DefectSendItem item;
    while (!done || sender.InspectQueue().size() + other.InspectQueue().size() > 0) {
      if (sender.InspectQueue().pop(item, 1)) ++taken;
      if (other.InspectQueue().pop(item, 1)) ++taken;
    }
  });
  std::thread first(work, std::ref(sender), 1);
  std::thread second(work, std::ref(other), 1 + kPerThread);
  first.join();
  second.join();
  done = true;
  consumer.join();
  other.Stop();
  EXPECT_EQ(refused, 0u);
  EXPECT_EQ(taken, 4 * kPerThread);
  EXPECT_EQ(Sql("select count(distinct dataid) from BACKUP_INSPECT"),
            std::to_string(2 * kPerThread));
  EXPECT_EQ(sender.Pending().size(), kPerThread);
}

TEST_F(BackupThreads, StopWakesTheSenderThreadFromItsSleep) {
  // The thread sleeps ten minutes between looks at the link, logged out
  // and logged in alike: Stop must not wait for either.
  const CodecInProgramFolder codec(folder);
  CMapComm link;
  for (const bool loggedIn : {false, true}) {
    SCOPED_TRACE(loggedIn);
    link.setLog(loggedIn);
    OpenProject(1);
    sender.SetIdleSleeps(600000, 600000);
    sender.Start(&link);
    ASSERT_TRUE(sender.IsStarted());
    sender.QueueGatherFeature(StoreLine({{0, 0, 0}, {1, 1, 0}}), 0, 0, 0);
    // Long enough for the thread to be asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    sender.Stop();
    // Far below the sleep, on however busy a machine: the thread was woken,
    // not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_FALSE(sender.IsStarted());
    EXPECT_EQ(sender.GatherQueue().size(), 0u);
    EXPECT_TRUE(sender.Pending().empty());
    // Without a workspace nothing is queued any more.
    EXPECT_FALSE(sender.QueueGatherFeature(StoreLine({{0, 0, 0}, {1, 1, 0}}), 0, 0, 0));
    sender.Stop();
    fs::remove_all(projects / "P1");
    Reopen();
  }
}

}  // namespace
}  // namespace backup_test
