// Locks, events, threads and the blocking queue.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "geo_blocking_queue.h"
#include "geo_sync.h"
#include "geo_thread.h"

using Clock = std::chrono::steady_clock;

namespace {
long long msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
}  // namespace

TEST(GeoSync, LockIsReentrant) {
  Geo_Lock lock(true);
  lock.lock();
  lock.lock();
  lock.unlock();
  lock.unlock();
  std::atomic<bool> got{false};
  std::thread([&] {
    std::lock_guard<Geo_Lock> g(lock);
    got = true;
  }).join();
  EXPECT_TRUE(got);
}

TEST(GeoSync, WaitForZeroOnUnsetEventReturnsAtOnce) {
  Geo_Event event(false);
  const auto start = Clock::now();
  EXPECT_FALSE(event.waitFor(0));
  // Nothing sets it: a wait would last for ever, while a loaded machine
  // may leave a prompt return unscheduled for seconds.
  EXPECT_LT(msSince(start), 30000);
}

TEST(GeoSync, AutoResetConsumesManualResetStays) {
  Geo_Event autoReset(false);
  autoReset.set();
  autoReset.set();
  EXPECT_TRUE(autoReset.waitFor(0));
  EXPECT_FALSE(autoReset.waitFor(0));

  Geo_Event manual(true);
  manual.set();
  EXPECT_TRUE(manual.waitFor(0));
  manual.wait();
  EXPECT_TRUE(manual.waitFor(0));
  manual.reset();
  EXPECT_FALSE(manual.waitFor(0));
}

TEST(GeoSync, WaitForTimesOutAndWakesOnSet) {
  Geo_Event event(false);
  auto start = Clock::now();
  EXPECT_FALSE(event.waitFor(20));
  EXPECT_GE(msSince(start), 19);
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    event.set();
  });
  start = Clock::now();
  EXPECT_TRUE(event.waitFor(60000));
  EXPECT_LT(msSince(start), 30000);
  setter.join();
}

// A wait on several events gives the first of those signalled together
// and takes its signal as a wait on it alone does; the others keep theirs.
TEST(GeoSync, AWaitOnSeveralGivesTheFirstSignalled) {
  Geo_Event first(false), manual(true), last(false);
  Geo_Event* const events[] = {&first, &manual, &last};
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 0), std::nullopt);
  last.set();
  manual.set();
  first.set();
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 0), 0u);
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 0), 1u);
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 0), 1u);
  manual.reset();
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 0), 2u);
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 0), std::nullopt);
}

TEST(GeoSync, AWaitOnSeveralTimesOutOrWakesOnTheOneSet) {
  Geo_Event quiet(false), set(false);
  Geo_Event* const events[] = {&quiet, &set};
  const auto start = Clock::now();
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 20), std::nullopt);
  EXPECT_GE(msSince(start), 19);
  std::thread setter([&] { set.set(); });
  EXPECT_EQ(Geo_WaitForAnyEvent(events, 60000), 1u);
  setter.join();
  EXPECT_FALSE(set.waitFor(0));
  EXPECT_FALSE(quiet.waitFor(0));
}

TEST(GeoSync, ThreadsRunWithAndWithoutHandle) {
  static std::atomic<int> runs{0};
  static Geo_Event detachedRan(false);
  auto procedure = [](void* argument) -> std::uint32_t {
    ++runs;
    if (argument != nullptr) static_cast<Geo_Event*>(argument)->set();
    return 7;
  };
  Geo_ThreadHandle handle;
  Geo_CreateThread(&handle, procedure, nullptr, 0, 0);
  EXPECT_EQ(Geo_JoinThread(handle), 7u);
  Geo_CreateThread(nullptr, procedure, &detachedRan, -1, 256 * 1024);  // detached at once
  EXPECT_TRUE(detachedRan.waitFor(5000));
  EXPECT_EQ(runs.load(), 2);
}

TEST(GeoBlockingQueue, CapacityBoundsPushes) {
  Geo_BlockingQueue<int> queue(2);
  EXPECT_TRUE(queue.push(1));
  EXPECT_TRUE(queue.push(2));
  EXPECT_FALSE(queue.push(3));
  int value = 0;
  const Geo_BlockingQueue<int>::Ticket ticket = queue.take(value, 0);
  ASSERT_NE(ticket, 0u);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(queue.push(3));
  EXPECT_EQ(queue.size(), 2u);
  EXPECT_FALSE(queue.putBack(ticket));
}

// What a consumer puts back is taken next, before what waited behind it,
// unless it was dropped while the consumer held it; one let go stays out.
TEST(GeoBlockingQueue, AnElementPutBackIsTakenFirstUnlessDroppedWhileHeld) {
  const struct {
    const char* name;
    void (*meanwhile)(Geo_BlockingQueue<int>& queue, Geo_BlockingQueue<int>::Ticket held);
    bool putBack;
    std::vector<int> then;  // what the queue gives afterwards
  } cases[] = {
      {"nothing", [](Geo_BlockingQueue<int>&, Geo_BlockingQueue<int>::Ticket) {}, true, {1, 2}},
      {"removed",
       [](Geo_BlockingQueue<int>& queue, Geo_BlockingQueue<int>::Ticket) {
         EXPECT_EQ(queue.removeIf([](int element) { return element == 1; }), 1u);
       },
       false,
       {2}},
      {"others removed",
       [](Geo_BlockingQueue<int>& queue, Geo_BlockingQueue<int>::Ticket) {
         EXPECT_EQ(queue.removeIf([](int element) { return element == 2; }), 1u);
       },
       true,
       {1}},
      {"cleared",
       [](Geo_BlockingQueue<int>& queue, Geo_BlockingQueue<int>::Ticket) { queue.clear(); },
       false,
       {}},
      {"let go",
       [](Geo_BlockingQueue<int>& queue, Geo_BlockingQueue<int>::Ticket held) {
         queue.release(held);
       },
       false,
       {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Geo_BlockingQueue<int> queue(0);
    EXPECT_TRUE(queue.push(1));
    EXPECT_TRUE(queue.push(2));
    int value = 0;
    const Geo_BlockingQueue<int>::Ticket ticket = queue.take(value, 0);
    ASSERT_NE(ticket, 0u);
    ASSERT_EQ(value, 1);
    c.meanwhile(queue, ticket);
    EXPECT_EQ(queue.putBack(ticket), c.putBack);
    std::vector<int> then;
    while (queue.pop(value, 0)) then.push_back(value);
    EXPECT_EQ(then, c.then);
  }
}

TEST(GeoBlockingQueue, CapacityZeroIsUnbounded) {
  Geo_BlockingQueue<unsigned char> queue(0);
  for (int i = 0; i < 100000; ++i) ASSERT_TRUE(queue.push(static_cast<unsigned char>(i)));
  EXPECT_EQ(queue.size(), 100000u);
}

// A bounded queue emptied takes pushes again, and nothing of the dropped
// elements comes back.
TEST(GeoBlockingQueue, ClearDropsEveryElementAndFreesTheRoom) {
  Geo_BlockingQueue<std::string> queue(2);
  EXPECT_TRUE(queue.push("a"));
  EXPECT_TRUE(queue.push("b"));
  queue.clear();
  EXPECT_EQ(queue.size(), 0u);
  std::string value;
  EXPECT_FALSE(queue.pop(value, 0));
  EXPECT_TRUE(queue.push("c"));
  EXPECT_TRUE(queue.push("d"));
  EXPECT_TRUE(queue.pop(value, 0));
  EXPECT_EQ(value, "c");
}

TEST(GeoBlockingQueue, PopTimesOutOrTakesAPushFromAnotherThread) {
  Geo_BlockingQueue<int> queue(0);
  int value = 0;
  auto start = Clock::now();
  EXPECT_FALSE(queue.pop(value, 10));
  EXPECT_GE(msSince(start), 9);
  std::thread producer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.push(42);
  });
  EXPECT_TRUE(queue.pop(value, 5000));
  EXPECT_EQ(value, 42);
  producer.join();
}

// Several producers and consumers: every item is taken exactly once.
TEST(GeoBlockingQueue, EveryItemTakenExactlyOnce) {
  constexpr int kProducers = 4, kConsumers = 4, kPerProducer = 5000;
  Geo_BlockingQueue<int> queue(64);
  std::vector<std::atomic<int>> taken(kProducers * kPerProducer);
  std::atomic<int> remaining{kProducers * kPerProducer};
  std::vector<std::thread> threads;
  for (int p = 0; p < kProducers; ++p) {
    threads.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        while (!queue.push(p * kPerProducer + i)) std::this_thread::yield();
      }
    });
  }
  for (int c = 0; c < kConsumers; ++c) {
    threads.emplace_back([&] {
      int item;
      while (remaining.load() > 0) {
        if (queue.pop(item, 10)) {
          ++taken[static_cast<std::size_t>(item)];
          --remaining;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i].load(), 1) << "item " << i;
  EXPECT_EQ(queue.size(), 0u);
}

// Pushes that come faster than the waiting consumers wake merge into one
// signal of the queue's event; every waiting consumer must still be woken
// for an element, not left waiting out its time beside a full queue.
TEST(GeoBlockingQueue, WaitingConsumersWakeForEveryPush) {
  constexpr int kConsumers = 8;
  constexpr std::uint32_t kPopTimeoutMs = 20000;
  Geo_BlockingQueue<int> queue(0);
  std::atomic<int> received{0};
  std::vector<std::thread> consumers;
  for (int c = 0; c < kConsumers; ++c) {
    consumers.emplace_back([&] {
      int item;
      if (queue.pop(item, kPopTimeoutMs)) {
        ++received;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = Clock::now();
  for (int i = 0; i < kConsumers; ++i) {
    queue.push(i);
  }
  for (auto& t : consumers) t.join();
  EXPECT_EQ(received.load(), kConsumers);
  // Far below the pop time-out: nobody waited it out.
  EXPECT_LT(msSince(start), static_cast<long long>(kPopTimeoutMs) / 4);
}
