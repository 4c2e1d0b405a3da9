// Vector layers killed while they write, as a dead battery kills the
// program: a child process edits the layer and ends at a named write step,
// at a drawn pass of any step, or when the parent kills it. Opening the
// layer afterwards must give it as it was before the interrupted edit or
// after it, with unique ids, a count that matches the rows, an R-tree
// entry for each row and none more, and room for a new feature.

#include "kel_layer_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "geo_block_manager.h"
#include "geo_cache_rtree.h"
#include "geo_write_steps.h"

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
  // states given, and takes a new feature under an id of its own.
  void ExpectSound(const std::string& name, const std::vector<LayerState>& allowed) {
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

    const uint32_t added = kel->AddFeature(SquareAt(900, 900, 1), ValuesFor(9), "");
    ASSERT_NE(added, 0u) << "the layer refuses a new feature";
    EXPECT_EQ(distinct.count(int32_t(added)), 0u);
    layer = nullptr;

    EXPECT_FALSE(std::filesystem::exists(Base(name) + ".gdx-journal"));
    std::multiset<uint32_t> rows(ids.begin(), ids.end());
    rows.insert(added);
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

}  // namespace
