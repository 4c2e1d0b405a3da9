// Vector layers killed while they write, as a dead battery kills the
// program: a child process edits the layer and ends at a named write step,
// at a drawn pass of any step, or when the parent kills it. Opening the
// layer afterwards must give it as it was before the interrupted edit or
// after it, with unique ids, a count that matches the rows, an R-tree
// entry for each row and none more, and room for a new feature.

#include "kel_layer_fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "index/geo_block_manager.h"
#include "index/geo_cache_rtree.h"
#include "index/geo_write_steps.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr int kEndedAtStep = 77;
constexpr int kPolygonLayer = 4;

// The child's hook: ends the process at the given pass of the named step,
// or of any step when no name is given.
const char* g_stepName = nullptr;
long g_passesLeft = 0;
void EndAtStep(const char* step) {
  if (g_stepName && std::strcmp(step, g_stepName) != 0) return;
  if (--g_passesLeft == 0) _exit(kEndedAtStep);
}

// Runs the body in a child process that reports to the parent through
// the pipe's write end; the child's wait status.
struct Child {
  pid_t pid = -1;
  int reports = -1;  // read end
};
Child Start(const std::function<void(int)>& body) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    body(ends[1]);
    _exit(0);
  }
  ::close(ends[1]);
  return {pid, ends[0]};
}
int Wait(const Child& child) {
  ::close(child.reports);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return status;
}
// Reads one report; false at the end of the child's reports.
bool ReadReport(const Child& child) {
  char byte = 0;
  return ::read(child.reports, &byte, 1) == 1;
}

struct Feature {
  std::string values;
  Gis_EnvelopeRect box{};
  bool operator==(const Feature& o) const {
    return values == o.values && box.left == o.box.left && box.top == o.box.top &&
           box.right == o.box.right && box.bottom == o.box.bottom;
  }
};
using LayerState = std::map<uint32_t, Feature>;

uint32_t CountEntry(uintptr_t ids, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t id,
                    const uint8_t*, uint32_t) {
  reinterpret_cast<std::multiset<uint32_t>*>(ids)->insert(id);
  return 0;
}
uint32_t EnterNode(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

// The ids of the R-tree's leaf entries in the released layer's files.
std::multiset<uint32_t> TreeIds(const std::string& base) {
  std::unique_ptr<ITC_StorageManager> storage(Geo_OpenBlockManager(base.c_str()));
  uint32_t header = 1;
  storage->getExtra(header, 0);
  std::unique_ptr<ITC_SpatialIndex> tree(Geo_OpenRTree(storage.get(), header));
  EXPECT_TRUE(tree->checkConsistency());
  std::multiset<uint32_t> ids;
  const double low[2] = {-1e12, -1e12}, high[2] = {1e12, 1e12};
  tree->intersectsWithQuery(CountEntry, EnterNode, reinterpret_cast<uintptr_t>(&ids), 0, 0, 0,
                            Geo_Region(low, high, 2));
  return ids;
}

std::string ValuesFor(uint32_t n) {
  return std::to_string(n) + "\n" + std::to_string(n) + ".5\nfeature " + std::to_string(n) + "\n";
}

// One edit of a script: drawn from the generator over the layer's ids.
void RandomEdit(Gis_KelLayer* kel, std::mt19937& draw) {
  std::vector<int32_t> ids;
  kel->GetAllIds(ids);
  const uint32_t kind = draw() % 4, n = draw() % 1000;
  const double x = double(draw() % 400), y = double(draw() % 400);
  if (kind == 0 || ids.empty()) {
    kel->AddFeature(SquareAt(x, y, 2), ValuesFor(n), "");
    return;
  }
  const auto id = uint32_t(ids[draw() % ids.size()]);
  if (kind == 1) kel->UpdateFeature(id, SquareAt(x, y, 3), ValuesFor(n), "", true);
  if (kind == 2) kel->DeleteFeature(id);
  if (kind == 3) kel->UpdateFeature(id, SquareAt(x, y, 3), ValuesFor(n), "", false);
}

// Every edit syncs the files several times: on a disk shared with other
// work that is seconds per case, while a kill leaves a memory file system
// just as it leaves a disk.
std::string FolderParent() {
  if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

class KelCrash : public ::testing::Test {
 protected:
  std::string Base(const std::string& name) const { return m_dir.join(name); }
  std::wstring PathOf(const std::string& name) const {
    return Geo_PathFromNative(Base(name) + ".db");
  }
  Gis_ObjPtr<ITF_Layer> Create(const std::string& name) {
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> layer;
    if (create_kellayer(PathOf(name).c_str(), &raw, ColumnInfoOf(kPolygonLayer, 1).get(),
                        ThreeFields().get(), L"", L"", 0))
      layer.Adopt(raw);
    return layer;
  }
  Gis_ObjPtr<ITF_Layer> Load(const std::string& name) {
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> layer;
    if (load_kellayer(PathOf(name).c_str(), &raw, 0, 0)) layer.Adopt(raw);
    return layer;
  }
  static Gis_KelLayer* Kel(ITF_Layer* layer) {
    return static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer));
  }

  // A layer of squares over several R-tree leaves, released.
  void MakeLayer(const std::string& name, int features) {
    Gis_ObjPtr<ITF_Layer> layer = Create(name);
    ASSERT_TRUE(layer);
    for (int i = 0; i < features; ++i)
      ASSERT_NE(Kel(layer.get())->AddFeature(SquareAt(i % 10 * 5, i / 10 * 5, 1), ValuesFor(i), ""),
                0u);
  }
  void CopyLayer(const std::string& from, const std::string& to) {
    for (const char* extension : {".db", ".gdx", ".gdt"})
      std::filesystem::copy_file(Base(from) + extension, Base(to) + extension,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  LayerState StateOf(const std::string& name) {
    Gis_ObjPtr<ITF_Layer> layer = Load(name);
    EXPECT_TRUE(layer);
    return layer ? StateOf(Kel(layer.get())) : LayerState{};
  }
  static LayerState StateOf(Gis_KelLayer* kel) {
    std::vector<int32_t> ids;
    kel->GetAllIds(ids);
    LayerState state;
    for (int32_t id : ids) {
      Feature& feature = state[uint32_t(id)];
      Gis_ObjPtr<ITF_Geometry> geometry;
      kel->GetFeatureParts(uint32_t(id), &geometry, &feature.values, nullptr);
      kel->GetFeatureExtent(uint32_t(id), &feature.box);
    }
    return state;
  }

  // The checks after a kill: the layer opens sound and as one of the
  // states given, and takes a new feature under an id of its own (unless
  // told not to add one).
  void ExpectSound(const std::string& name, const std::vector<LayerState>& allowed,
                   bool addFeature = true) {
    Gis_ObjPtr<ITF_Layer> layer = Load(name);
    ASSERT_TRUE(layer);
    Gis_KelLayer* kel = Kel(layer.get());
    ASSERT_TRUE(kel->IsOpen());
    std::vector<int32_t> ids;
    kel->GetAllIds(ids);
    const std::set<int32_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), ids.size()) << "ids repeat";
    EXPECT_EQ(kel->GetFeatureCount(), ids.size());

    LayerState state;
    for (int32_t id : ids) {
      Feature& feature = state[uint32_t(id)];
      Gis_ObjPtr<ITF_Geometry> geometry;
      ASSERT_EQ(kel->GetFeatureParts(uint32_t(id), &geometry, &feature.values, nullptr), 1);
      ASSERT_TRUE(geometry) << "feature " << id << " without its R-tree entry";
      kel->GetFeatureExtent(uint32_t(id), &feature.box);
      Gis_EnvelopeRect treeBox{};
      geometry->GetEnvelope(&treeBox);
      EXPECT_EQ(treeBox.left, feature.box.left) << id;
      EXPECT_EQ(treeBox.top, feature.box.top) << id;
    }
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), state), allowed.end())
        << "a state between two edits";

    std::multiset<uint32_t> rows(ids.begin(), ids.end());
    if (addFeature) {
      const uint32_t added = kel->AddFeature(SquareAt(900, 900, 1), ValuesFor(9), "");
      ASSERT_NE(added, 0u) << "the layer refuses a new feature";
      EXPECT_EQ(distinct.count(int32_t(added)), 0u);
      rows.insert(added);
    }
    layer = nullptr;

    EXPECT_FALSE(std::filesystem::exists(Base(name) + ".gdx-journal"));
    EXPECT_FALSE(std::filesystem::exists(Base(name) + ".gdx-journal-aside"));
    EXPECT_EQ(TreeIds(Base(name)), rows);
  }

  // Runs the edit on a copy of the layer without a kill; its state then.
  LayerState StateAfter(const std::string& name, const std::function<void(Gis_KelLayer*)>& edit) {
    CopyLayer(name, "after");
    {
      Gis_ObjPtr<ITF_Layer> layer = Load("after");
      edit(Kel(layer.get()));
    }
    return StateOf("after");
  }

  ombrix_test::TempFolder m_dir{FolderParent()};
};

// Each edit ended at each step of its writing: the row statement, the
// tree change, the row's commit, the metadata, the journal, the pages and
// the index of the storage files, the journal's removal.
TEST_F(KelCrash, AnEditEndedAtAnyWriteStepLeavesTheStateBeforeOrAfterIt) {
  MakeLayer("template", 80);
  const LayerState before = StateOf("template");
  const struct {
    const char* name;
    std::function<void(Gis_KelLayer*)> edit;
  } edits[] = {
      {"add", [](Gis_KelLayer* kel) { kel->AddFeature(SquareAt(60, 60, 2), ValuesFor(500), ""); }},
      {"move",
       [](Gis_KelLayer* kel) {
         kel->UpdateFeature(7, SquareAt(300, 300, 2), ValuesFor(501), "", true);
       }},
      {"delete", [](Gis_KelLayer* kel) { kel->DeleteFeature(33); }},
  };
  const char* const steps[] = {"journal begun", "row written",     "tree changed",
                               "row committed", "metadata stored", "journal saved",
                               "page written",  "index written",   "journal removed"};
  for (const auto& edit : edits) {
    const LayerState after = StateAfter("template", edit.edit);
    ASSERT_NE(after, before) << edit.name;
    for (const char* step : steps) {
      SCOPED_TRACE(std::string(edit.name) + " ended at " + step);
      CopyLayer("template", "crash");
      const int status = Wait(Start([&](int) {
        Gis_ObjPtr<ITF_Layer> layer = Load("crash");
        g_stepName = step;
        g_passesLeft = 1;
        Geo_SetWriteStepHook(EndAtStep);
        edit.edit(Kel(layer.get()));
      }));
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), kEndedAtStep) << "the edit never passed the step";
      ExpectSound("crash", {before, after});
    }
  }
}

// Scripts of random edits, each ended at a drawn pass of any write step or
// killed by the parent once the child reported a drawn number of edits
// done. The states of the script's steps come from running it whole on a
// copy; the layer must open in the state after the edits reported done
// or after a later one.
TEST_F(KelCrash, RandomKillsOfAWriterLeaveTheLayerSound) {
  constexpr int kRounds = 24;
  constexpr int kScript = 5;
  MakeLayer("crash", 40);
  std::mt19937 draw(104001);
  int endedAtStep = 0, killed = 0, finished = 0;
  for (int round = 0; round < kRounds; ++round) {
    const uint32_t scriptSeed = draw();
    const bool byStep = round % 3 != 2;
    const long pass = long(draw() % 40) + 1;
    const int reportsBeforeKill = int(draw() % kScript);
    SCOPED_TRACE("round " + std::to_string(round));

    std::vector<LayerState> states{StateOf("crash")};
    CopyLayer("crash", "script");
    {
      Gis_ObjPtr<ITF_Layer> layer = Load("script");
      std::mt19937 script(scriptSeed);
      for (int i = 0; i < kScript; ++i) {
        RandomEdit(Kel(layer.get()), script);
        states.push_back(StateOf(Kel(layer.get())));
      }
    }

    Child child = Start([&](int reports) {
      Gis_ObjPtr<ITF_Layer> layer = Load("crash");
      if (byStep) {
        g_stepName = nullptr;
        g_passesLeft = pass;
        Geo_SetWriteStepHook(EndAtStep);
      }
      std::mt19937 script(scriptSeed);
      for (int i = 0; i < kScript; ++i) {
        RandomEdit(Kel(layer.get()), script);
        const char done = 1;
        if (::write(reports, &done, 1) != 1) _exit(1);
      }
    });
    int reported = 0;
    if (byStep) {
      while (ReadReport(child)) ++reported;
    } else {
      while (reported < reportsBeforeKill && ReadReport(child)) ++reported;
      ::kill(child.pid, SIGKILL);
    }
    const int status = Wait(child);
    if (WIFSIGNALED(status)) ++killed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kEndedAtStep) ++endedAtStep;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++finished;
    ExpectSound("crash", std::vector<LayerState>(states.begin() + reported, states.end()));
    if (HasFailure()) break;
  }
  std::printf("layer writer: %d rounds, %d ended at a write step, %d killed, %d finished\n",
              kRounds, endedAtStep, killed, finished);
  EXPECT_GT(endedAtStep, kRounds / 3);
}

// Journals as the format at the top of geo_block_journal.cpp lays them
// out: read from what a killed writer left, changed, and written again,
// as damaged, foreign and forged journals are, which no writer makes.
struct JournalRecord {
  uint32_t kind = 0, page = 0;
  std::string bytes;
};
struct JournalFile {
  bool firstForm = false;
  uint32_t pageSize = 0, salt = 0;
  uint64_t dataSize = 0, indexSize = 0;
  uint32_t indexCheck = 0;
  uint64_t device = 0, indexInode = 0, dataInode = 0;  // the first form's file numbers
  std::vector<JournalRecord> records;
};

uint32_t Fnv(const std::string& bytes, uint32_t value = 2166136261u) {
  for (unsigned char c : bytes) value = (value ^ c) * 16777619u;
  return value;
}
void PutLE(std::string& out, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(char(value >> (8 * i)));
}
uint64_t GetLE(const std::string& in, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | uint8_t(in.at(at + size_t(i)));
  return value;
}

// A journal of the second form, whole.
JournalFile ReadJournal(const std::string& bytes) {
  JournalFile journal;
  journal.pageSize = uint32_t(GetLE(bytes, 8, 4));
  journal.salt = uint32_t(GetLE(bytes, 12, 4));
  journal.dataSize = GetLE(bytes, 16, 8);
  journal.indexSize = GetLE(bytes, 24, 8);
  journal.indexCheck = uint32_t(GetLE(bytes, 32, 4));
  for (size_t at = 40; at + 16 <= bytes.size();) {
    JournalRecord record;
    record.kind = uint32_t(GetLE(bytes, at, 4));
    record.page = uint32_t(GetLE(bytes, at + 4, 4));
    const size_t size = size_t(GetLE(bytes, at + 8, 4));
    record.bytes = bytes.substr(at + 12, size);
    journal.records.push_back(record);
    at += 16 + size;
  }
  return journal;
}

std::string JournalBytes(const JournalFile& journal) {
  std::string out = journal.firstForm ? "GDXJRNL1" : "GDXJRNL2";
  PutLE(out, journal.pageSize, 4);
  PutLE(out, journal.salt, 4);
  PutLE(out, journal.dataSize, 8);
  PutLE(out, journal.indexSize, 8);
  PutLE(out, journal.indexCheck, 4);
  if (journal.firstForm) {
    PutLE(out, journal.device, 8);
    PutLE(out, journal.indexInode, 8);
    PutLE(out, journal.dataInode, 8);
  }
  PutLE(out, Fnv(out), 4);
  std::string salt;
  PutLE(salt, journal.salt, 4);
  for (const JournalRecord& record : journal.records) {
    std::string bytes;
    PutLE(bytes, record.kind, 4);
    PutLE(bytes, record.page, 4);
    PutLE(bytes, record.bytes.size(), 4);
    bytes += record.bytes;
    PutLE(bytes, Fnv(bytes, Fnv(salt)), 4);
    out += bytes;
  }
  return out;
}

// The journal in the first form, naming the files at base by their
// device and inode numbers, changed by `numbers` when it is not zero.
JournalFile FirstFormOf(JournalFile journal, const std::string& base, uint64_t numbers = 0) {
  struct stat index {
  }, data{};
  EXPECT_EQ(::stat((base + ".gdx").c_str(), &index), 0);
  EXPECT_EQ(::stat((base + ".gdt").c_str(), &data), 0);
  journal.firstForm = true;
  journal.device = uint64_t(index.st_dev);
  journal.indexInode = uint64_t(index.st_ino) + numbers;
  journal.dataInode = uint64_t(data.st_ino) + numbers;
  // That form has no marks of index files written.
  std::erase_if(journal.records, [](const JournalRecord& r) { return r.kind == 3; });
  return journal;
}

std::string WholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}
void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A layer of 20 features whose 21st was killed right after the storage
// wrote the first of its pages, "torn": the rows hold all 21, the storage
// files are torn, and only the journal can put them back. "other" is a
// layer of 30 torn alike, for a journal of other files.
class KelTornLayer : public KelCrash {
 protected:
  void SetUp() override {
    MakeLayer("template", 20);
    m_after = StateAfter("template", AddOne);
    CopyLayer("template", "torn");
    Tear("torn");
    MakeLayer("other", 30);
    Tear("other");
  }

  static void AddOne(Gis_KelLayer* kel) {
    kel->AddFeature(SquareAt(60, 60, 2), ValuesFor(500), "");
  }
  void Tear(const std::string& name) {
    const int status = Wait(Start([&](int) {
      Gis_ObjPtr<ITF_Layer> layer = Load(name);
      g_stepName = "page written";
      g_passesLeft = 1;
      Geo_SetWriteStepHook(EndAtStep);
      AddOne(Kel(layer.get()));
    }));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kEndedAtStep);
  }
  // The torn layer's files copied to "case" (other inode numbers), with
  // the journal given beside them, or none when it is empty.
  void Arrange(const std::function<std::string(const std::string& base)>& journal) {
    CopyLayer("torn", "case");
    std::filesystem::remove(Base("case") + ".gdx-journal");
    const std::string bytes = journal(Base("case"));
    if (!bytes.empty()) WriteWholeFile(Base("case") + ".gdx-journal", bytes);
  }

  LayerState m_after;  // the torn layer's 21 features, as its rows hold them
};

// Beside the torn layer's files, journals copied, cut, damaged, forged
// or of other files: the layer opens with its 21 features, sound, at
// every opening, or (its metadata lost as well) is refused at every
// opening, with nothing written. No file grows past what the layer needs.
TEST_F(KelTornLayer, DamagedOrForeignJournalsLeaveTheLayerSoundOrRefusedAtEveryOpening) {
  // Far above what 21 features take, far below what a forged size makes.
  constexpr uintmax_t kMostBytes = 1 << 20;
  const std::string journal = WholeFile(Base("torn") + ".gdx-journal");
  const JournalFile read = ReadJournal(journal);
  ASSERT_EQ(JournalBytes(read), journal) << "the test's reading of the format";
  uint32_t metadataPage = 0;
  {
    std::unique_ptr<ITC_StorageManager> storage(Geo_OpenBlockManager(Base("template").c_str()));
    ASSERT_TRUE(storage->getExtra(metadataPage, 1));
  }

  const auto changed = [&](const std::function<void(JournalFile&)>& change) {
    JournalFile copy = read;
    change(copy);
    return JournalBytes(copy);
  };
  const struct {
    const char* name;
    std::function<std::string(const std::string& base)> journal;  // none when empty
    bool opens;
  } cases[] = {
      {"copied with its journal", [&](const std::string&) { return journal; }, true},
      {"journal deleted", [](const std::string&) { return std::string(); }, true},
      {"journal cut in its header", [&](const std::string&) { return journal.substr(0, 20); },
       true},
      {"journal cut in its first record", [&](const std::string&) { return journal.substr(0, 70); },
       true},
      {"header damaged",
       [&](const std::string&) {
         std::string damaged = journal;
         damaged[13] ^= 0x40;
         return damaged;
       },
       true},
      {"data size of 1 TiB",
       [&](const std::string&) {
         return changed([](JournalFile& j) { j.dataSize = uint64_t(1) << 40; });
       },
       true},
      {"a page far past the data file",
       [&](const std::string&) {
         return changed([](JournalFile& j) { j.records.front().page = 0x7FFFF; });
       },
       true},
      {"a page longer than a page",
       [&](const std::string&) {
         return changed([](JournalFile& j) { j.records.front().bytes += std::string(100, 'x'); });
       },
       true},
      {"another layer's journal",
       [&](const std::string&) { return WholeFile(Base("other") + ".gdx-journal"); }, true},
      {"first form, these files",
       [&](const std::string& base) { return JournalBytes(FirstFormOf(read, base)); }, true},
      {"first form, other files",
       [&](const std::string& base) { return JournalBytes(FirstFormOf(read, base, 1)); }, true},
      {"first form, these files, data size of 1 TiB",
       [&](const std::string& base) {
         JournalFile first = FirstFormOf(read, base);
         first.dataSize = uint64_t(1) << 40;
         return JournalBytes(first);
       },
       true},
      {"metadata lost, header damaged",
       [&](const std::string& base) {
         std::fstream data(base + ".gdt", std::ios::binary | std::ios::in | std::ios::out);
         data.seekp(std::streamoff(metadataPage) * 4096);
         data << std::string(4096, '\0');
         std::string damaged = journal;
         damaged[13] ^= 0x40;
         return damaged;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.journal);
    if (c.opens) {
      ExpectSound("case", {m_after}, false);
      ExpectSound("case", {m_after});
    } else {
      std::map<std::string, std::string> files;
      for (const char* extension : {".db", ".gdx", ".gdt", ".gdx-journal"})
        files[extension] = WholeFile(Base("case") + extension);
      for (int opening = 0; opening < 2; ++opening) {
        EXPECT_FALSE(Load("case")) << "opening " << opening;
        for (const auto& [extension, held] : files)
          EXPECT_EQ(WholeFile(Base("case") + extension), held) << extension << " was written";
      }
    }
    for (const char* extension : {".db", ".gdx", ".gdt"})
      EXPECT_LE(std::filesystem::file_size(Base("case") + extension), kMostBytes) << extension;
  }
}

// A rebuild ended at each pass of its write steps, beside a journal that
// could not be matched (and is set aside) or with the journal deleted
// (and the counters disagreeing): the next opening rebuilds again, and
// the layer opens sound with its 21 features.
TEST_F(KelTornLayer, ARebuildEndedAtAnyWriteStepIsDoneAgainAtTheNextOpening) {
  const std::string other = WholeFile(Base("other") + ".gdx-journal");
  const struct {
    const char* name;
    std::string journal;
  } cases[] = {{"another layer's journal", other}, {"journal deleted", ""}};
  for (const auto& c : cases) {
    int ended = 0;
    for (long pass = 1;; ++pass) {
      SCOPED_TRACE(std::string(c.name) + ", pass " + std::to_string(pass));
      Arrange([&](const std::string&) { return c.journal; });
      const int status = Wait(Start([&](int) {
        g_stepName = nullptr;
        g_passesLeft = pass;
        Geo_SetWriteStepHook(EndAtStep);
        Gis_ObjPtr<ITF_Layer> layer = Load("case");
        _exit(layer ? 0 : 1);
      }));
      ASSERT_TRUE(WIFEXITED(status));
      ExpectSound("case", {m_after});
      if (WEXITSTATUS(status) != kEndedAtStep) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the rebuild refused the layer";
        break;
      }
      ++ended;
      if (HasFailure()) break;
    }
    std::printf("rebuild, %s: ended at %d passes\n", c.name, ended);
    // The journal, the pages, the index and the journal's removal.
    EXPECT_GE(ended, 4) << c.name;
  }
}

}  // namespace
