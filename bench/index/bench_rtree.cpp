// Bulk insertion of 1,000,000 boxes and 10,000 window queries of 0.1 % and
// 1 % of the extent, with the vector layers' settings (page 4096, R*, fill
// 0.5, capacities 25), beside SQLite's R*Tree module (file-backed, same
// data, one transaction) and Boost.Geometry's in-memory rtree. Each of our
// insertions also rewrites the tree header, as the layers' trees do.

#include "bench_ratio.h"
#include "index/geo_block_manager.h"
#include "index/geo_cache_rtree.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

constexpr size_t kBoxes = 1000000;
constexpr size_t kQueries = 10000;
constexpr double kExtent = 100000.0;

using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using BValue = std::pair<BBox, uint32_t>;

struct Rect {
  double low[2];
  double high[2];
};

// Positions stop at kExtent - side, so no rectangle reaches past the extent. The seed fixes the
// result: equal arguments give equal rectangles, which lets every structure be tested on the same
// data.
std::vector<Rect> makeRects(size_t count, double side, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> position(0.0, kExtent - side);
  std::uniform_real_distribution<double> size(0.0, side);
  std::vector<Rect> rects(count);
  for (Rect& r : rects)
    for (int k = 0; k < 2; ++k) {
      r.low[k] = position(random);
      // A side above 50 marks a query window, which gets its full size as a square; below that,
      // width and height are random. The boxes, with side 20, are thus 0 to 20 long on each axis.
      r.high[k] = r.low[k] + (side > 50.0 ? side : size(random));
    }
  return rects;
}

// The state shared by all cases: the boxes, the three structures filled from them and the times
// taken. A null tree, a null db or an empty boost means that structure hasn't been filled yet.
struct World {
  std::filesystem::path dir;
  std::vector<Rect> boxes = makeRects(kBoxes, 20.0, 1);
  std::unique_ptr<ITC_StorageManager> storage;
  std::unique_ptr<ITC_SpatialIndex> tree;
  sqlite3* db = nullptr;
  bgi::rtree<BValue, bgi::rstar<25>> boost;
  ombrix_bench::KeptTimes seconds;  // by the run's label

  World() {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/bench_rtree_XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~World() {
    // Both files must be closed before the directory that holds them is removed.
    dropTree();
    closeSQLite();
    std::filesystem::remove_all(dir);
  }
  // The tree goes before the storage it writes to.
  void dropTree() {
    // On the first fill there is no storage yet, and the resets then do nothing.
    if (storage) storage->flush();
    tree.reset();
    storage.reset();
  }
  void closeSQLite() {
    if (db) sqlite3_close(db);
    // Null tells BM_Query_SQLite that the table has to be filled again.
    db = nullptr;
  }
};

World& world() {
  // The first call also generates the million boxes, so it costs noticeably more than later ones.
  static World w;
  return w;
}

void record(benchmark::State& state, const std::string& name, double elapsed) {
  // The cases use manual time, so the benchmark library reports this value and not its own clock.
  // The same value is kept under the label that main uses for its ratios.
  state.SetIterationTime(elapsed);
  world().seconds.Add(name, elapsed);
}

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each structure is filled anew by its insert case, and by a query case
// that finds it missing (run first, in any order or interleaved), before
// that one's clock starts. Each answers the seconds its insertions took.
double fillOurs(World& w) {
  // The old tree and storage must be gone before new ones are created under the same base name.
  w.dropTree();
  std::string base = (w.dir / "layer").string();
  w.storage.reset(Geo_CreateBlockManager(base.c_str(), 4096));
  uint32_t id = 0;
  w.tree.reset(Geo_CreateRTree(w.storage.get(), 0.5, 25, 25, 2, RSTAR, id));
  auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < w.boxes.size(); ++i) {
    Geo_Region r(w.boxes[i].low, w.boxes[i].high, 2);
    // The box's index serves as its id, as in the other two structures.
    w.tree->insertData(0, nullptr, r, uint32_t(i));
  }
  // Flushing is part of the timed work, as the COMMIT is for SQLite.
  w.storage->flush();
  return since(start);
}

double fillSQLite(World& w) {
  // Closing and then deleting the old file gives an empty database; in an old one, CREATE VIRTUAL
  // TABLE would fail because rt exists.
  w.closeSQLite();
  std::string file = (w.dir / "rtree.sqlite").string();
  std::filesystem::remove(file);
  sqlite3_open(file.c_str(), &w.db);
  sqlite3_exec(w.db, "CREATE VIRTUAL TABLE rt USING rtree(id, minx, maxx, miny, maxy)", nullptr,
               nullptr, nullptr);
  auto start = std::chrono::steady_clock::now();
  // Without an enclosing transaction each INSERT would be committed on its own, and the time would
  // mostly measure those commits.
  sqlite3_exec(w.db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(w.db, "INSERT INTO rt VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
  for (size_t i = 0; i < w.boxes.size(); ++i) {
    const Rect& b = w.boxes[i];
    // The table wants minimum and maximum by axis (minx, maxx, miny, maxy), whereas Rect keeps the
    // two low values together, hence the alternation.
    sqlite3_bind_int64(insert, 1, int64_t(i));
    sqlite3_bind_double(insert, 2, b.low[0]);
    sqlite3_bind_double(insert, 3, b.high[0]);
    sqlite3_bind_double(insert, 4, b.low[1]);
    sqlite3_bind_double(insert, 5, b.high[1]);
    sqlite3_step(insert);
    // A statement must be reset before it can take new values and run again.
    sqlite3_reset(insert);
  }
  // An unfinalized statement would make a later sqlite3_close refuse to close the database.
  sqlite3_finalize(insert);
  sqlite3_exec(w.db, "COMMIT", nullptr, nullptr, nullptr);
  return since(start);
}

double fillBoost(World& w) {
  // Emptying the tree happens before the clock starts, so only insertion is timed.
  w.boost.clear();
  auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < w.boxes.size(); ++i) {
    const Rect& b = w.boxes[i];
    // Inserted one at a time like the others; building the tree from the whole range at once would
    // use Boost's packing algorithm and not the R* insertion.
    w.boost.insert({BBox(BPoint(b.low[0], b.low[1]), BPoint(b.high[0], b.high[1])), uint32_t(i)});
  }
  return since(start);
}

void BM_Insert_Ours(benchmark::State& state) {
  for (auto _ : state) record(state, "insert ours", fillOurs(world()));
}

void BM_Insert_SQLite(benchmark::State& state) {
  for (auto _ : state) record(state, "insert sqlite", fillSQLite(world()));
}

void BM_Insert_Boost(benchmark::State& state) {
  for (auto _ : state) record(state, "insert boost", fillBoost(world()));
}

// Windows of the given share of the extent's area.
std::vector<Rect> windows(double share) {
  // The side is the square root of the share times the extent: 0.001 gives about 3162 and 0.01
  // gives 10,000. Both exceed 50, so makeRects returns full squares. The seed differs from that of
  // the boxes.
  return makeRects(kQueries, kExtent * std::sqrt(share), 2);
}

uint32_t countEntry(uintptr_t a, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t,
                    const uint8_t*, uint32_t) {
  // The first argument carries the address of the caller's counter, passed through the query as an
  // integer.
  ++*reinterpret_cast<uint64_t*>(a);
  return 0;
}

// Gives the same answer whatever it's handed, so no shape is treated differently from another.
uint32_t descend(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

// Only 1 and 10 are expected; every value but 1 is labelled 1%. The texts must match those main
// puts together.
std::string shareName(int perMille) { return perMille == 1 ? "0.1%" : "1%"; }

void BM_Query_Ours(benchmark::State& state) {
  World& w = world();
  // Needed when a filter or a different order runs this case before the insert one. The filling
  // falls outside the clock started below.
  if (!w.tree) fillOurs(w);
  std::vector<Rect> ws = windows(state.range(0) / 1000.0);
  for (auto _ : state) {
    // The total over all 10,000 windows, reported as a counter so that the structures' answers can
    // be compared.
    uint64_t found = 0;
    auto start = std::chrono::steady_clock::now();
    for (const Rect& r : ws)
      w.tree->intersectsWithQuery(countEntry, descend, reinterpret_cast<uintptr_t>(&found), 0, 0, 0,
                                  Geo_Region(r.low, r.high, 2));
    record(state, "query " + shareName(int(state.range(0))) + " ours", since(start));
    state.counters["found"] = double(found);
  }
}

void BM_Query_SQLite(benchmark::State& state) {
  World& w = world();
  if (!w.db) fillSQLite(w);
  std::vector<Rect> ws = windows(state.range(0) / 1000.0);
  sqlite3_stmt* select = nullptr;
  // Two boxes meet when each one's maximum reaches the other's minimum on both axes; touching
  // edges count. SQLite's R*Tree keeps coordinates as 32-bit floats rounded outwards, so its count
  // can be slightly higher than the others.
  sqlite3_prepare_v2(
      w.db, "SELECT id FROM rt WHERE maxx >= ?1 AND minx <= ?2 AND maxy >= ?3 AND miny <= ?4", -1,
      &select, nullptr);
  for (auto _ : state) {
    uint64_t found = 0;
    auto start = std::chrono::steady_clock::now();
    for (const Rect& r : ws) {
      sqlite3_bind_double(select, 1, r.low[0]);
      sqlite3_bind_double(select, 2, r.high[0]);
      sqlite3_bind_double(select, 3, r.low[1]);
      sqlite3_bind_double(select, 4, r.high[1]);
      while (sqlite3_step(select) == SQLITE_ROW) ++found;
      // Ends this window's result set; the next binds would fail on a statement still in progress.
      sqlite3_reset(select);
    }
    record(state, "query " + shareName(int(state.range(0))) + " sqlite", since(start));
    state.counters["found"] = double(found);
  }
  // Open statements would keep closeSQLite from closing the database.
  sqlite3_finalize(select);
}

void BM_Query_Boost(benchmark::State& state) {
  World& w = world();
  if (w.boost.empty()) fillBoost(w);
  std::vector<Rect> ws = windows(state.range(0) / 1000.0);
  for (auto _ : state) {
    uint64_t found = 0;
    auto start = std::chrono::steady_clock::now();
    for (const Rect& r : ws) {
      BBox box(BPoint(r.low[0], r.low[1]), BPoint(r.high[0], r.high[1]));
      // The iterator finds matches as it advances, so walking to the end does the whole query
      // without storing results.
      for (auto it = w.boost.qbegin(bgi::intersects(box)); it != w.boost.qend(); ++it) ++found;
    }
    record(state, "query " + shareName(int(state.range(0))) + " boost", since(start));
    state.counters["found"] = double(found);
  }
}

}  // namespace

// One iteration per run, since each pass is a complete fill. With manual time only what record
// receives is reported. Repetitions add further times under the same label, and main takes their
// median.
BENCHMARK(BM_Insert_Ours)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_SQLite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_Boost)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query_Ours)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query_SQLite)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query_Boost)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Taken after the runs. If a filter left some out, their labels are absent here.
  ombrix_bench::Seconds s = world().seconds.Medians();
  auto ratio = [&](const std::string& a, const std::string& b) {
    // The count checks come first because s[...] would create a missing entry as 0. The second
    // label is cut to its last word, so "query 0.1% boost" prints as "boost". Ours is the
    // numerator here, so smaller is better: 6 s against 3 s prints 2.00.
    if (s.count(a) && s.count(b) && s[b] > 0)
      std::printf("%-28s %8.3f s / %8.3f s = %6.2f\n",
                  (a + " : " + b.substr(b.rfind(' ') + 1)).c_str(), s[a], s[b], s[a] / s[b]);
  };
  std::printf(
      "\nratios (ours / reference; target: inserts <= 3 vs sqlite, queries <= 1 vs sqlite and "
      "<= 2.5 vs boost)\n");
  // These texts must equal the labels passed to record, including the percentages from shareName;
  // a pair that doesn't match is left out without a message.
  for (const char* op : {"insert", "query 0.1%", "query 1%"}) {
    ratio(std::string(op) + " ours", std::string(op) + " sqlite");
    ratio(std::string(op) + " ours", std::string(op) + " boost");
  }
  benchmark::Shutdown();
  return 0;
}
