// The paged block storage against real files in a temporary folder, with
// the page lists checked by the independent Python reader of the files.

#include "index/geo_block_manager.h"
#include "index/geo_rtree_exception.h"
#include "index_test_util.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "answer_in_child.h"

namespace {

// Entry bytes that are never zero, so a zeroed page tail shows.
Bytes pattern(uint32_t length, uint8_t seed) {
  Bytes b(length);
  for (uint32_t i = 0; i < length; ++i) b[i] = uint8_t(0x80 | ((seed + i) & 0x7F));
  return b;
}

struct Manager {
  TempFolder dir;
  std::string base = dir.join("layer");
  std::unique_ptr<ITC_StorageManager> sm;
  std::map<uint32_t, Bytes> model;  // what each entry should hold

  explicit Manager(uint32_t pageSize) : sm(Geo_CreateBlockManager(base.c_str(), pageSize)) {}

  uint32_t store(uint32_t id, uint32_t length, uint8_t seed) {
    Bytes b = pattern(length, seed);
    sm->storeByteArray(id, length, b.data());
    model[id] = b;
    return id;
  }
  void remove(uint32_t id) {
    sm->deleteByteArray(id);
    model.erase(id);
  }
  void reopen() {
    sm.reset();
    sm.reset(Geo_OpenBlockManager(base.c_str()));
  }
  Bytes load(uint32_t id) {
    uint32_t length = 0;
    uint8_t* data = nullptr;
    sm->loadByteArray(id, length, data);
    Bytes b(data, data + length);
    if (length > ITC_StorageManager::LoadBufferSize) delete[] data;
    return b;
  }
};

// The reader's lines without the "data" lines, which are checked against
// the model separately.
std::vector<std::string> layoutLines(const ReaderRun& run) {
  std::vector<std::string> lines;
  for (const auto& line : run.lines)
    if (line.rfind("data ", 0) != 0) lines.push_back(line);
  return lines;
}

// Flushes, runs the reader and checks that it finds every entry of the
// model byte for byte; returns the layout lines.
std::vector<std::string> readerLayout(Manager& m) {
  m.sm->flush();
  ReaderRun run = runGdxReader(m.base);
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const auto& [id, bytes] : m.model) {
    std::string line = "data " + std::to_string(id) + " " + HexOf(bytes);
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), line), run.lines.end())
        << "entry " << id << " not found byte for byte";
  }
  return layoutLines(run);
}

void expectReaderAgrees(Manager& m, const std::vector<std::string>& layout) {
  EXPECT_EQ(readerLayout(m), layout);
}

}  // namespace

TEST(BlockManager, NewManagerWritesTwentyByteIndexAndEmptyDataFile) {
  Manager m(4096);
  EXPECT_EQ(readFileBytes(m.base + ".gdx"), words({4096, 0, 0, 0, 0}));
  EXPECT_TRUE(readFileBytes(m.base + ".gdt").empty());
}

// The page-allocation scenarios, each as the reader sees the files after a
// flush.
TEST(BlockManager, PageAllocationScenarios) {
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  {
    SCOPED_TRACE("a 5000-byte entry takes pages 0 and 1; the next new one gets id 2");
    Manager m(4096);
    EXPECT_EQ(m.store(New, 5000, 1), 0u);
    EXPECT_EQ(readFileBytes(m.base + ".gdt").size(), 5000u);
    EXPECT_EQ(m.store(New, 10, 2), 2u);
    expectReaderAgrees(m,
                       {"page_size 4096", "next_page 3", "free", "entry 0 5000 pages 0 1 tail zero",
                        "entry 2 10 pages 2 tail zero", "data_size 8202"});
  }
  {
    SCOPED_TRACE("rewritten with 100 bytes: same id, zeroed tail, second page freed and reused");
    Manager m(4096);
    m.store(New, 5000, 1);
    m.store(0, 100, 3);
    expectReaderAgrees(m, {"page_size 4096", "next_page 2", "free 1",
                           "entry 0 100 pages 0 tail zero", "data_size 5000"});
    EXPECT_EQ(m.store(New, 7000, 4), 1u);
    expectReaderAgrees(m, {"page_size 4096", "next_page 3", "free", "entry 0 100 pages 0 tail zero",
                           "entry 1 7000 pages 1 2 tail zero", "data_size 11096"});
  }
  {
    SCOPED_TRACE("rewritten with more bytes: its pages in order, new pages at the end");
    Manager m(100);
    m.store(New, 150, 1);
    m.store(New, 50, 2);
    m.store(0, 420, 3);
    expectReaderAgrees(
        m, {"page_size 100", "next_page 6", "free", "entry 0 420 pages 0 1 3 4 5 tail zero",
            "entry 2 50 pages 2 tail zero", "data_size 600"});
  }
  {
    SCOPED_TRACE("free pages 7 and 3, freed in that order: a two-page entry takes 3 then 7");
    Manager m(16);
    for (int i = 0; i < 9; ++i) m.store(New, 16, uint8_t(i));
    m.remove(7);
    m.remove(3);
    EXPECT_EQ(m.store(New, 20, 9), 3u);
    expectReaderAgrees(m, {"page_size 16", "next_page 9", "free", "entry 0 16 pages 0 tail zero",
                           "entry 1 16 pages 1 tail zero", "entry 2 16 pages 2 tail zero",
                           "entry 3 20 pages 3 7 tail dirty", "entry 4 16 pages 4 tail zero",
                           "entry 5 16 pages 5 tail zero", "entry 6 16 pages 6 tail zero",
                           "entry 8 16 pages 8 tail zero", "data_size 144"});
  }
  {
    SCOPED_TRACE("rewritten with 0 bytes: keeps its first page, so nobody else gets its id");
    Manager m(4096);
    m.store(New, 5000, 1);
    m.store(0, 0, 0);
    EXPECT_TRUE(m.load(0).empty());
    EXPECT_EQ(m.store(New, 10, 2), 1u);
    EXPECT_EQ(m.store(New, 0, 0), 2u);
    expectReaderAgrees(
        m, {"page_size 4096", "next_page 3", "free", "entry 0 0 pages 0 tail dirty",
            "entry 1 10 pages 1 tail dirty", "entry 2 0 pages 2 tail zero", "data_size 5000"});
  }
}

TEST(BlockManager, EntriesSurviveFlushAndReopenByteForByte) {
  Manager m(4096);
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  for (uint32_t length : {4097u, 1u, 4095u, 4096u, 65 * 1024u, 1u << 20, (1u << 20) + 1})
    m.store(New, length, uint8_t(length));
  uint32_t gone = m.store(New, 9000, 7);
  m.store(0, 3, 8);  // gives back page 1
  m.remove(gone);
  m.sm->setExtra(1, 0);
  m.sm->setExtra(0xFFFFFFFF, 7);
  m.sm->flush();
  m.reopen();

  for (const auto& [id, bytes] : m.model) EXPECT_EQ(m.load(id), bytes) << "entry " << id;
  uint32_t value = 0;
  EXPECT_TRUE(m.sm->getExtra(value, 0));
  EXPECT_EQ(value, 1u);
  EXPECT_TRUE(m.sm->getExtra(value, 7));
  EXPECT_EQ(value, 0xFFFFFFFFu);
  value = 42;
  EXPECT_FALSE(m.sm->getExtra(value, 1));
  EXPECT_EQ(value, 42u);

  // Free pages from before the reopen go out smallest first: page 1, then
  // the pages of the deleted entry.
  EXPECT_EQ(m.store(New, 10, 1), 1u);
  EXPECT_EQ(m.store(New, 10, 2), gone);
  std::vector<std::string> layout = readerLayout(m);
  EXPECT_NE(std::find(layout.begin(), layout.end(),
                      "free " + std::to_string(gone + 1) + " " + std::to_string(gone + 2)),
            layout.end());
}

TEST(BlockManager, LoadsSeeEveryStoreWhileTheDataFileGrows) {
  Manager m(4096);
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  // Loads between stores, so reads interleave with the file's growth
  // (past 1 MiB and again past twice that).
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < 700; ++i) {
    ids.push_back(m.store(New, 100 + i % 3000, uint8_t(i)));
    ASSERT_EQ(m.load(ids.back()), m.model[ids.back()]) << i;
    ASSERT_EQ(m.load(ids[i / 2]), m.model[ids[i / 2]]) << i;
  }
  // Rewrites in place, onto more pages, back onto fewer, and a page handed
  // out again after a delete: each load gives the bytes stored last.
  struct Step {
    uint32_t id;
    uint32_t length;
  } steps[] = {{ids[5], 4000}, {ids[5], 9000}, {ids[5], 10}, {ids[6], 0}, {ids[7], 4096}};
  uint8_t seed = 1;
  for (const Step& s : steps) {
    m.store(s.id, s.length, seed++);
    EXPECT_EQ(m.load(s.id), m.model[s.id]) << s.id << " " << s.length;
  }
  m.remove(ids[8]);
  uint32_t reused = m.store(New, 50, 99);
  EXPECT_EQ(m.load(reused), m.model[reused]);

  // A second manager on the same files, and this one after a flush.
  m.sm->flush();
  std::unique_ptr<ITC_StorageManager> other(Geo_OpenBlockManager(m.base.c_str()));
  for (const auto& [id, bytes] : m.model) {
    uint32_t length = 0;
    uint8_t* data = nullptr;
    other->loadByteArray(id, length, data);
    ASSERT_EQ(Bytes(data, data + length), bytes) << id;
    ASSERT_EQ(m.load(id), bytes) << id;
  }
}

// Rewrites of pages the data file already holds reach it at the next
// flush, so until then the pages named by the index file on disk keep the
// bytes of the last flush (what a crash leaves); loads see the rewrites
// at once, and a store that makes the file longer is in it at once.
TEST(BlockManager, RewritesReachTheDataFileAtTheNextFlush) {
  Manager m(64);
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  m.store(New, 100, 1);  // pages 0 and 1
  uint32_t gone = m.store(New, 64, 2);
  m.store(New, 64, 3);
  m.sm->flush();
  const Bytes flushed = readFileBytes(m.base + ".gdt");
  ASSERT_EQ(flushed.size(), 4 * 64u);

  struct Step {
    const char* name;
    std::function<void()> run;
  } steps[] = {
      {"same length", [&] { m.store(0, 100, 4); }},
      {"shorter, page tail zeroed", [&] { m.store(3, 10, 5); }},
      {"shorter again, over a held page", [&] { m.store(0, 30, 6); }},
      {"a freed page handed out again",
       [&] {
         m.remove(gone);
         EXPECT_EQ(m.store(New, 20, 7), 1u);
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.run();
    for (const auto& [id, bytes] : m.model) EXPECT_EQ(m.load(id), bytes) << "entry " << id;
    EXPECT_EQ(readFileBytes(m.base + ".gdt"), flushed);
  }

  // Free page 2, held, then page 4, which makes the file longer.
  uint32_t grown = m.store(New, 70, 8);
  EXPECT_EQ(grown, 2u);
  Bytes now = readFileBytes(m.base + ".gdt");
  ASSERT_EQ(now.size(), 4 * 64u + 6);
  EXPECT_EQ(Bytes(now.begin(), now.begin() + 4 * 64), flushed);
  EXPECT_EQ(m.load(grown), m.model[grown]);

  expectReaderAgrees(m, {"page_size 64", "next_page 5", "free", "entry 0 30 pages 0 tail zero",
                         "entry 1 20 pages 1 tail dirty", "entry 2 70 pages 2 4 tail zero",
                         "entry 3 10 pages 3 tail zero", "data_size 262"});
}

// The destructor does not flush, but it writes the held pages: the data
// file ends as if every store had gone to it at once, the index file as
// the last flush left it.
TEST(BlockManager, DestroyedUnflushedTheDataFileHoldsEveryStore) {
  Manager m(64);
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  m.store(New, 64, 1);
  m.store(New, 64, 2);
  m.sm->flush();
  const Bytes index = readFileBytes(m.base + ".gdx");
  m.store(0, 64, 3);
  m.store(1, 5, 4);
  m.sm.reset();

  EXPECT_EQ(readFileBytes(m.base + ".gdx"), index);
  Bytes page1 = pattern(5, 4);
  page1.resize(64, 0);
  EXPECT_EQ(readFileBytes(m.base + ".gdt"), cat({pattern(64, 3), page1}));
}

// Past the bound on held memory a store writes the held pages out first;
// loads and the files after a flush still give every entry's last bytes.
TEST(BlockManager, RewritesPastTheHeldBoundKeepEveryEntrysBytes) {
  constexpr uint32_t kPage = 1u << 16;
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  Manager m(kPage);
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < 80; ++i) ids.push_back(m.store(New, kPage, uint8_t(i)));
  for (int round = 1; round <= 2; ++round)
    for (uint32_t id : ids) m.store(id, kPage - uint32_t(round), uint8_t(id + round));
  for (uint32_t id : ids) ASSERT_EQ(m.load(id), m.model[id]) << id;
  m.sm->flush();
  std::unique_ptr<ITC_StorageManager> other(Geo_OpenBlockManager(m.base.c_str()));
  for (uint32_t id : ids) {
    uint32_t length = 0;
    uint8_t* data = nullptr;
    other->loadByteArray(id, length, data);
    ASSERT_EQ(Bytes(data, data + length), m.model[id]) << id;
  }
}

TEST(BlockManager, SmallEntriesLoadIntoTheManagersBufferLargeOnesIntoTheirOwn) {
  Manager m(65536);
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  uint32_t exact = m.store(New, 1u << 20, 1);
  uint32_t larger = m.store(New, (1u << 20) + 1, 2);
  uint32_t length = 0;
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  m.sm->loadByteArray(exact, length, first);
  m.sm->loadByteArray(exact, length, second);
  EXPECT_EQ(first, second);
  uint8_t* own = nullptr;
  m.sm->loadByteArray(larger, length, own);
  EXPECT_NE(own, first);
  EXPECT_EQ(Bytes(own, own + length), m.model[larger]);
  delete[] own;

  // Two managers no longer share one buffer: loading from one leaves the
  // other's bytes alone.
  Manager other(4096);
  uint32_t id = other.store(New, 10, 9);
  m.sm->loadByteArray(exact, length, first);
  other.sm->loadByteArray(id, length, second);
  EXPECT_EQ(Bytes(first, first + (1u << 20)), m.model[exact]);
}

TEST(BlockManager, FlushTwiceWritesTheSameBytesAndKeepsTheFreePages) {
  Manager m(512);
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  m.store(New, 2000, 1);
  m.store(New, 10, 2);
  m.remove(0);
  m.sm->flush();
  Bytes once = readFileBytes(m.base + ".gdx");
  m.sm->flush();
  EXPECT_EQ(readFileBytes(m.base + ".gdx"), once);
  EXPECT_EQ(m.store(New, 600, 3), 0u);
  expectReaderAgrees(
      m, {"page_size 512", "next_page 5", "free 2 3", "entry 0 600 pages 0 1 tail dirty",
          "entry 4 10 pages 4 tail zero", "data_size 2058"});
}

TEST(BlockManager, StreamOperationsRoundTrip) {
  Manager m(64);
  Geo_ObjectPool<Geo_MemStream> pool(1);
  Geo_PoolPtr<Geo_MemStream> out = pool.acquire(true);
  Bytes b = pattern(100, 5);
  out->setSize(100);
  std::copy(b.begin(), b.end(), out->getBuffer());
  uint32_t id = ITC_StorageManager::NewEntry;
  m.sm->storeByteStream(id, 100, out);
  EXPECT_EQ(id, 0u);

  Geo_PoolPtr<Geo_MemStream> in;
  uint32_t length = 0;
  m.sm->loadByteStream(id, length, in);
  ASSERT_TRUE(in);
  EXPECT_EQ(Bytes(in->getBuffer(), in->getBuffer() + length), b);

  // A length beyond the stream's bytes is refused instead of read past it.
  ThrownIndexError e = thrownBy([&] { m.sm->storeByteStream(id, 101, out); });
  EXPECT_EQ(e.code, GEO_INDEX_BAD_ARGUMENT);
  EXPECT_EQ(m.load(id), b);
}

TEST(BlockManager, UnknownIdsAreRefusedWithTheirNumber) {
  Manager m(64);
  uint32_t id = 7;
  uint32_t length = 0;
  uint8_t* data = nullptr;
  const std::string text = "GEOERR_INVALIDPAGE--Unknown page id 7";
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { m.sm->loadByteArray(7, length, data); },
           [&] { m.sm->storeByteArray(id, 1, reinterpret_cast<const uint8_t*>("x")); },
           [&] { m.sm->deleteByteArray(7); }}) {
    ThrownIndexError e = thrownBy(call);
    EXPECT_EQ(e.code, GEO_INDEX_UNKNOWN_PAGE);
    EXPECT_EQ(e.message, text);
  }
}

TEST(BlockManager, ConstructionRefusals) {
  TempFolder dir;
  std::string base = dir.join("layer");
  struct Case {
    const char* name;
    std::function<void(Geo_PropSet&)> fill;
    Geo_IndexError code;
    const char* message;
  };
  const Case cases[] = {
      {"missing files",
       [&](Geo_PropSet& p) { p.setProperty("FileName", Geo_Variant::ofPChar(base.c_str())); },
       GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT-- Geo_BlockManager: Index/Data file cannot be read/writen."},
      {"no file name", [](Geo_PropSet&) {}, GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT-- Geo_BlockManager: Property FileName was not specified."},
      {"file name not text",
       [](Geo_PropSet& p) { p.setProperty("FileName", Geo_Variant::ofULong(1)); },
       GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT-- Geo_BlockManager: Property FileName must be VT_PCHAR"},
      {"overwrite not bool",
       [](Geo_PropSet& p) { p.setProperty("Overwrite", Geo_Variant::ofLong(1)); },
       GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT--Geo_BlockManager: Property Overwrite must be VT_BOOL"},
      {"no page size",
       [&](Geo_PropSet& p) {
         p.setProperty("FileName", Geo_Variant::ofPChar(base.c_str()));
         p.setProperty("Overwrite", Geo_Variant::ofBool(true));
       },
       GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT-- Geo_BlockManager: A new storage manager is created and property PageSize "
       "was not specified."},
      {"page size not u32",
       [&](Geo_PropSet& p) {
         p.setProperty("FileName", Geo_Variant::ofPChar(base.c_str()));
         p.setProperty("Overwrite", Geo_Variant::ofBool(true));
         p.setProperty("PageSize", Geo_Variant::ofLong(4096));
       },
       GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT-- Geo_BlockManager: Property PageSize must be VT_ULONG"},
      {"page size 0",
       [&](Geo_PropSet& p) {
         p.setProperty("FileName", Geo_Variant::ofPChar(base.c_str()));
         p.setProperty("Overwrite", Geo_Variant::ofBool(true));
         p.setProperty("PageSize", Geo_Variant::ofULong(0));
       },
       GEO_INDEX_BAD_ARGUMENT,
       "GEOERR_ARGUMENT-- Geo_BlockManager: Property PageSize must be greater than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Geo_PropSet p;
    c.fill(p);
    ThrownIndexError e = thrownBy([&] { Geo_BlockManager m(p); });
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.message, c.message);
  }
  // Refusing the page size comes after both files were created empty.
  EXPECT_TRUE(readFileBytes(base + ".gdx").empty());
  EXPECT_TRUE(std::filesystem::exists(base + ".gdt"));
}

TEST(BlockManager, ExtensionPropertiesNameTheFiles) {
  TempFolder dir;
  std::string base = dir.join("layer");
  Geo_PropSet p;
  p.setProperty("FileName", Geo_Variant::ofPChar(base.c_str()));
  p.setProperty("Overwrite", Geo_Variant::ofBool(true));
  p.setProperty("PageSize", Geo_Variant::ofULong(4096));
  p.setProperty("FileNameIdx", Geo_Variant::ofPChar("idx"));
  { Geo_BlockManager m(p); }
  EXPECT_EQ(readFileBytes(base + ".idx").size(), 20u);
  EXPECT_TRUE(std::filesystem::exists(base + ".gdt"));
  EXPECT_FALSE(std::filesystem::exists(base + ".gdx"));
}

// A pipe or a folder in the place of the index or the data file is refused
// as a file that cannot be read, and nothing waits on the pipe.
TEST(BlockManager, APipeOrAFolderInAFilesPlaceIsRefused) {
  const std::string refused =
      "GEOERR_ARGUMENT-- Geo_BlockManager: Index/Data file cannot be read/writen.";
  for (const char* extension : {".gdx", ".gdt"})
    for (const bool pipe : {true, false}) {
      SCOPED_TRACE(std::string(extension) + (pipe ? " pipe" : " folder"));
      TempFolder dir;
      const std::string base = dir.join("layer");
      delete Geo_CreateBlockManager(base.c_str(), 4096);
      const std::string file = base + extension;
      std::filesystem::remove(file);
      if (pipe)
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      else
        std::filesystem::create_directory(file);
      const std::optional<int> told = ombrix_test::AnswerInChild([&] {
        return int(thrownBy([&] { delete Geo_OpenBlockManager(base.c_str()); }).message == refused);
      });
      EXPECT_EQ(told, 1);
    }
}

// Hand-made index files: every count is checked against the bytes that are
// there, and a page count must fit its entry's length.
TEST(BlockManager, IndexFilesAreCheckedWhereTheyAreRead) {
  const std::string pageSize = "GEOERR_STATE-- Geo_BlockManager: Failed reading pageSize.";
  const std::string nextPage = "GEOERR_STATE-- Geo_BlockManager: Failed reading nextPage.";
  const std::string corrupt =
      "GEOERR_STATE-- Geo_BlockManager: Corrupted storage manager index file.";
  struct Case {
    const char* name;
    Bytes index;
    std::string message;  // empty: opens
  };
  const Case cases[] = {
      {"empty file", {}, pageSize},
      {"inside next page", {0, 16, 0, 0, 1, 0}, nextPage},
      {"page size 0", words({0, 0, 0, 0, 0}), pageSize},
      {"ends before the free count", words({4096, 0}), corrupt},
      {"free count past the end", words({4096, 9, 0xFFFFFFFF, 1}), corrupt},
      {"ends inside the entries", words({4096, 2, 0, 1, 0, 5000, 2, 0}), corrupt},
      {"page count past the end", words({4096, 2, 0, 1, 0, 0xFFFFFFFF, 0x100000, 0}), corrupt},
      {"page count that does not fit the length", words({4096, 2, 0, 1, 0, 5000, 1, 0, 0}),
       corrupt},
      {"pair count past the end", words({4096, 1, 0, 0, 0x20000000, 1, 2}), corrupt},
      {"ends where the pairs begin", words({4096, 2, 0, 1, 0, 5000, 2, 0, 1}), ""},
      {"stale bytes after the end", words({4096, 1, 0, 1, 0, 10, 1, 0, 1, 0, 0, 0xDEAD}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    std::string base = dir.join("layer");
    writeFileBytes(base + ".gdx", c.index);
    writeFileBytes(base + ".gdt", pattern(5000, 1));
    ThrownIndexError e = thrownBy([&] { delete Geo_OpenBlockManager(base.c_str()); });
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.thrown, !c.message.empty());
  }
}

// A store that fails part-way (here the data file may not grow past two
// pages) leaves the entry table as it was: the rewritten entry keeps its
// id and length, and a new entry takes no page.
TEST(BlockManager, StoreThatFailsPartWayKeepsTheOldEntry) {
  Manager m(4096);
  constexpr uint32_t New = ITC_StorageManager::NewEntry;
  m.store(New, 4096, 1);
  Bytes bigger = pattern(3 * 4096, 2);
  uint32_t newId = New;

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 2 * 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  uint32_t id = 0;
  ThrownIndexError rewrite =
      thrownBy([&] { m.sm->storeByteArray(id, uint32_t(bigger.size()), bigger.data()); });
  ThrownIndexError fresh =
      thrownBy([&] { m.sm->storeByteArray(newId, uint32_t(bigger.size()), bigger.data()); });
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(rewrite.message, "GEOERR_STATE--Geo_BlockManager: Corrupted data file.");
  EXPECT_EQ(fresh.message, "GEOERR_STATE-- Geo_BlockManager: Corrupted data file.");
  EXPECT_EQ(m.load(0).size(), 4096u);
  m.model.clear();
  expectReaderAgrees(m, {"page_size 4096", "next_page 1", "free", "entry 0 4096 pages 0 tail zero",
                         "data_size 8192"});
  EXPECT_EQ(m.store(New, 10, 3), 1u);
}

// Page positions are computed in 64 bits: a page whose 32-bit position
// would wrap round to the start of the file is refused instead of written
// over page 0.
TEST(BlockManager, PagePositionsPastTwoGigabytesAreRefused) {
  TempFolder dir;
  std::string base = dir.join("layer");
  writeFileBytes(base + ".gdx", words({0x10000, 0x10000, 0, 1, 0, 4, 1, 0, 0}));
  writeFileBytes(base + ".gdt", {1, 2, 3, 4});
  std::unique_ptr<ITC_StorageManager> sm(Geo_OpenBlockManager(base.c_str()));
  uint32_t id = ITC_StorageManager::NewEntry;
  const uint8_t entry[4] = {9, 9, 9, 9};
  ThrownIndexError e = thrownBy([&] { sm->storeByteArray(id, 4, entry); });
  EXPECT_EQ(e.message, "GEOERR_STATE-- Geo_BlockManager: Corrupted data file.");
  EXPECT_EQ(readFileBytes(base + ".gdt"), (Bytes{1, 2, 3, 4}));
}

// Base names arrive in the system code page (GBK) and reach the file
// system as UTF-8.
TEST(BlockManager, GbkBaseNamesBecomeUtf8FileNames) {
  TempFolder dir;
  std::string gbkBase = dir.path() + "/\xB5\xC0\xC2\xB7";  // "道路" in GBK
  delete Geo_CreateBlockManager(gbkBase.c_str(), 4096);
  EXPECT_TRUE(std::filesystem::exists(dir.join("道路.gdx")));
  EXPECT_TRUE(std::filesystem::exists(dir.join("道路.gdt")));
  delete Geo_OpenBlockManager(gbkBase.c_str());
}
