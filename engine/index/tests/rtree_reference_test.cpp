// The tree against a brute-force scan and Boost.Geometry's rtree, on real
// storage files: 50,000 boxes for every variant and the capacities 4, 25
// and 100 (each its own test, so they run in parallel) but the R* tree of
// capacity 4, and 100,000 mixed operations at the layers' settings.

#include "rtree_test_util.h"

#include <gtest/gtest.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <ostream>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using BValue = std::pair<BBox, uint32_t>;
using BTree = bgi::rtree<BValue, bgi::rstar<16>>;

BBox toBoost(const Box& b) {
  return BBox(BPoint(b.low[0], b.low[1]), BPoint(b.high[0], b.high[1]));
}

std::vector<uint32_t> boostQuery(const BTree& tree, const Box& window, bool containment) {
  std::vector<BValue> found;
  if (containment)
    tree.query(bgi::covered_by(toBoost(window)), std::back_inserter(found));
  else
    tree.query(bgi::intersects(toBoost(window)), std::back_inserter(found));
  std::vector<uint32_t> ids;
  for (const BValue& v : found) ids.push_back(v.second);
  std::sort(ids.begin(), ids.end());
  return ids;
}

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const char* names[] = {"Linear", "Quadratic", "RStar"};
  std::string name = std::string(names[info.param.variant]) + std::to_string(info.param.capacity);
  if (info.param.fillFactor != 0.5)
    name += "Fill" + std::to_string(int(info.param.fillFactor * 100 + 0.5));
  return name;
}

struct Variant {
  RTREE_TYPE variant;
  uint32_t capacity;
  double fillFactor;
  uint32_t size;  // boxes (or operations) of the run
};

// Named in test output by its fields (the default prints raw bytes,
// padding included, which differ from build to build).
void PrintTo(const Variant& v, std::ostream* os) {
  *os << "variant " << v.variant << ", capacity " << v.capacity << ", fill " << v.fillFactor
      << ", size " << v.size;
}

class TreeAgainstReferences : public ::testing::TestWithParam<Variant> {};

// Compares windows of several sizes, and one that covers everything.
void compareWindows(ITC_SpatialIndex& tree, const std::vector<Box>& boxes, const BTree& boost,
                    std::mt19937& random, const char* phase) {
  SCOPED_TRACE(phase);
  std::vector<Box> windows = randomBoxes(20, 1000.0, 5.0, 0, random);
  std::vector<Box> large = randomBoxes(10, 900.0, 120.0, 0, random);
  windows.insert(windows.end(), large.begin(), large.end());
  windows.push_back(Box{{-1, -1}, {2000, 2000}, 0});
  for (const Box& w : windows) {
    for (bool containment : {false, true}) {
      QueryResult got = query(tree, w.region(), containment);
      std::vector<uint32_t> expected = bruteForce(boxes, w.region(), containment);
      ASSERT_EQ(got.ids, expected) << "containment " << containment;
      ASSERT_EQ(got.ids, boostQuery(boost, w, containment));
    }
  }
}

TEST_P(TreeAgainstReferences, QueriesMatchThroughInsertDeleteAndReopen) {
  const Variant v = GetParam();
  std::mt19937 random(1234 + v.capacity + v.variant);
  std::vector<Box> boxes = randomBoxes(v.size, 1000.0, 10.0, 1, random);
  TreeFiles files(v.variant, v.capacity, v.fillFactor);
  BTree boost;
  for (const Box& b : boxes) {
    files.insert(b);
    boost.insert({toBoost(b), b.id});
  }
  ASSERT_TRUE(files.tree->checkConsistency());
  EXPECT_EQ(files.stats().getDataCount(), boxes.size());
  compareWindows(*files.tree, boxes, boost, random, "after inserting");

  // Delete every third box.
  std::vector<Box> kept;
  for (const Box& b : boxes) {
    if (b.id % 3 == 0) {
      ASSERT_TRUE(files.remove(b)) << b.id;
      boost.remove(BValue{toBoost(b), b.id});
    } else {
      kept.push_back(b);
    }
  }
  ASSERT_TRUE(files.tree->checkConsistency());
  EXPECT_EQ(files.stats().getDataCount(), kept.size());
  compareWindows(*files.tree, kept, boost, random, "after deleting");

  files.reopen();
  ASSERT_TRUE(files.tree->checkConsistency());
  EXPECT_EQ(files.stats().getDataCount(), kept.size());
  compareWindows(*files.tree, kept, boost, random, "after reopening");
}

INSTANTIATE_TEST_SUITE_P(
    AllVariants, TreeAgainstReferences,
    ::testing::Values(Variant{LINEAR, 4, 0.5, 50000}, Variant{LINEAR, 25, 0.5, 50000},
                      Variant{LINEAR, 100, 0.5, 50000}, Variant{QUADRATIC, 4, 0.5, 50000},
                      Variant{QUADRATIC, 25, 0.5, 50000}, Variant{QUADRATIC, 100, 0.5, 50000},
                      // A tree of many levels, whose every insertion may
                      // reinsert at each of them: half as many boxes keep
                      // it within three minutes on two busy cores.
                      Variant{RSTAR, 4, 0.5, 25000}, Variant{RSTAR, 25, 0.5, 50000},
                      Variant{RSTAR, 100, 0.5, 50000},
                      // A high minimum fill: most deletions condense and
                      // reinsert a whole leaf.
                      Variant{RSTAR, 100, 0.7, 10000}),
    caseName<Variant>);

using MixedCase = Variant;

class MixedInsertsAndDeletes : public ::testing::TestWithParam<MixedCase> {};

TEST_P(MixedInsertsAndDeletes, StayEqualToBruteForce) {
  const MixedCase c = GetParam();
  std::mt19937 random(99 + c.capacity);
  TreeFiles files(c.variant, c.capacity, c.fillFactor);
  std::vector<Box> live;
  uint32_t nextId = 1;
  std::uniform_int_distribution<int> coin(0, 99);
  for (uint32_t op = 1; op <= c.size; ++op) {
    bool insert = live.size() < 50 || coin(random) < 55;
    if (insert) {
      Box b = randomBoxes(1, 1000.0, 10.0, nextId++, random)[0];
      files.insert(b);
      live.push_back(b);
    } else {
      size_t i = std::uniform_int_distribution<size_t>(0, live.size() - 1)(random);
      ASSERT_TRUE(files.remove(live[i])) << "op " << op;
      live[i] = live.back();
      live.pop_back();
    }
    if (op % 5000 == 0) {
      ASSERT_TRUE(files.tree->checkConsistency()) << "op " << op;
      for (const Box& w : randomBoxes(10, 1000.0, 60.0, 0, random))
        ASSERT_EQ(query(*files.tree, w.region(), false).ids, bruteForce(live, w.region(), false));
    }
  }
  EXPECT_EQ(files.stats().getDataCount(), live.size());
}

INSTANTIATE_TEST_SUITE_P(Variants, MixedInsertsAndDeletes,
                         ::testing::Values(MixedCase{RSTAR, 25, 0.5, 100000},
                                           MixedCase{RSTAR, 4, 0.5, 20000},
                                           MixedCase{QUADRATIC, 4, 0.5, 20000},
                                           MixedCase{LINEAR, 25, 0.5, 20000}),
                         caseName<MixedCase>);

}  // namespace
