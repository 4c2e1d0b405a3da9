// The storage manager on a card that fills up under it (the card's
// stand-in of test/support/card_faults): a journal whose header found no
// room is begun again at the next change, so that a crash after that
// change still puts the files back as their last commit left them.

#include "card_faults.h"
#include "index/geo_block_manager.h"
#include "index/geo_rtree_exception.h"
#include "index_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kPageSize = 256;

Bytes Pattern(uint8_t seed) {
  Bytes bytes(kPageSize);
  for (uint32_t i = 0; i < kPageSize; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

TEST(BlockFullCard, AJournalWithoutRoomForItsHeaderIsBegunAgainAtTheNextChange) {
  TempFolder dir;
  const std::string base = dir.join("layer");
  uint32_t id = ITC_StorageManager::NewEntry;
  {
    std::unique_ptr<Geo_BlockManager> storage(Geo_CreateBlockManager(base.c_str(), kPageSize));
    storage->storeByteArray(id, kPageSize, Pattern(1).data());
    storage->flush();
  }
  {
    std::unique_ptr<Geo_BlockManager> storage(Geo_OpenBlockManager(base.c_str()));
    CardFaults_SetFreeSpace(dir.path().c_str(), 0);
    EXPECT_THROW(storage->holdJournal(), Geo_RTree_Exception);
    CardFaults_Clear();
    // Room again: the change is journaled, written, and not committed when
    // the program dies.
    storage->holdJournal();
    storage->storeByteArray(id, kPageSize, Pattern(2).data());
    storage->flush();
    EXPECT_EQ(storedEntry(*storage, id), Pattern(2));
  }
  std::unique_ptr<Geo_BlockManager> storage(Geo_OpenBlockManager(base.c_str()));
  EXPECT_TRUE(storage->recovered());
  EXPECT_EQ(storedEntry(*storage, id), Pattern(1));
}

}  // namespace
