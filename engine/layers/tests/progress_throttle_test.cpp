// The progress throttle of the drawing passes: a reset takes the tick
// count, a push goes out only when 600 ms have passed since the last one,
// and the queue is asked only when the tick count has moved since the
// last poll. The ticks are set so that what each call does follows from
// them, not from how fast the test runs.

#include <gtest/gtest.h>

#include <gdi/system_time.h>

#include <vector>

#include "core/gis_persistent.h"
#include "layers/progress_throttle.h"

using namespace korvath_map;

namespace {

// The caller's cancel object: answers what it is told and records the
// calls that reach it.
class RecordingCancel final : public Gis_Persistent<RecordingCancel, ITF_TrackCancel> {
 public:
  static constexpr const wchar_t* kClassName = L"RecordingCancel";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"ITF_TrackCancel"};

  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  uint32_t Load(ITF_StreamX*, Gis_PersistContext*) override { return 0; }
  int Cancelled(uint8_t remove) override {
    removes.push_back(remove);
    return answer;
  }
  void Progress(int32_t cacheId, uint8_t push) override { progress.push_back({cacheId, push}); }

  int answer = 0;
  std::vector<uint8_t> removes;
  std::vector<std::pair<int32_t, uint8_t>> progress;
};

TEST(ProgressThrottle, ResetTakesTheTickCount) {
  ProgressTicks ticks{1, 2};
  const DWORD before = GetTickCount();
  EXPECT_EQ(ProgressThrottle(ticks, nullptr, 7, false), 0);
  const DWORD after = GetTickCount();
  EXPECT_LE(DWORD(ticks.lastPush - before), DWORD(after - before));
  EXPECT_EQ(ticks.lastPoll, ticks.lastPush);
}

TEST(ProgressThrottle, PushesAfterSixHundredMillisecondsAndPollsOncePerTick) {
  const struct {
    const char* name;
    DWORD pushAge, pollAge;  // ms before now of the last push and poll
    bool noPush;
    int answer;
    std::vector<std::pair<int32_t, uint8_t>> progress;
    size_t polls;
    int result;
  } cases[] = {
      {"both due, shown", 10000, 5, false, 1, {{7, 1}}, 1, 1},
      {"both due, not shown", 10000, 5, true, 0, {{7, 0}}, 1, 0},
      {"push not due", 0, 5, false, 1, {}, 1, 1},
  };
  for (const auto& c : cases) {
    Gis_ObjPtr<RecordingCancel> cancel(new RecordingCancel());
    cancel->answer = c.answer;
    const DWORD now = GetTickCount();
    ProgressTicks ticks{now - c.pushAge, now - c.pollAge};
    EXPECT_EQ(ProgressThrottle(ticks, cancel.get(), 7, c.noPush), c.result) << c.name;
    EXPECT_EQ(cancel->progress, c.progress) << c.name;
    EXPECT_EQ(cancel->removes, std::vector<uint8_t>(c.polls, 0)) << c.name;
    EXPECT_NE(ticks.lastPoll, now - c.pollAge) << c.name;
  }
}

// Within one tick the queue is not asked again. A call that reads the
// same tick as the poll before it must not poll; tries are repeated until
// the tick count stands still between two lines, which it nearly always does.
TEST(ProgressThrottle, DoesNotPollTwiceInOneTick) {
  Gis_ObjPtr<RecordingCancel> cancel(new RecordingCancel());
  cancel->answer = 1;
  bool quiet = false;
  for (int attempt = 0; attempt < 100 && !quiet; ++attempt) {
    const DWORD now = GetTickCount();
    ProgressTicks ticks{now, now};
    const size_t polls = cancel->removes.size();
    const int result = ProgressThrottle(ticks, cancel.get(), 7, false);
    quiet = cancel->removes.size() == polls && result == 0;
  }
  EXPECT_TRUE(quiet);
}

}  // namespace
