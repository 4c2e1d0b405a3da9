// An upload queue emptied of one record's items while the sender thread
// takes items from it, and puts them back, and the user-interface thread
// queues more.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "upload/upload_records.h"

namespace {

constexpr std::uint32_t kItems = 20000;

// The interface thread's part: queues items of ids 1 to kItems, and every
// hundredth push the odd ids still queued, or held by the sender, go; the
// ids that went.
std::vector<std::uint32_t> QueueAndRemoveOddIds(SendQueue<Comm_Defect_InPlace>& queue) {
  std::vector<std::uint32_t> removed;
  for (std::uint32_t id = 1; id <= kItems; ++id) {
    Comm_Defect_InPlace item;
    item.geoId = id;
    queue.push(item);
    if (id % 100 == 0)
      queue.removeIf([&](const Comm_Defect_InPlace& queued) {
        if (queued.geoId % 2 == 0) return false;
        removed.push_back(queued.geoId);
        return true;
      });
  }
  return removed;
}

// Each item is either taken once or removed once, never both, never lost.
TEST(SendQueueThreads, AnItemIsTakenOrRemovedNeverBoth) {
  SendQueue<Comm_Defect_InPlace> queue;
  std::atomic<bool> done{false};
  std::vector<std::uint32_t> taken;
  std::thread sender([&] {
    Comm_Defect_InPlace item;
    while (!done || queue.size() > 0)
      if (queue.pop(item, 1)) taken.push_back(item.geoId);
  });
  const std::vector<std::uint32_t> removed = QueueAndRemoveOddIds(queue);
  done = true;
  sender.join();
  std::multiset<std::uint32_t> all(taken.begin(), taken.end());
  all.insert(removed.begin(), removed.end());
  ASSERT_EQ(all.size(), std::size_t{kItems});
  for (std::uint32_t id = 1; id <= kItems; ++id) EXPECT_EQ(all.count(id), 1u) << id;
  for (const std::uint32_t id : removed) EXPECT_EQ(id % 2, 1u);
}

// The sender puts every item back once, as one cut off by a logout, and
// sends it when it takes it again. An item removed while queued is never
// sent; one removed while the sender holds it is not put back, and one
// not removed is sent once.
TEST(SendQueueThreads, AnItemRemovedWhileTheSenderHoldsItIsNotPutBack) {
  SendQueue<Comm_Defect_InPlace> queue;
  std::atomic<bool> done{false};
  std::vector<std::uint32_t> sent, notPutBack;
  std::thread sender([&] {
    std::set<std::uint32_t> putBack;
    Comm_Defect_InPlace item;
    while (!done || queue.size() > 0) {
      const auto ticket = queue.take(item, 1);
      if (!ticket) continue;
      if (putBack.insert(item.geoId).second) {
        if (!queue.putBack(ticket)) notPutBack.push_back(item.geoId);
        continue;
      }
      queue.release(ticket);
      sent.push_back(item.geoId);
    }
  });
  const std::vector<std::uint32_t> removedInOrder = QueueAndRemoveOddIds(queue);
  const std::set<std::uint32_t> removed(removedInOrder.begin(), removedInOrder.end());
  done = true;
  sender.join();
  const std::multiset<std::uint32_t> sentOnce(sent.begin(), sent.end());
  for (std::uint32_t id = 1; id <= kItems; ++id) {
    EXPECT_LE(sentOnce.count(id), 1u) << id;
    // One removed while held may have gone out once all the same.
    if (removed.count(id) == 0) {
      EXPECT_EQ(sentOnce.count(id), 1u) << id;
    }
  }
  for (const std::uint32_t id : notPutBack) {
    EXPECT_TRUE(removed.count(id)) << id;
    EXPECT_EQ(sentOnce.count(id), 0u) << id;
  }
}

}  // namespace
