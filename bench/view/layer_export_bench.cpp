// The layer export beside peers doing the same work in the same run, on a
// layer of 100,000 points with four text attributes:
//   CSV of all of them  beside  the sqlite3 tool dumping the layer's prop
//                               table in its CSV mode (target: within 3x);
//   XLS of 60,000       beside  LibreOffice converting our CSV of those
//                               60,000 to XLS, its start-up included
//                               (target: no slower).
// The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "engine_binding/engine_binding.h"
#include "engine_program.h"
#include "feature_grid.h"
#include "geo_path.h"
#include "layer_export/layer_export.h"
#include "new_kel_layer.h"
#include "peer_program.h"
#include "temp_folder.h"

using namespace korvath_map;
namespace fs = std::filesystem;

namespace {

constexpr int kAllFeatures = ombrix_bench::kGridFeatures;
// An XLS sheet holds at most 65,536 rows, so the full 100,000 points would not fit at one row
// each; 60,000 do.
constexpr int kWorkbookFeatures = 60000;

// A point layer of `count` grid points, each with four attributes.
Gis_ObjPtr<ITF_Layer> WriteLayer(const std::string& path, int count) {
  Gis_ObjPtr<Gis_Fields> fields(new Gis_Fields());
  for (const wchar_t* name : {L"编号", L"名称", L"类型", L"备注"})
    fields->AddField(name, kFieldText, 0, 1, L"");
  Gis_ObjPtr<ITF_Layer> layer = ombrix_bench::NewKelLayer(path, kGeometryPoint, fields.get());
  auto* kel = static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer.get()));
  // The callback gives the point and its attribute texts, one per line in the order the fields
  // were added above. For i = 100 the texts are J100, well 3 (100 % 97), cast iron and checked 2
  // (100 % 7).
  ombrix_bench::FillKelLayer(kel, count, [](int i) {
    std::string values = "J";
    values += std::to_string(i) + "\nwell " + std::to_string(i % 97);
    values += "\ncast iron\nchecked " + std::to_string(i % 7) + "\n";
    return std::pair(ombrix_bench::PointAt(ombrix_bench::GridX(i), ombrix_bench::GridY(i)), values);
  });
  return layer;
}

// The member order matters: the folder must exist before the paths and layers are made in it, and
// members are destroyed in reverse, so both layers are released before the folder goes.
struct Layers {
  ombrix_test::TempFolder data;
  std::string allPath = data.join("all.db");
  std::string workbookPath = data.join("sixty.db");
  Gis_ObjPtr<ITF_Layer> all = WriteLayer(allPath, kAllFeatures);
  Gis_ObjPtr<ITF_Layer> sixty = WriteLayer(workbookPath, kWorkbookFeatures);
};

bool ExportTo(const std::string& path, ITF_Layer* layer, bool csv) {
  // Removes the file left by the previous iteration; a missing file is no error here. The removal
  // is part of the time measured.
  fs::remove(path);
  CLayerExport exporter;
  return exporter.Export(Geo_PathFromNative(path), layer, csv, false, false, false) ==
         CLayerExport::kExported;
}

void OurCsv(benchmark::State& state, Layers& layers) {
  for (auto _ : state)
    if (!ExportTo(layers.data.join("all.csv"), layers.all.get(), true))
      state.SkipWithError("the export failed");
}

void SqliteCsvDump(benchmark::State& state, Layers& layers) {
  for (auto _ : state) {
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"/usr/bin/sqlite3", "-csv", layers.allPath, "select * from prop"});
    if (run.status != 0) state.SkipWithError("sqlite3 failed");
  }
}

void OurXls(benchmark::State& state, Layers& layers) {
  for (auto _ : state)
    if (!ExportTo(layers.data.join("sixty.xls"), layers.sixty.get(), false))
      state.SkipWithError("the export failed");
}

void OfficeXls(benchmark::State& state, Layers& layers) {
  const std::string csv = layers.data.join("sixty.csv");
  // Written before the loop, so our own CSV export is not counted in the peer's time. If it fails,
  // the skipped state makes the loop below run no iterations.
  if (!ExportTo(csv, layers.sixty.get(), true)) state.SkipWithError("the CSV export failed");
  // A profile of its own keeps the conversion apart from the user's LibreOffice settings and any
  // instance already running. All iterations share it, so only the first one starts with an empty
  // profile.
  const ombrix_test::TempFolder profile, out;
  for (auto _ : state) {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
        {"soffice", "--headless", "-env:UserInstallation=file://" + profile.path(),
         "--infilter=CSV:44,34,67", "--convert-to", "xls", "--outdir", out.path(), csv});
    // soffice names its output after the input, sixty.csv giving sixty.xls. The file is checked as
    // well because soffice can exit with 0 without having converted anything.
    if (run.status != 0 || !fs::exists(out.join("sixty.xls")))
      state.SkipWithError("soffice failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which reads the platform setting made here, and before the
  // layers, which need the engine loaded. Declared first, it is also destroyed last.
  const ombrix_bench::EngineProgramFolder program;
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Layers layers;
  using Run = void (*)(benchmark::State&, Layers&);
  const std::pair<const char*, Run> runs[] = {{"OurCsv", OurCsv},
                                              {"SqliteCsvDump", SqliteCsvDump},
                                              {"OurXls", OurXls},
                                              {"OfficeXls", OfficeXls}};
  // std::ref passes the one set of layers to every run instead of a copy. The fixed iteration
  // count becomes part of each benchmark's name, as in OurCsv/iterations:3, so changing it means
  // changing the names in the ratio table below.
  for (const auto& [name, run] : runs)
    benchmark::RegisterBenchmark(name, run, std::ref(layers))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  const struct {
    const char* ours;
    const char* peer;
    const char* what;
    double target;
  } ratios[] = {{"OurCsv/iterations:3", "SqliteCsvDump/iterations:3", "CSV of 100,000 points", 3},
                {"OurXls/iterations:3", "OfficeXls/iterations:3", "XLS of 60,000 points", 1}};
  // A pair without a ratio prints nothing, and a missed target shows only in the printed line: the
  // exit code stays 0.
  for (const auto& r : ratios)
    if (const auto ratio = ombrix_bench::Ratio(seconds, r.ours, r.peer))
      std::printf("%s: ours / peer = %.2f (target <= %.0f)\n", r.what, *ratio, r.target);
  benchmark::Shutdown();
  return 0;
}
