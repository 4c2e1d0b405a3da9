// Object pools, pooled pointers, statistics and the memory stream.

#include "index/geo_memstream.h"
#include "index/geo_object_pool.h"
#include "index/geo_region.h"
#include "index/geo_rtree_exception.h"
#include "index/geo_statistics.h"
#include "index_test_util.h"

#include <gtest/gtest.h>

namespace {

// Counts its live instances, so a test can tell an object kept as a spare (still counted) from a
// deleted one. The count is shared by the tests, so each sets it to 0 first.
struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  virtual ~Counted() { --alive; }
};

}  // namespace

TEST(ObjectPool, SparesComeBackLastInFirstOut) {
  Geo_ObjectPool<Geo_Region> pool(2);
  Geo_Region* first;
  {
    Geo_PoolPtr<Geo_Region> a = pool.acquire(true);
    Geo_PoolPtr<Geo_Region> b = pool.acquire(true);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getDimension(), 0u);
    // Only the address is kept for comparing; the object itself lives on as a spare.
    first = a.get();
  }  // b lets go first, then a
  EXPECT_EQ(pool.spareCount(), 2u);
  // With creation off, the pool can only hand out a spare, and the one returned last, a's, comes
  // first.
  EXPECT_EQ(pool.acquire(false).get(), first);
}

TEST(ObjectPool, WithoutCreateOrDefaultConstructorAnEmptyPointer) {
  Geo_ObjectPool<Geo_Region> pool(1);
  EXPECT_FALSE(pool.acquire(false));
}

TEST(ObjectPool, CapacityZeroDeletesEveryObjectHandedBack) {
  Counted::alive = 0;
  Geo_ObjectPool<Counted> pool(0);
  {
    Geo_PoolPtr<Counted> p = pool.acquire(true);
    EXPECT_EQ(Counted::alive, 1);
  }
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(pool.spareCount(), 0u);
}

TEST(PoolPtr, SharedObjectReturnsWhenTheLastHolderLetsGo) {
  Counted::alive = 0;
  Geo_ObjectPool<Counted> pool(5);
  // Held through a unique_ptr so that a.reset() destroys the holder itself, while c.reset() and
  // b.reset() only empty theirs.
  auto a = std::make_unique<Geo_PoolPtr<Counted>>(pool.acquire(true));
  Geo_PoolPtr<Counted> b;
  b = *a;
  Geo_PoolPtr<Counted> c(b);
  EXPECT_EQ(a->get(), c.get());
  a.reset();
  EXPECT_EQ(pool.spareCount(), 0u);
  c.reset();
  EXPECT_TRUE(b.unique());
  b.reset();
  EXPECT_EQ(pool.spareCount(), 1u);
  // The object went back as a spare and was not deleted, so it still counts as alive.
  EXPECT_EQ(Counted::alive, 1);
}

TEST(PoolPtr, WithoutAPoolTheLastHolderDeletesTheObject) {
  Counted::alive = 0;
  { Geo_PoolPtr<Counted> own(new Counted()); }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Statistics, CopiesAndLevels) {
  Geo_Statistics s;
  s.m_treeHeight = 2;
  s.m_nodesInLevel = {3, 1};
  s.m_reads = 9;
  Geo_Statistics copy(s);
  // The copy must own its level counts: changing the source to 7 leaves its 3.
  s.m_nodesInLevel[0] = 7;
  EXPECT_EQ(copy.getNodesInLevel(0), 3u);
  EXPECT_EQ(copy.getReads(), 9u);
  EXPECT_EQ(copy.getHits(), 0u);
  EXPECT_EQ(copy.getMisses(), 0u);
  // Levels run from 0 to height - 1, so with height 2 the first invalid index is 2.
  ThrownIndexError e = thrownBy([&] { copy.getNodesInLevel(copy.getTreeHeight()); });
  EXPECT_EQ(e.code, GEO_INDEX_OUT_OF_BOUNDS);
  EXPECT_EQ(e.message, "GEOERR_INDEXOUtOfBOUNDS--Invalid index 2");
}

TEST(MemStream, SizeKeepsLeadingBytesAndZeroFrees) {
  Geo_MemStream s;
  EXPECT_EQ(s.getBuffer(), nullptr);
  s.setSize(4);
  std::copy_n("abcd", 4, s.getBuffer());
  s.setSize(100);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.getBuffer()), 4), "abcd");
  s.setSize(0);
  EXPECT_EQ(s.getBuffer(), nullptr);
  EXPECT_EQ(s.getSize(), 0u);
  s.setSize(8);
  EXPECT_NE(s.getBuffer(), nullptr);
  s.clear();
  EXPECT_EQ(s.getBuffer(), nullptr);
}
