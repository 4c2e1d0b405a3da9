// The collection state: sketches by layer and the banner's status line.

#include <gtest/gtest.h>

#include "settings/collect_status.h"

namespace {

TEST(CollectStatus, SketchesKeepTheirVerticesByLayer) {
  CCollectStatus collect;
  // 线 receives both vertices while 面 stays empty, so the checks below can tell a sketch that
  // exists without vertices from 无, which was never added.
  collect.AddSketch(L"线");
  collect.AddSketch(L"面");
  collect.AddVertex(L"线", {1, 2, 0});
  collect.AddVertex(L"线", {3, 4, 0});
  collect.AddVertex(L"无", {5, 6, 0});  // no sketch: nothing
  collect.AddSketch(L"线");             // an existing sketch is kept
  EXPECT_EQ(collect.GetVertexCount(L"线"), 2);
  EXPECT_EQ(collect.GetVertexCount(L"无"), 0);
  EXPECT_TRUE(collect.IsSketchEmpty(L"面"));

  // The two lists run in parallel, one count for each name. 面 exists but has no vertices, so it is
  // not listed as pending.
  std::vector<Geo_string> names;
  std::vector<int> counts;
  collect.ListPendingSketches(names, counts);
  EXPECT_EQ(names, std::vector<Geo_string>{L"线"});
  EXPECT_EQ(counts, std::vector<int>{2});

  // Removal takes the newest vertex: {3, 4, 0} goes and {1, 2, 0} stays, hence x is 1 below.
  collect.RemoveLastVertex(L"线");
  ASSERT_EQ(collect.GetVertexCount(L"线"), 1);
  EXPECT_EQ(collect.GetSketch(L"线")[0].x, 1);
  collect.RemoveLastVertex(L"线");
  collect.RemoveLastVertex(L"线");  // empty: nothing
  collect.RemoveLastVertex(L"无");  // missing: nothing
  EXPECT_TRUE(collect.AllSketchesEmpty());
  // Taking the last vertex away leaves the sketch itself in place, ready for new ones.
  EXPECT_TRUE(collect.HasSketch(L"线"));

  collect.AddVertex(L"面", {1, 1, 0});
  collect.ClearSketch(L"面");
  EXPECT_TRUE(collect.IsSketchEmpty(L"面"));
  EXPECT_TRUE(collect.HasSketch(L"面"));
}

TEST(CollectStatus, ClearDropsEverythingAndReturnsToGnssMode) {
  CCollectStatus collect;
  collect.AddSketch(L"线");
  collect.AddVertex(L"线", {1, 2, 0});
  collect.SetMode(CCollectStatus::kCollectManual);
  collect.SetCollecting(true);
  collect.SetInserting(true);
  collect.SetBusy(true);
  collect.SetSampleCount(4);
  // This call moves the animation on by one form. Without it the check after Clear could not tell
  // a reset step from one that was never advanced.
  collect.FormatStatusLine(FeatureKindLine, L"线");
  collect.Clear();
  EXPECT_EQ(collect.GetMode(), CCollectStatus::kCollectGnss);
  EXPECT_FALSE(collect.IsBusy());
  EXPECT_FALSE(collect.IsMakingFeature());
  EXPECT_EQ(collect.GetSampleCount(), 0);
  EXPECT_FALSE(collect.HasSketch(L"线"));
  // The animation starts again from its first form.
  collect.AddSketch(L"线");
  EXPECT_EQ(collect.FormatStatusLine(FeatureKindLine, L"线"),
            Geo_string(L" 采集点数: 0 状态: 线采集中    "));
}

// Two vertices and a sample count of 3 make the source of the number visible. Point kinds and
// insertion show the 3, while a line or polygon being collected shows the 2.
TEST(CollectStatus, TheStatusLineShowsTheCountAndTheStatesNextForm) {
  const struct {
    FeatureKind kind;
    bool inserting;
    const wchar_t* forms[4];
  } cases[] = {
      {FeatureKindNone, false, {L"", L"", L"", L""}},
      {FeatureKind(5), true, {L"", L"", L"", L""}},  // a number no kind has
      {FeatureKindPoint,
       false,
       {L" 均值点数: 3 状态: 点采集中    ", L" 均值点数: 3 状态: 点采集中.   ",
        L" 均值点数: 3 状态: 点采集中..  ", L" 均值点数: 3 状态: 点采集中... "}},
      {FeatureKindMultiPoint, false, {L" 均值点数: 3 状态: 点采集中    ", L"", L"", L""}},
      {FeatureKindLine,
       true,
       {L" 均值点数: 3 状态: 线插点中    ", L" 均值点数: 3 状态: 线插点中.   ", L"", L""}},
      {FeatureKindLine,
       false,
       {L" 采集点数: 2 状态: 线采集中    ", L" 采集点数: 2 状态: 线采集中.   ",
        L" 采集点数: 2 状态: 线采集中..  ", L" 采集点数: 2 状态: 线采集中... "}},
      {FeatureKindPolygon,
       true,
       {L" 均值点数: 3 状态: 面插点中    ", L"", L"", L" 均值点数: 3 状态: 面插点中... "}},
      {FeatureKindPolygon,
       false,
       {L" 采集点数: 2 状态: 面采集中    ", L"", L" 采集点数: 2 状态: 面采集中..  ", L""}},
  };
  for (const auto& c : cases) {
    // Kind and flag share one number: FeatureKind(5) while inserting traces as 51.
    SCOPED_TRACE(c.kind * 10 + c.inserting);
    CCollectStatus collect;
    collect.AddSketch(L"L");
    collect.AddVertex(L"L", {});
    collect.AddVertex(L"L", {});
    collect.SetSampleCount(3);
    collect.SetInserting(c.inserting);
    for (int i = 0; i < 5; ++i) {
      const Geo_string line = collect.FormatStatusLine(c.kind, L"L");
      // An empty expectation after the first form: only the forms given
      // are checked; the fifth call wraps to the first.
      const wchar_t* expected = c.forms[i % 4];
      // Where FeatureKindOf gives FeatureKindNone, the empty string is itself the expected line
      // and is compared in all five calls. For the other kinds it only marks a form left
      // unchecked.
      if (FeatureKindOf(c.kind) == FeatureKindNone || *expected) {
        EXPECT_EQ(line, Geo_string(expected)) << i;
      }
    }
  }
}

}  // namespace
