// The averaging worker of a real workspace: GGA records published by a
// feeder thread into the live state, the run's messages received by a
// window with a handle on this thread, time kept by a clock of the test's
// own: every pause of the worker is a tenth of a second, and hands over to
// the feeder, which publishes what its script gives for the new time before
// the worker polls again. Runs end on their own rules, never on the test's
// timing.

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "geo_mercator.h"
#include "gga_fixes.h"
#include "win/window_messages.h"
#include "win/window_messages_qt.h"
#include "workspace/collect_messages.h"
#include "workspace_fixture.h"

namespace workspace_test {
namespace {

// Tenths of a second since the run started -> what to publish.
using FeedScript = std::function<void(int tenths)>;

class FeedClock final : public AverageClock {
 public:
  explicit FeedClock(FeedScript script)
      : m_script(std::move(script)), m_feeder([this] { Feed(); }) {}
  ~FeedClock() override {
    {
      std::lock_guard lock(m_lock);
      m_done = true;
    }
    m_changed.notify_all();
    m_feeder.join();
  }

  void Start() override {
    std::lock_guard lock(m_lock);
    m_tenths = 0;
    ++m_runs;
  }
  double Elapsed() override {
    std::lock_guard lock(m_lock);
    return m_tenths / 10.0;
  }
  void Pause() override {
    std::unique_lock lock(m_lock);
    ++m_tenths;
    m_pending = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_pending || m_done; });
  }

  int Tenths() {
    std::lock_guard lock(m_lock);
    return m_tenths;
  }
  int Runs() {
    std::lock_guard lock(m_lock);
    return m_runs;
  }

 private:
  void Feed() {
    std::unique_lock lock(m_lock);
    for (;;) {
      m_changed.wait(lock, [this] { return m_pending || m_done; });
      if (m_done) return;
      const int tenths = m_tenths;
      lock.unlock();
      m_script(tenths);
      lock.lock();
      m_pending = false;
      m_changed.notify_all();
    }
  }

  FeedScript m_script;
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_tenths = 0;
  int m_runs = 0;
  bool m_pending = false;  // a pause waits for the feeder
  bool m_done = false;
  std::thread m_feeder;  // last: starts once the members above exist
};

// One new fix per second of the run, k = 1, 2, ...; fix 0 is published
// before the run.
FeedScript OneFixPerSecond() {
  return [next = 1](int tenths) mutable {
    if (tenths % 10 == 0) Publish(Fix(next++));
  };
}

struct Mean {
  double lon = 0, lat = 0, h = 0;
};
Mean MeanOf(int first, int last) {
  Mean mean;
  for (int k = first; k <= last; ++k) {
    mean.lon += Fix(k).longitude;
    mean.lat += Fix(k).latitude;
    mean.h += Fix(k).altitude;
  }
  const int count = last - first + 1;
  return {mean.lon / count, mean.lat / count, mean.h / count};
}

// The window of the view, on this thread.
class CollectWindow : public QObject, public CWindowMessages {
 public:
  std::vector<int> progress;
  std::vector<CollectPosition> positions;

 protected:
  LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
    if (message == WM_COLLECT_PROGRESS) progress.push_back(CollectProgressOf(lParam));
    if (message == WM_COLLECT_POSITION) positions.push_back(CollectPositionOf(lParam));
    return 0;
  }
};

class AveragingTest : public WorkspaceTest {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "averaging";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    WorkspaceTest::SetUp();
  }

  // Coordinate type 0 with the Gauss-Krueger plane, or 1 for Mercator.
  void Begin(FeedScript script, int coordType = 0) {
    ASSERT_TRUE(Create(L"P1", {Item(L"A")}, {}, coordType));
    clock = std::make_shared<FeedClock>(std::move(script));
    manager->SetAverageClock(clock);
    Publish(Fix(0));
  }

  // Waits until `done` holds, delivering the posted messages meanwhile or
  // not; false when it does not within a minute, which only a hung worker
  // takes.
  static bool WaitUntil(const std::function<bool()>& done, bool deliver) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
      if (deliver) QCoreApplication::sendPostedEvents();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Everything posted so far: each delivery hands over one message and
  // queues the wake for the next.
  void DeliverAll() {
    size_t before;
    do {
      before = window.progress.size() + window.positions.size();
      QCoreApplication::sendPostedEvents();
    } while (window.progress.size() + window.positions.size() != before);
  }
  static bool DeliverUntil(const std::function<bool()>& done) { return WaitUntil(done, true); }
  bool DeliverPositions(size_t count) {
    return DeliverUntil([&] { return window.positions.size() >= count; });
  }

  void ExpectPosition(const CollectPosition& p, double x, double y, double z, int valid) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
    EXPECT_EQ(p.valid, valid);
  }

  CollectWindow window;
  std::shared_ptr<FeedClock> clock;
};

TEST_F(AveragingTest, AveragesTheNewFixesAfterTheFirst) {
  Begin(OneFixPerSecond());
  manager->StartAveraging(window.GetSafeHwnd(), 5, true);
  ASSERT_TRUE(DeliverPositions(1));
  EXPECT_EQ(window.progress, (std::vector<int>{2, 3, 4, 5, 6}));
  const Mean mean = MeanOf(1, 5);
  ExpectPosition(window.positions[0], mean.lon, mean.lat, mean.h, 1);
  EXPECT_EQ(clock->Tenths(), 50);
}

TEST_F(AveragingTest, CountZeroReportsTheSecondSampleAlone) {
  Begin(OneFixPerSecond());
  manager->StartAveraging(window.GetSafeHwnd(), 0, true);
  ASSERT_TRUE(DeliverPositions(1));
  EXPECT_EQ(window.progress, std::vector<int>{2});
  ExpectPosition(window.positions[0], Fix(1).longitude, Fix(1).latitude, Fix(1).altitude, 1);
}

TEST_F(AveragingTest, ARepeatedFixTimeEndsOnceMoreThanCountPlusFiveSecondsHavePassed) {
  // One new fix, then the receiver repeats its time.
  Begin([](int tenths) {
    if (tenths == 10) Publish(Fix(1));
  });
  manager->StartAveraging(window.GetSafeHwnd(), 5, true);
  ASSERT_TRUE(DeliverPositions(1));
  EXPECT_EQ(window.progress, std::vector<int>{2});
  ExpectPosition(window.positions[0], Fix(1).longitude, Fix(1).latitude, Fix(1).altitude, 0);
  // 11 s is the first whole second beyond 5 + 5.
  EXPECT_EQ(clock->Tenths(), 110);
}

TEST_F(AveragingTest, NoFixEndsTheRunAtOnce) {
  Begin([next = 1](int tenths) mutable {
    if (tenths % 10 == 0) Publish(Fix(next++));
    if (tenths == 25) Publish(Fix(next, 0));
  });
  manager->StartAveraging(window.GetSafeHwnd(), 5, true);
  ASSERT_TRUE(DeliverPositions(1));
  EXPECT_EQ(window.progress, (std::vector<int>{2, 3}));
  const Mean mean = MeanOf(1, 2);
  ExpectPosition(window.positions[0], mean.lon, mean.lat, mean.h, 0);
  EXPECT_EQ(clock->Tenths(), 25);
}

// The mean is this run's alone: the run before held six samples, this one
// none, and it reports zeros.
TEST_F(AveragingTest, NoFixAtTheFirstPollAfterAFullRunLetsNoEarlierSampleIn) {
  Begin(OneFixPerSecond());
  manager->StartAveraging(window.GetSafeHwnd(), 5, true);
  ASSERT_TRUE(DeliverPositions(1));
  Publish(Fix(9, 0));
  manager->StartAveraging(window.GetSafeHwnd(), 5, true);
  ASSERT_TRUE(DeliverPositions(2));
  EXPECT_EQ(window.progress, (std::vector<int>{2, 3, 4, 5, 6}));
  ExpectPosition(window.positions[1], 0, 0, 0, 0);
}

TEST_F(AveragingTest, ProjectsByTheCoordinateTypeBeforeTheGeodeticFlag) {
  struct Case {
    const char* what;
    int coordType;
    bool geodetic;
  };
  const Case cases[] = {
      {"Mercator wins over the flag", 1, true},
      {"Mercator", 1, false},
      {"geodetic", 0, true},
      {"plane", 0, false},
  };
  const Mean mean = MeanOf(1, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock.reset();
    Reopen();
    window.positions.clear();
    Begin(OneFixPerSecond(), c.coordType);
    manager->StartAveraging(window.GetSafeHwnd(), 2, c.geodetic);
    ASSERT_TRUE(DeliverPositions(1));
    double x = mean.lon, y = mean.lat, z = mean.h;
    if (c.coordType == 1) {
      LonLatToMercator(mean.lon, mean.lat, x, y);
    } else if (!c.geodetic) {
      ASSERT_TRUE(manager->GeoToPlane(mean.lon, mean.lat, mean.h, x, y, z));
      EXPECT_GT(x, 400000);
    }
    ExpectPosition(window.positions[0], x, y, z, 1);
  }
}

TEST_F(AveragingTest, DoesNothingWithoutAnOpenProject) {
  Begin(OneFixPerSecond());
  manager->CloseProject();
  manager->StartAveraging(window.GetSafeHwnd(), 0, true);
  ASSERT_TRUE(manager->IsProjectClosed());
  manager.reset();
  DeliverAll();
  EXPECT_EQ(clock->Runs(), 0);
  EXPECT_TRUE(window.positions.empty());
}

TEST_F(AveragingTest, AStartDuringARunStartsTheNextRightAfterIt) {
  std::promise<void> restarted;
  std::shared_future<void> gate = restarted.get_future().share();
  Begin([next = 1, gate](int tenths) mutable {
    if (tenths % 10 != 0) return;
    if (next == 3) gate.wait();  // the run waits at 2 s until the second start
    Publish(Fix(next++));
  });
  manager->StartAveraging(window.GetSafeHwnd(), 5, true);
  ASSERT_TRUE(DeliverUntil([&] { return window.progress.size() == 2; }));
  manager->StartAveraging(window.GetSafeHwnd(), 1, true);
  restarted.set_value();
  ASSERT_TRUE(DeliverPositions(2));
  EXPECT_EQ(window.progress, (std::vector<int>{2, 3, 4, 5, 6, 2}));
  const Mean first = MeanOf(1, 5);
  ExpectPosition(window.positions[0], first.lon, first.lat, first.h, 1);
  ExpectPosition(window.positions[1], Fix(6).longitude, Fix(6).latitude, Fix(6).altitude, 1);
  EXPECT_EQ(clock->Runs(), 2);
}

TEST_F(AveragingTest, DestroyingTheWorkspaceDuringARunEndsItWithoutAMessage) {
  // One new fix, then none: the run waits far longer than the test.
  Begin([](int tenths) {
    if (tenths == 10) Publish(Fix(1));
  });
  manager->StartAveraging(window.GetSafeHwnd(), 1000000, true);
  ASSERT_TRUE(DeliverUntil([&] { return window.progress.size() == 1; }));
  manager.reset();
  const int tenths = clock->Tenths();
  DeliverAll();
  EXPECT_EQ(window.progress, std::vector<int>{2});
  EXPECT_TRUE(window.positions.empty());
  EXPECT_EQ(clock->Tenths(), tenths);  // the worker is gone: nothing pauses any more
}

TEST_F(AveragingTest, AMessageHandledAfterTheWorkspaceIsGoneCarriesItsValues) {
  Begin(OneFixPerSecond());
  manager->StartAveraging(window.GetSafeHwnd(), 2, true);
  ASSERT_TRUE(WaitUntil([&] { return clock->Runs() == 1; }, false));
  // The second run starts only after the first has posted its position.
  manager->StartAveraging(window.GetSafeHwnd(), 1000000, true);
  ASSERT_TRUE(WaitUntil([&] { return clock->Runs() == 2; }, false));
  manager.reset();
  DeliverAll();
  ASSERT_EQ(window.positions.size(), 1u);
  const Mean mean = MeanOf(1, 2);
  ExpectPosition(window.positions[0], mean.lon, mean.lat, mean.h, 1);
}

}  // namespace
}  // namespace workspace_test
