// An upload queue emptied of one record's items while the sender thread
// takes items from it and the user-interface thread queues more: each item
// is either taken once or removed once, never both, never lost.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "upload/upload_records.h"

namespace {

TEST(SendQueueThreads, AnItemIsTakenOrRemovedNeverBoth) {
  constexpr std::uint32_t kItems = 20000;
  SendQueue<Comm_Defect_InPlace> queue;
  std::atomic<bool> done{false};
  std::vector<std::uint32_t> taken;
  std::thread sender([&] {
    Comm_Defect_InPlace item;
    while (!done || queue.size() > 0)
      if (queue.pop(item, 1)) taken.push_back(item.geoId);
  });
  std::vector<std::uint32_t> removed;
  for (std::uint32_t id = 1; id <= kItems; ++id) {
    Comm_Defect_InPlace item;
    item.geoId = id;
    queue.push(item);
    // Every hundredth push, the odd ids still queued go.
    if (id % 100 == 0)
      queue.removeIf([&](const Comm_Defect_InPlace& queued) {
        if (queued.geoId % 2 == 0) return false;
        removed.push_back(queued.geoId);
        return true;
      });
  }
  done = true;
  sender.join();
  std::multiset<std::uint32_t> all(taken.begin(), taken.end());
  all.insert(removed.begin(), removed.end());
  ASSERT_EQ(all.size(), std::size_t{kItems});
  for (std::uint32_t id = 1; id <= kItems; ++id) EXPECT_EQ(all.count(id), 1u) << id;
  for (const std::uint32_t id : removed) EXPECT_EQ(id % 2, 1u);
}

}  // namespace
