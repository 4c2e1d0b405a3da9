// The attribute query's id selection against the sqlite3 tool in the same
// run: three "contains" conditions (a text, an integer and a floating-point
// column) on a vector layer of 100,000 points, through the agent, beside
// the sqlite3 tool running the layer's statement on the layer's own table
// with the patterns written as literals. The tool's time includes its
// start. The ratio is printed at the end (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_point_layer.h"
#include "bench_ratio.h"
#include "core/gis_class_registry.h"
#include "itf_vector_layer_agent.h"
#include "layers/gis_kel_layer.h"
#include "peer_program.h"
#include "temp_folder.h"

using namespace korvath_map;

namespace {

constexpr int kFeatures = ombrix_bench::kGridFeatures;
const wchar_t* const kFields[] = {L"s", L"n", L"d"};
const wchar_t* const kTexts[] = {L"name 1", L"7", L".5"};
const char kStatement[] =
    "select F_id, \"s\", \"n\", \"d\" from prop not indexed "
    "where \"s\" like '%name 1%' escape '\\' and \"n\" like '%7%' escape '\\' "
    "and \"d\" like '%.5%' escape '\\';";

// The layer of 100,000 points with its three columns, and an agent on it.
struct Scene {
  ombrix_test::TempFolder folder;
  std::string database = folder.join("bench.db");
  Gis_ObjPtr<ITF_Layer> layer = ombrix_bench::NewPointLayer(database);
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;

  Scene() {
    auto* kel = static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer.get()));
    ombrix_bench::FillPointLayer(kel, kFeatures, ombrix_bench::GridX, ombrix_bench::GridY);
    kel->Flush();
    Gis_ObjPtr<ITF_Obj> made;
    CreateObjectByName(L"Gis_VectorLayerAgent", &made);
    agent.QueryFrom(made.get(), L"ITF_VectorLayerAgent");
    agent->Attach(layer.get());
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void LayerSelect(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    ITF_IntArray* ids = nullptr;
    scene.agent->SelectIdsWhere(3, kFields, kTexts, &ids);
    state.counters["hits"] = double(ids ? ids->GetCount() : 0);
    if (ids) ids->Release();
  }
}

void SqliteToolSelect(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", scene.database, kStatement});
    if (run.status != 0) state.SkipWithError(run.errors.c_str());
    benchmark::DoNotOptimize(run.output.size());
  }
}

BENCHMARK(LayerSelect)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SqliteToolSelect)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r = ombrix_bench::Ratio(seconds, "LayerSelect/iterations:10",
                                         "SqliteToolSelect/iterations:10"))
    std::printf("Attribute query: layer / sqlite3 tool = %.2f (target <= 1.50)\n", *r);
  benchmark::Shutdown();
  return 0;
}
