// Clipping 100,000 random polylines and polygons to a view rectangle with
// our point-list clipping beside GEOS's rectangle clipping, in one run.

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "geometry/envelope_clip.h"

using namespace korvath_map;

namespace {

// Each side clips this many lines and as many rings, so one pass of either benchmark makes 200,000
// clip calls.
constexpr int kShapes = 100000;
// Y grows upwards, so top is greater than bottom. Shape centres are drawn from -2 to 2 on both
// axes, which puts about a quarter of them inside this view.
const Gis_EnvelopeRect kView{-1, 1, 1, -1};  // left, top, right, bottom

struct Data {
  std::vector<ClipPointList> lines, rings;  // ours, built once
  GEOSContextHandle_t geos = GEOS_init_r();
  std::vector<GEOSGeometry*> geosLines, geosRings;

  Data() {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < kShapes; ++i) {
      // Shapes around the view: some inside, some across its border, some outside.
      const double cx = -2 + 4 * unit(rng), cy = -2 + 4 * unit(rng);
      // A random walk of 20 points in all, each step at most 0.3 along either axis.
      ClipPointList line{{cx, cy, 0}};
      for (int k = 1; k < 20; ++k)
        line.push_back({line.back().x + 0.3 * (unit(rng) * 2 - 1),
                        line.back().y + 0.3 * (unit(rng) * 2 - 1), 0});
      // Sorting the angles takes the vertices round the centre in turn; left unsorted, the edges
      // would cross one another at random.
      std::vector<double> angles(20);
      for (double& a : angles) a = unit(rng) * 2 * M_PI;
      std::sort(angles.begin(), angles.end());
      ClipPointList ring;
      for (double a : angles) {
        const double r = 0.1 + 0.6 * unit(rng);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
      }
      // GEOS accepts a linear ring only when its last point equals its first, so the 20 vertices
      // become 21 points.
      ring.push_back(ring.front());
      // The GEOS copies must be made before the moves below empty the point lists. The line string
      // takes over the sequence, so nobody frees it separately.
      geosLines.push_back(GEOSGeom_createLineString_r(geos, Sequence(line)));
      // The polygon owns its shell and the shell its sequence, so destroying the polygon frees all
      // three.
      geosRings.push_back(GEOSGeom_createPolygon_r(
          geos, GEOSGeom_createLinearRing_r(geos, Sequence(ring)), nullptr, 0));
      lines.push_back(std::move(line));
      rings.push_back(std::move(ring));
    }
  }
  ~Data() {
    // The geometries go first because destroying them still needs the context.
    for (auto* g : geosLines) GEOSGeom_destroy_r(geos, g);
    for (auto* g : geosRings) GEOSGeom_destroy_r(geos, g);
    GEOS_finish_r(geos);
  }
  GEOSCoordSequence* Sequence(const ClipPointList& points) {
    // Two dimensions: the z of our points, which is 0 throughout, isn't passed on.
    auto* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(points.size()), 2);
    for (unsigned i = 0; i < points.size(); ++i)
      GEOSCoordSeq_setXY_r(geos, seq, i, points[i].x, points[i].y);
    return seq;
  }
};

Data& Shapes() {
  static Data data;
  return data;
}

void OursClip(benchmark::State& state) {
  Data& data = Shapes();
  for (auto _ : state) {
    // The sum only keeps the clipping from being optimised away. It isn't comparable with the one
    // in GeosClip: a line cut into two runs adds 2 here, but its clipped geometry adds 1 there.
    size_t kept = 0;
    for (const auto& line : data.lines) {
      ClipRunList runs;
      ClipPolylineToEnvelope(line, runs, &kView);
      kept += runs.size();
    }
    for (const auto& ring : data.rings) {
      ClipPointList out;
      kept += ClipPolygonToEnvelope(ring, out, &kView);
    }
    benchmark::DoNotOptimize(kept);
  }
}

void GeosClip(benchmark::State& state) {
  Data& data = Shapes();
  for (auto _ : state) {
    size_t kept = 0;
    for (auto* shapes : {&data.geosLines, &data.geosRings}) {
      for (auto* g : *shapes) {
        GEOSGeometry* clipped =
            GEOSClipByRect_r(data.geos, g, kView.left, kView.bottom, kView.right, kView.top);
        // GEOS answers null when clipping fails; such a shape adds nothing, like an empty result.
        kept += clipped && !GEOSisEmpty_r(data.geos, clipped);
        GEOSGeom_destroy_r(data.geos, clipped);
      }
    }
    benchmark::DoNotOptimize(kept);
  }
}

// Iterations(5) puts "/iterations:5" into the reported name, and main looks the times up by that
// full name, so a new count must be changed there too.
BENCHMARK(OursClip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GeosClip)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Shapes();  // built before timing
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r = ombrix_bench::Ratio(seconds, "GeosClip/iterations:5", "OursClip/iterations:5"))
    std::printf("clipping: GEOS / ours = %.2f (target >= 1)\n", *r);
  benchmark::Shutdown();
  return 0;
}
