// The storage manager's commits across a crash: a child process changes
// committed entries and ends at a drawn pass of the flush's write steps;
// the files then open as the last commit left them or as this flush did,
// every entry whole.

#include "index/geo_block_manager.h"
#include "index/geo_write_steps.h"
#include "index_test_util.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr int kEnded = 77;
constexpr uint32_t New = ITC_StorageManager::NewEntry;
long g_passesLeft = 0;
void EndAtPass(const char*) {
  if (--g_passesLeft == 0) _exit(kEnded);
}

Bytes pattern(uint32_t length, uint8_t seed) {
  Bytes b(length);
  for (uint32_t i = 0; i < length; ++i) b[i] = uint8_t(seed + i * 7);
  return b;
}

using Entries = std::map<uint32_t, Bytes>;

// Whether every entry of the model loads with its bytes.
bool Holds(ITC_StorageManager& sm, const Entries& model) {
  for (const auto& [id, bytes] : model) {
    uint32_t length = 0;
    uint8_t* data = nullptr;
    try {
      sm.loadByteArray(id, length, data);
    } catch (...) {
      return false;
    }
    if (Bytes(data, data + length) != bytes) return false;
  }
  return true;
}

uint32_t Store(ITC_StorageManager& sm, Entries& model, uint32_t id, uint32_t length, uint8_t seed) {
  Bytes bytes = pattern(length, seed);
  sm.storeByteArray(id, length, bytes.data());
  model[id] = bytes;
  return id;
}

TEST(BlockJournal, AFlushEndedAtAnyWritePassOpensAsTheLastCommitOrThisOne) {
  TempFolder dir;
  const std::string base = dir.join("layer"), copy = dir.join("copy");
  Entries committed;
  {
    std::unique_ptr<ITC_StorageManager> sm(Geo_CreateBlockManager(base.c_str(), 64));
    for (uint8_t i = 0; i < 6; ++i) Store(*sm, committed, New, 100 + 20 * i, i);
    sm->setExtra(7, 0);
    sm->flush();
  }
  // Rewritten in place, grown, shrunk, deleted and new entries.
  const auto change = [](ITC_StorageManager& sm, Entries& model) {
    const std::vector<uint32_t> ids = [&] {
      std::vector<uint32_t> all;
      for (const auto& [id, bytes] : model) all.push_back(id);
      return all;
    }();
    Store(sm, model, ids[0], 100, 50);
    Store(sm, model, ids[1], 300, 51);
    Store(sm, model, ids[2], 10, 52);
    sm.deleteByteArray(ids[3]);
    model.erase(ids[3]);
    Store(sm, model, New, 90, 53);
    sm.setExtra(9, 0);
  };
  Entries changed = committed;
  {
    for (const char* extension : {".gdx", ".gdt"})
      std::filesystem::copy_file(base + extension, copy + extension);
    std::unique_ptr<ITC_StorageManager> sm(Geo_OpenBlockManager(copy.c_str()));
    change(*sm, changed);
  }

  int passes = 0, asBefore = 0, asAfter = 0;
  for (long pass = 1;; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    for (const char* extension : {".gdx", ".gdt"})
      std::filesystem::copy_file(base + extension, copy + extension,
                                 std::filesystem::copy_options::overwrite_existing);
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::unique_ptr<ITC_StorageManager> sm(Geo_OpenBlockManager(copy.c_str()));
      Entries model = committed;
      change(*sm, model);
      g_passesLeft = pass;
      Geo_SetWriteStepHook(EndAtPass);
      sm->flush();
      _exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    std::unique_ptr<ITC_StorageManager> sm(Geo_OpenBlockManager(copy.c_str()));
    uint32_t key = 0;
    sm->getExtra(key, 0);
    const bool before = Holds(*sm, committed) && key == 7;
    const bool after = Holds(*sm, changed) && key == 9;
    EXPECT_TRUE(before || after);
    asBefore += before;
    asAfter += after;
    if (WEXITSTATUS(status) == 0) break;
    ++passes;
  }
  // The journal, the pages and the index: every step was passed.
  EXPECT_GE(passes, 4);
  EXPECT_GT(asBefore, 0);
  EXPECT_GT(asAfter, 0);
}

// Files whose flush was ended after its journal was saved and its first
// page written: the committed entries, the committed files, the journal
// and the data file as the flush left it.
struct EndedFlush {
  Entries committed;
  Bytes index, data, journal, written;
};
EndedFlush EndAFlush(const std::string& base) {
  EndedFlush ended;
  {
    std::unique_ptr<ITC_StorageManager> sm(Geo_CreateBlockManager(base.c_str(), 64));
    Store(*sm, ended.committed, New, 200, 1);
    sm->flush();
    Entries changed = ended.committed;
    Store(*sm, changed, 0, 200, 2);
    sm->flush();
    ended.committed = changed;
  }
  ended.index = readFileBytes(base + ".gdx");
  ended.data = readFileBytes(base + ".gdt");
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(base.c_str()));
    Entries scratch = ended.committed;
    Store(*sm, scratch, 0, 200, 3);
    g_passesLeft = 3;  // the journal begun and saved, the first page written
    Geo_SetWriteStepHook(EndAtPass);
    sm->flush();
    _exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), kEnded);
  ended.journal = readFileBytes(base + ".gdx-journal");
  ended.written = readFileBytes(base + ".gdt");
  EXPECT_NE(ended.written, ended.data);
  return ended;
}

// A journal cut anywhere while it was written names no change to undo:
// the files were not written over yet, and open as they are.
TEST(BlockJournal, ACutJournalLeavesTheFilesAsTheyAre) {
  TempFolder dir;
  const std::string base = dir.join("layer");
  const EndedFlush ended = EndAFlush(base);
  const Bytes& journal = ended.journal;
  for (size_t cut : {size_t(0), size_t(20), size_t(36), size_t(50), journal.size() - 1}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    writeFileBytes(base + ".gdx", ended.index);
    writeFileBytes(base + ".gdt", ended.data);
    writeFileBytes(base + ".gdx-journal", Bytes(journal.begin(), journal.begin() + cut));
    std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(base.c_str()));
    EXPECT_TRUE(sm->recovered());
    EXPECT_FALSE(sm->mustRebuild());
    EXPECT_TRUE(Holds(*sm, ended.committed));
    EXPECT_EQ(readFileBytes(base + ".gdt"), ended.data);
  }
  // Whole, it puts back what the flush had written over.
  writeFileBytes(base + ".gdx-journal", journal);
  writeFileBytes(base + ".gdt", ended.written);
  std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(base.c_str()));
  EXPECT_TRUE(Holds(*sm, ended.committed));
  EXPECT_EQ(readFileBytes(base + ".gdt"), ended.data);
  sm->flush();
  EXPECT_FALSE(std::filesystem::exists(base + ".gdx-journal"));
}

// The files and their journal copied elsewhere (other inode numbers, as
// after cp -r or on a card whose numbers change) are put back as at home.
TEST(BlockJournal, ACopyOfTheFilesAndTheirJournalIsPutBack) {
  TempFolder dir;
  const std::string base = dir.join("layer"), copy = dir.join("copy");
  const EndedFlush ended = EndAFlush(base);
  for (const char* extension : {".gdx", ".gdt", ".gdx-journal"})
    std::filesystem::copy_file(base + extension, copy + extension);
  std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(copy.c_str()));
  EXPECT_TRUE(sm->recovered());
  EXPECT_FALSE(sm->mustRebuild());
  EXPECT_TRUE(Holds(*sm, ended.committed));
  EXPECT_EQ(readFileBytes(copy + ".gdt"), ended.data);
}

// An owner that holds the journal flushes several times before it
// commits, and each flush writes the index file anew: each of those index
// files is marked in the journal first, so files left at any of them
// (copied elsewhere, too) are put back as the last commit left them.
TEST(BlockJournal, IndexFilesWrittenUnderAHeldJournalAreItsOwn) {
  TempFolder dir;
  const std::string base = dir.join("layer"), copy = dir.join("copy");
  Entries committed;
  {
    std::unique_ptr<ITC_StorageManager> sm(Geo_CreateBlockManager(base.c_str(), 64));
    for (uint8_t i = 0; i < 4; ++i) Store(*sm, committed, New, 100, i);
    sm->flush();
  }
  const Bytes index = readFileBytes(base + ".gdx"), data = readFileBytes(base + ".gdt");
  for (int flushes = 1; flushes <= 3; ++flushes) {
    SCOPED_TRACE(std::to_string(flushes) + " flushes");
    writeFileBytes(base + ".gdx", index);
    writeFileBytes(base + ".gdt", data);
    {
      std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(base.c_str()));
      sm->holdJournal();
      Entries changed = committed;
      for (int i = 0; i < flushes; ++i) {
        Store(*sm, changed, New, 70, uint8_t(20 + i));
        Store(*sm, changed, changed.begin()->first, 100 + 64 * uint32_t(i + 1), uint8_t(30 + i));
        sm->flush();
      }
    }
    for (const char* extension : {".gdx", ".gdt", ".gdx-journal"})
      std::filesystem::copy_file(base + extension, copy + extension,
                                 std::filesystem::copy_options::overwrite_existing);
    std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(copy.c_str()));
    EXPECT_TRUE(sm->recovered());
    EXPECT_FALSE(sm->mustRebuild());
    EXPECT_TRUE(Holds(*sm, committed));
    EXPECT_EQ(readFileBytes(copy + ".gdx"), index);
    EXPECT_EQ(readFileBytes(copy + ".gdt"), data);
  }
}

// Beside files made anew since (a layer downloaded again), the journal
// cannot be matched: the files stay as they are, and their owner learns
// it must rebuild them. The journal stays until the owner's next write,
// which sets it aside; the commit takes both.
TEST(BlockJournal, AJournalOfOtherFilesIsLeftAsFoundUntilTheNextCommit) {
  TempFolder dir;
  const std::string base = dir.join("layer"), other = dir.join("other");
  const EndedFlush ended = EndAFlush(base);
  Entries model;
  {
    std::unique_ptr<ITC_StorageManager> sm(Geo_CreateBlockManager(other.c_str(), 64));
    Store(*sm, model, New, 300, 9);
    sm->flush();
  }
  for (const char* extension : {".gdx", ".gdt"})
    std::filesystem::rename(other + extension, base + extension);
  const Bytes index = readFileBytes(base + ".gdx"), data = readFileBytes(base + ".gdt");
  for (int opening = 0; opening < 2; ++opening) {
    std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(base.c_str()));
    EXPECT_FALSE(sm->recovered());
    EXPECT_TRUE(sm->mustRebuild());
    EXPECT_TRUE(Holds(*sm, model));
    sm->flush();
  }
  EXPECT_EQ(readFileBytes(base + ".gdx"), index);
  EXPECT_EQ(readFileBytes(base + ".gdt"), data);
  EXPECT_EQ(readFileBytes(base + ".gdx-journal"), ended.journal);

  std::unique_ptr<Geo_BlockManager> sm(Geo_OpenBlockManager(base.c_str()));
  sm->holdJournal();
  EXPECT_EQ(readFileBytes(base + ".gdx-journal-aside"), ended.journal);
  EXPECT_TRUE(sm->mustRebuild());
  Store(*sm, model, New, 40, 10);
  sm->commit();
  EXPECT_FALSE(sm->mustRebuild());
  sm.reset();
  EXPECT_FALSE(std::filesystem::exists(base + ".gdx-journal"));
  EXPECT_FALSE(std::filesystem::exists(base + ".gdx-journal-aside"));
  sm.reset(Geo_OpenBlockManager(base.c_str()));
  EXPECT_FALSE(sm->recovered());
  EXPECT_FALSE(sm->mustRebuild());
  EXPECT_TRUE(Holds(*sm, model));
}

}  // namespace
