// The vector layer against plain SQLite doing the same work in the same
// run: 100,000 points with three attributes added in one transaction
// (the layer with auto-store off), then 10,000 features read by random
// id. The reference keeps the same rows in a table with an index on the
// id and the boxes in an R*Tree virtual table, and reads a row by id.
// The ratios are printed at the end (target: each at most 2).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <string>

#include "bench_point_layer.h"
#include "bench_ratio.h"
#include "temp_folder.h"

using namespace korvath_map;

namespace {

// Both sides use these counts, so the printed ratios compare equal work. The stored ids are
// expected to run from 1 to kFeatures, and the random reads draw from that range.
constexpr int kFeatures = 100000;
constexpr int kReads = 10000;

// X takes the remainder and Y the whole quotient of i by 1000, which lays the points out as 100
// rows of 1000 with no two at the same place. Point 2345 is column 345 of row 2, at (501207.5,
// 3000008.5).
double X(int i) { return 500000.0 + (i % 1000) * 3.5; }
double Y(int i) { return 3000000.0 + (i / 1000) * 4.25; }
Gis_ObjPtr<ITF_Layer> NewLayer(const ombrix_test::TempFolder& folder) {
  return ombrix_bench::NewPointLayer(folder.join("bench.db"));
}

void LayerFill(Gis_KelLayer* layer) { ombrix_bench::FillPointLayer(layer, kFeatures, X, Y); }

// Folder, layer and fill are all made inside the timed loop, so creating and releasing them counts
// too. PlainAdd has the same shape.
void LayerAdd(benchmark::State& state) {
  for (auto _ : state) {
    ombrix_test::TempFolder folder;
    Gis_ObjPtr<ITF_Layer> layer = NewLayer(folder);
    // The cast is unchecked and relies on NewLayer having made a Gis_KelLayer.
    LayerFill(static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer.get())));
  }
}

void LayerRead(benchmark::State& state) {
  ombrix_test::TempFolder folder;
  Gis_ObjPtr<ITF_Layer> layer = NewLayer(folder);
  auto* kel = static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer.get()));
  LayerFill(kel);
  // PlainRead uses the same seed, so both sides ask for the same sequence of ids. The generator
  // lives outside the timed loop, so later iterations go on to new ids.
  std::mt19937 random(25);
  for (auto _ : state) {
    for (int i = 0; i < kReads; ++i) {
      Gis_ObjPtr<ITF_VectorFeature> feature;
      // The remainder is 0 to 99999, and adding 1 gives ids 1 to 100000.
      kel->GetFeature(1 + random() % kFeatures, &feature);
      benchmark::DoNotOptimize(feature.get());
    }
  }
}

// The same rows in plain SQLite: the values bound as the layer binds
// them, the point's box in an R*Tree table.
struct Plain {
  ombrix_test::TempFolder folder;
  sqlite3* db = nullptr;
  Plain() {
    sqlite3_open(folder.join("plain.db").c_str(), &db);
    sqlite3_exec(db,
                 "create table prop(MBR blob, F_Geo blob, F_id int, \"n\" int, \"d\" float(6), "
                 "\"s\" char(128));"
                 "create index prop_F_id on prop(F_id);"
                 "create virtual table boxes using rtree(id, minx, maxx, miny, maxy);",
                 nullptr, nullptr, nullptr);
  }
  ~Plain() { sqlite3_close(db); }
  void Fill() {
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_stmt* box = nullptr;
    sqlite3_prepare_v2(db, "insert into prop values (?, ?, ?, ?, ?, ?)", -1, &row, nullptr);
    sqlite3_prepare_v2(db, "insert into boxes values (?, ?, ?, ?, ?)", -1, &box, nullptr);
    for (int i = 0; i < kFeatures; ++i) {
      const double coords[4] = {X(i), Y(i), X(i), Y(i)};
      const std::string n = std::to_string(i), d = std::to_string(i * 0.5),
                        s = "name " + std::to_string(i);
      sqlite3_bind_blob(row, 1, coords, sizeof coords, SQLITE_TRANSIENT);
      // Only the first 24 of the 32 bytes are stored. PlainRead never decodes them.
      sqlite3_bind_blob(row, 2, coords, 24, SQLITE_TRANSIENT);
      sqlite3_bind_int(row, 3, i + 1);
      // The number is bound as text, and the column's int affinity makes SQLite store "7" as the
      // integer 7. The float column converts "3.5" in the same way.
      sqlite3_bind_text(row, 4, n.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(row, 5, d.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(row, 6, s.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(row);
      // A stepped statement must be reset before it can be bound again for the next point.
      sqlite3_reset(row);
      sqlite3_bind_int(box, 1, i + 1);
      for (int k = 0; k < 4; ++k) sqlite3_bind_double(box, 2 + k, coords[k % 2 ? 2 : 0] + k / 2);
      sqlite3_step(box);
      sqlite3_reset(box);
    }
    sqlite3_finalize(row);
    sqlite3_finalize(box);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
  }
};

void PlainAdd(benchmark::State& state) {
  for (auto _ : state) {
    Plain plain;
    plain.Fill();
  }
}

// The store is filled once before the timed loop, so only the lookups are measured.
void PlainRead(benchmark::State& state) {
  Plain plain;
  plain.Fill();
  sqlite3_stmt* row = nullptr;
  sqlite3_stmt* box = nullptr;
  sqlite3_prepare_v2(plain.db, "select MBR, F_Geo, \"n\", \"d\", \"s\" from prop where F_id = ?",
                     -1, &row, nullptr);
  sqlite3_prepare_v2(plain.db, "select * from boxes where id = ?", -1, &box, nullptr);
  std::mt19937 random(25);
  for (auto _ : state) {
    for (int i = 0; i < kReads; ++i) {
      const int id = 1 + random() % kFeatures;
      sqlite3_bind_int(row, 1, id);
      // Result columns count from 0, so 4 is "s", the last one selected.
      if (sqlite3_step(row) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(row, 4));
      sqlite3_reset(row);
      sqlite3_bind_int(box, 1, id);
      if (sqlite3_step(box) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(box, 1));
      sqlite3_reset(box);
    }
  }
}

// The fixed iteration count becomes part of the benchmark's reported name, as in
// "LayerAdd/iterations:2". Changing it here means changing the matching name in main.
BENCHMARK(LayerAdd)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PlainAdd)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(LayerRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  const struct {
    const char *step, *layer, *plain;
  } pairs[] = {{"adds", "LayerAdd/iterations:2", "PlainAdd/iterations:2"},
               {"reads", "LayerRead/iterations:3", "PlainRead/iterations:3"}};
  // A pair for which Ratio returns nothing is left out. A ratio over the target is only printed,
  // and the exit status stays 0.
  for (const auto& pair : pairs)
    if (const auto r = ombrix_bench::Ratio(seconds, pair.layer, pair.plain))
      std::printf("Vector layer %s: layer / plain SQLite = %.2f (target <= 2.00)\n", pair.step, *r);
  benchmark::Shutdown();
  return 0;
}
