// The quadtrees: placement of items, search order, removal, and the saved
// bodies.

#include <gtest/gtest.h>

#include "core_test_util.h"
#include "index/gis_multi_quad_tree.h"
#include "index/gis_single_quad_tree.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Runs a search and drains its cursor. The ids stay unsorted, in the order the cursor gives them,
// because the tests check that order as well as the content; a null query asks for every item.
std::vector<uint32_t> Hits(Gis_SpatialIndex* index, const Gis_EnvelopeRect* query) {
  Gis_ObjPtr<Gis_SpatialIndex::Gis_SISearchResult> result;
  EXPECT_EQ(index->Search(&result, query), 1);
  std::vector<uint32_t> ids;
  for (uint32_t id; result->Next(&id);) ids.push_back(id);
  return ids;
}

// A tree centred on (0, 0). With the default size 2 it spans -1 to 1 on both axes, which the
// rectangles in the tests rely on.
Gis_ObjPtr<Gis_SingleQuadTree> Tree(int32_t depth, double size = 2) {
  Gis_ObjPtr<Gis_SingleQuadTree> tree(
      new Gis_SingleQuadTree(Gis_QuadCellParams{0, 0, size, depth, 0}));
  return tree;
}

uint32_t SavedSize(ITF_Persist* object) {
  auto s = NewStream();
  return object->Save(s.get(), nullptr);
}

// Saves and loads through the common base Gis_CellQuadTree, then casts down unchecked, so
// className must name the class T.
template <class T>
Gis_ObjPtr<T> ReloadedTree(ITF_Persist* object, const wchar_t* className) {
  Gis_ObjPtr<Gis_CellQuadTree> tree = test::Reloaded<Gis_CellQuadTree>(object, className);
  return Gis_ObjPtr<T>(static_cast<T*>(tree.get()));
}

}  // namespace

TEST(SingleQuadTree, InitBuildsEveryNode) {
  Gis_SingleQuadTree tree;
  EXPECT_EQ(tree.Init({0, 0, 1, 0, 0}), 0);
  // A depth of 0 is refused, but a size of 0 is accepted and raised to 0.0001, as parameter 2
  // shows below.
  EXPECT_EQ(tree.Init({0, 0, 0, 3, 0}), 1);
  double size = 0, depth = 0;
  tree.GetParameter(2, &size);
  tree.GetParameter(3, &depth);
  EXPECT_EQ(size, 0.0001);
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(tree.GetParameter(4, &size), 0);
  // 1 + 4 + 16 nodes of 40 bytes after the 68-byte head.
  EXPECT_EQ(SavedSize(&tree), 68u + 21 * 40);
}

TEST(SingleQuadTree, ItemsGoToTheDeepestNodeThatHoldsThem) {
  auto tree = Tree(2);
  // Rectangles are given as left, top, right, bottom with y growing upwards. Quadrants run
  // clockwise from the upper left: 0 is upper left, 1 upper right, 2 lower right, 3 lower left.
  const Gis_EnvelopeRect q0{-0.9, 0.9, -0.8, 0.8};
  const Gis_EnvelopeRect q2{0.8, -0.8, 0.9, -0.9};
  // crossing straddles x = 0, so no quadrant holds it whole. onAxis is the point (0, 0.6) on the
  // edge shared by quadrants 0 and 1, and goes to 0. partly sticks out of the extent and stays at
  // the root, while outside does not meet the extent and is refused.
  const Gis_EnvelopeRect inQ0{-0.5, 0.5, -0.2, 0.2}, crossing{-0.1, 0.5, 0.1, 0.2},
      onAxis{0, 0.6, 0, 0.6}, partly{0.5, 1.5, 1.5, 0.5}, outside{3, 4, 4, 3};
  uint32_t a = 1, b = 2, c = 3, d = 4, e = 5;
  EXPECT_EQ(tree->Insert(&a, &inQ0), 1);
  EXPECT_EQ(tree->Insert(&b, &crossing), 1);
  EXPECT_EQ(tree->Insert(&c, &onAxis), 1);
  EXPECT_EQ(tree->Insert(&d, &partly), 1);
  EXPECT_EQ(tree->Insert(&e, &outside), 0);
  EXPECT_EQ(tree->GetCount(), 4u);
  // Quadrant 0 holds a and c; the root holds b and d and is always hit.
  EXPECT_EQ(Hits(tree.get(), &q0), (std::vector<uint32_t>{1, 3, 2, 4}));
  // Quadrant 2 is empty, so only the root's items are left; where both have items, as above, the
  // quadrant's come before the root's.
  EXPECT_EQ(Hits(tree.get(), &q2), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(Hits(tree.get(), nullptr), (std::vector<uint32_t>{1, 3, 2, 4}));
  // The root's items are hits of any query, even one off the extent.
  EXPECT_EQ(Hits(tree.get(), &outside), (std::vector<uint32_t>{2, 4}));
}

TEST(SingleQuadTree, DepthOneKeepsEverythingAtTheRoot) {
  // The root is the only node at depth 1, so its item is a hit even for a query that does not
  // touch it.
  auto tree = Tree(1);
  const Gis_EnvelopeRect small{0.1, 0.2, 0.2, 0.1}, elsewhere{-0.9, -0.8, -0.8, -0.9};
  uint32_t a = 7;
  tree->Insert(&a, &small);
  EXPECT_EQ(Hits(tree.get(), &elsewhere), (std::vector<uint32_t>{7}));
}

TEST(SingleQuadTree, DuplicatesAndRemoval) {
  auto tree = Tree(3);
  const Gis_EnvelopeRect box{0.1, 0.2, 0.2, 0.1};
  uint32_t a = 9, missing = 10;
  tree->Insert(&a, &box);
  // The same id may be stored twice; each Remove then takes out one entry, with or without a
  // rectangle.
  tree->Insert(&a, &box);
  EXPECT_EQ(Hits(tree.get(), nullptr), (std::vector<uint32_t>{9, 9}));
  EXPECT_EQ(tree->Remove(&missing, nullptr), 0);
  EXPECT_EQ(tree->Remove(&a, &box), 1);
  EXPECT_EQ(tree->GetCount(), 1u);
  EXPECT_EQ(tree->Remove(&a, nullptr), 1);
  EXPECT_EQ(tree->GetCount(), 0u);
  EXPECT_EQ(tree->Remove(&a, nullptr), 0);
}

TEST(SingleQuadTree, CursorStates) {
  auto tree = Tree(2);
  Gis_ObjPtr<Gis_SpatialIndex::Gis_SISearchResult> empty;
  tree->Search(&empty, nullptr);
  EXPECT_EQ(empty->GetCount(), 0u);
  // An empty result stands at its beginning and its end at once.
  EXPECT_EQ(empty->IsBOF(), 1);
  EXPECT_EQ(empty->IsEOF(), 1);
  const Gis_EnvelopeRect box{0.1, 0.2, 0.2, 0.1};
  uint32_t a = 1, b = 2, id = 0;
  tree->Insert(&a, &box);
  tree->Insert(&b, &box);
  Gis_ObjPtr<Gis_SpatialIndex::Gis_SISearchResult> result;
  tree->Search(&result, nullptr);
  EXPECT_EQ(result->IsBOF(), 1);
  EXPECT_EQ(result->IsEOF(), 0);
  EXPECT_EQ(result->Next(&id), 1);
  EXPECT_EQ(result->Next(&id), 1);
  // The end is reported as soon as the last id is handed out, before a call to Next fails.
  EXPECT_EQ(result->IsEOF(), 1);
  EXPECT_EQ(result->Next(&id), 0);
  // Independent of later changes.
  tree->Remove(&a, nullptr);
  EXPECT_EQ(result->GetCount(), 2u);
}

TEST(SingleQuadTree, SavesTwoHundredSeventyTwoBytesAndLoadsBack) {
  auto tree = Tree(2);
  const Gis_EnvelopeRect inQ3{-0.9, -0.1, -0.1, -0.9};
  uint32_t a = 42;
  tree->Insert(&a, &inQ3);
  // Head 68, five nodes of 40 and one item of 4 bytes: 68 + 200 + 4 = 272.
  EXPECT_EQ(SavedSize(tree.get()), 272u);
  auto back = ReloadedTree<Gis_SingleQuadTree>(tree.get(), L"Gis_SingleQuadTree");
  ASSERT_TRUE(back);
  EXPECT_EQ(Hits(back.get(), &inQ3), (std::vector<uint32_t>{42}));
  const Gis_EnvelopeRect q1{0.5, 0.9, 0.9, 0.5};
  // No hit here means the item came back in quadrant 3; at the root it would be found by any
  // query.
  EXPECT_TRUE(Hits(back.get(), &q1).empty());
  EXPECT_EQ(back->Insert(&a, &inQ3), 1);
  EXPECT_EQ(back->GetCount(), 2u);
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(back->Clone(&copy), 0);
}

TEST(SingleQuadTree, FactoryTreeHasNoNodes) {
  // Made by class name, without Init, the tree has not even a root: it takes no item and saves
  // only its 68-byte head.
  auto made = Make<Gis_CellQuadTree>(L"Gis_SingleQuadTree", L"Gis_CellQuadTree");
  ASSERT_TRUE(made);
  const Gis_EnvelopeRect box{0, 1, 1, 0};
  uint32_t a = 1;
  EXPECT_EQ(made->Insert(&a, &box), 0);
  EXPECT_EQ(made->GetCount(), 0u);
  EXPECT_TRUE(Hits(made.get(), nullptr).empty());
  EXPECT_EQ(SavedSize(made.get()), 68u);
}

TEST(SingleQuadTree, DamagedBodiesStopAtTheirEnd) {
  // A root that claims children the stream does not hold, and an item
  // count far beyond the stream.
  auto tree = Tree(2);
  auto s = NewStream();
  tree->Save(s.get(), nullptr);
  // The root's 40 bytes follow the 68-byte head and end at 108. So 70 cuts into the root, 108
  // falls right after it, and 150 lies two bytes past the first child, which ends at 148. Load
  // must report just the bytes that were there.
  for (uint32_t cut : {70u, 108u, 150u}) {
    auto part = StreamOf(Hex(s.get()).substr(0, 2 * cut));
    Gis_SingleQuadTree loaded;
    EXPECT_EQ(loaded.Load(part.get(), nullptr), cut);
  }
  std::string hex = Hex(s.get());
  // Two hex digits stand for one byte, so byte 100 starts at digit 200. The new count, low byte
  // first, is 0x7fffffff, far more items than the body can hold.
  hex.replace(2 * 100, 8, "ffffff7f");  // the root's item count
  auto bad = StreamOf(hex);
  Gis_SingleQuadTree loaded;
  loaded.Load(bad.get(), nullptr);
  EXPECT_EQ(loaded.GetCount(), 0u);
}

namespace {

// Sets the grid up by loading a body with a head and no cells, so Load must account for all 56
// bytes.
Gis_ObjPtr<Gis_MultiQuadTree> Grid() {
  // Origin (0, 0), cells of 10, cell (0, 0)'s tree centred on (5, 5), depth 2.
  auto s = StreamOf(
      "0000000000000000 0000000000000000 00000000 00000000"
      "0000000000001440 0000000000001440 0000000000002440 02000000 00000000");
  Gis_ObjPtr<Gis_MultiQuadTree> tree(new Gis_MultiQuadTree());
  EXPECT_EQ(tree->Load(s.get(), nullptr), 56u);
  return tree;
}

}  // namespace

TEST(MultiQuadTree, CellKeys) {
  auto grid = Grid();
  // The key holds the row in its high 16 bits and the column in its low 16, both rounded down. (5,
  // 25) is column 0, row 2: 0x20000. (-3, -3) is column -1, row -1: all bits set, or -1. Column
  // 65536, from x = 655360, no longer fits 16 bits and wraps to key 0.
  struct Case {
    double x, y;
    int32_t key;
  } cases[] = {{2, 3, 0},        {12, 5, 1},       {-3, -3, -1},
               {-10, 2, 0xffff}, {5, 25, 0x20000}, {655360, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(grid->CellKey(c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST(MultiQuadTree, CellsSpanningItemsAndOrder) {
  auto grid = Grid();
  // spans runs from x = 8 to 12 over the cell edge at 10, and spansElsewhere crosses the one at
  // 20; neither fits one cell, so both are kept apart from the cells' trees.
  const Gis_EnvelopeRect inCell0{2, 5, 4, 3}, spans{8, 5, 12, 3}, spansElsewhere{18, 40, 22, 30},
      inCellMinus{-3, -1, -1, -3}, inCell1{12, 5, 14, 3};
  uint32_t a = 1, s1 = 5, s2 = 4, b = 2, c = 3;
  EXPECT_EQ(grid->Insert(&a, &inCell0), 1);
  EXPECT_EQ(grid->Insert(&s1, &spans), 1);
  EXPECT_EQ(grid->Insert(&s2, &spansElsewhere), 1);
  EXPECT_EQ(grid->Insert(&b, &inCellMinus), 1);
  EXPECT_EQ(grid->Insert(&c, &inCell1), 1);
  // Cells in key order (0, 1, then -1 as 0xffffffff sorts as -1 first).
  EXPECT_EQ(Hits(grid.get(), nullptr), (std::vector<uint32_t>{2, 1, 3, 4, 5}));
  EXPECT_EQ(Hits(grid.get(), &inCell0), (std::vector<uint32_t>{1}));
  // Item 1 shares cell 0 with part of this query but lies in its lower left quadrant, x 0 to 5,
  // which the query does not reach.
  EXPECT_EQ(Hits(grid.get(), &spans), (std::vector<uint32_t>{3, 5}));
  EXPECT_EQ(grid->GetCount(), 5u);
  const Gis_EnvelopeRect moved{28, 5, 32, 3};
  // For a spanning item a known id replaces the old rectangle, so it is no longer found at its
  // former place, and one Remove below is enough.
  EXPECT_EQ(grid->Insert(&s1, &moved), 1);
  EXPECT_EQ(Hits(grid.get(), &spans), (std::vector<uint32_t>{3}));

  auto back = ReloadedTree<Gis_MultiQuadTree>(grid.get(), L"Gis_MultiQuadTree");
  ASSERT_TRUE(back);
  EXPECT_EQ(Hits(back.get(), nullptr), Hits(grid.get(), nullptr));
  EXPECT_EQ(Hits(back.get(), &moved), Hits(grid.get(), &moved));

  EXPECT_EQ(grid->Remove(&s1, nullptr), 1);
  EXPECT_EQ(grid->Remove(&s1, nullptr), 0);
  EXPECT_EQ(grid->Reset(), 1);
  // Of the four items left, one outlasts Reset, and the grid keeps its parameters.
  EXPECT_EQ(grid->GetCount(), 1u);
  double x = 0;
  grid->GetParameter(0, &x);
  EXPECT_EQ(x, 5.0);
}

TEST(MultiQuadTree, EmptyIndexSavesFiftySixBytes) {
  auto made = Make<Gis_CellQuadTree>(L"Gis_MultiQuadTree", L"Gis_CellQuadTree");
  ASSERT_TRUE(made);
  EXPECT_EQ(SavedSize(made.get()), 56u);
  // Unloaded: depth 0, so a cell's tree has no nodes and takes nothing.
  const Gis_EnvelopeRect box{0.1, 0.2, 0.2, 0.1};
  uint32_t a = 1;
  EXPECT_EQ(made->Insert(&a, &box), 0);
}
