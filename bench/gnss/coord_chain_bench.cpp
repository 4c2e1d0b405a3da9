// 1,000,000 random positions through the seven-parameter, Gauss-Krueger
// chain in both directions, beside PROJ's proj_trans_generic on the same
// pipeline in the same run; prints how much faster ours is per direction.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "geo_angles.h"
#include "geodesy/coord_transform.h"

namespace {
constexpr int kPoints = 1000000;
// One arc second in radians, pi / (180 * 3600).
constexpr double kArcSecond = 4.84813681109536e-6;
// Geographic to geocentric on WGS84, the seven-parameter shift, back to geographic on the
// Krassowsky ellipsoid, then transverse Mercator about 117 degrees with 500,000 m added to the
// easting. PROJ takes the rotations in arc seconds and the scale in parts per million. The numbers
// must stay equal to those in Ours(), and coordinate_frame fixes the sign of the rotations; under
// position_vector they would turn the other way.
const char kPipeline[] =
    "+proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert +x=100 +y=-87.5 "
    "+z=-62.3 +rx=0.8 +ry=-1.0 +rz=0.6 +s=3.2 +convention=coordinate_frame "
    "+step +inv +proj=cart +ellps=krass +step +proj=tmerc +lon_0=117 +x_0=500000 +ellps=krass";

// One array per coordinate, so that proj_trans_generic can walk each with a stride of one double.
struct Points {
  std::vector<double> x, y, z;
};

// Longitude, latitude (degrees) and height within 3 deg of the meridian 117.
const Points& Geographic() {
  static const Points p = [] {
    Points r;
    std::mt19937 random(14);
    std::uniform_real_distribution<double> lon(114, 120), lat(18, 53), h(-100, 3000);
    for (int i = 0; i < kPoints; ++i) {
      // x holds the longitude and y the latitude, the order in which the pipeline expects them.
      r.x.push_back(lon(random));
      r.y.push_back(lat(random));
      r.z.push_back(h(random));
    }
    return r;
  }();
  return p;
}

const CCoordTransform& Ours() {
  static const CCoordTransform t = [] {
    CCoordTransform c;
    c.SetTargetEllipsoid(EllipsoidParam(kEllipsoidBeijing1954));
    ProjectionParam p;
    p.kind = kProjectionGauss;
    c.SetProjParam(p);
    // The same parameters as in kPipeline in other units: rotations in radians, so 0.8 arc seconds
    // become about 3.88e-6, and the scale as a factor, so 3.2 parts per million become 1.0000032.
    c.SetSevenParams(
        {100, -87.5, -62.3, 0.8 * kArcSecond, -1.0 * kArcSecond, 0.6 * kArcSecond, 1 + 3.2e-6});
    return c;
  }();
  return t;
}

// The plane coordinates of every point, for the inverse direction.
const Points& Plane() {
  static const Points p = [] {
    const Points& g = Geographic();
    // The arrays get their full size first because the loop writes by index.
    Points r{std::vector<double>(kPoints), std::vector<double>(kPoints),
             std::vector<double>(kPoints)};
    for (int i = 0; i < kPoints; ++i)
      Ours().GeographicToPlane(g.x[i], g.y[i], g.z[i], r.x[i], r.y[i], r.z[i]);
    return r;
  }();
  return p;
}

void OursForward(benchmark::State& state) {
  const Points& in = Geographic();
  // Sized before the loop, so the timed part allocates no output arrays.
  Points out{std::vector<double>(kPoints), std::vector<double>(kPoints),
             std::vector<double>(kPoints)};
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i)
      Ours().GeographicToPlane(in.x[i], in.y[i], in.z[i], out.x[i], out.y[i], out.z[i]);
    benchmark::DoNotOptimize(out.x.data());
  }
}

void OursInverse(benchmark::State& state) {
  // Fetched before the loop: the first call runs the whole forward transformation, which must not
  // be timed here.
  const Points& in = Plane();
  Points out{std::vector<double>(kPoints), std::vector<double>(kPoints),
             std::vector<double>(kPoints)};
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i)
      Ours().PlaneToGeographic(in.x[i], in.y[i], in.z[i], out.x[i], out.y[i], out.z[i]);
    benchmark::DoNotOptimize(out.x.data());
  }
}

// PROJ transforms in place; each iteration starts from a fresh copy.
void Proj(benchmark::State& state, PJ_DIRECTION direction) {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(ctx, kPipeline);
  // proj_create answers null for a pipeline it can't set up. After SkipWithError the function has
  // to leave without running the loop, and frees the context on the way.
  if (!pj) {
    state.SkipWithError("PROJ refused the pipeline");
    proj_context_destroy(ctx);
    return;
  }
  // A copy, because the forward case rescales it and the shared points must stay in degrees for
  // OursForward.
  Points source = direction == PJ_FWD ? Geographic() : Plane();
  // The pipeline's first step takes radians. The inverse starts from plane metres, which need no
  // conversion. Converting here, before the loop, leaves it out of PROJ's time.
  if (direction == PJ_FWD)
    for (int i = 0; i < kPoints; ++i) {
      source.x[i] *= kDegToRad;
      source.y[i] *= kDegToRad;
    }
  for (auto _ : state) {
    // Without the fresh copy the second pass would transform the first one's results. The pause
    // keeps the copying out of the measurement.
    state.PauseTiming();
    Points p = source;
    state.ResumeTiming();
    const size_t sd = sizeof(double);
    // Each array has kPoints values one double apart. The null pointer with a count of 0 leaves
    // out the time coordinate.
    proj_trans_generic(pj, direction, p.x.data(), sd, kPoints, p.y.data(), sd, kPoints, p.z.data(),
                       sd, kPoints, nullptr, 0, 0);
    benchmark::DoNotOptimize(p.x.data());
  }
  // The transformation belongs to the context, so it's destroyed first.
  proj_destroy(pj);
  proj_context_destroy(ctx);
}

// BENCHMARK registers a function that takes only the state, so these two fix the direction.
void ProjForward(benchmark::State& state) { Proj(state, PJ_FWD); }
void ProjInverse(benchmark::State& state) { Proj(state, PJ_INV); }

BENCHMARK(OursForward)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ProjForward)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OursInverse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ProjInverse)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  // PROJ's time is divided by ours, so a value above 1 means ours is faster.
  const auto ratio = [&](const char* ours, const char* proj) {
    if (const auto r = ombrix_bench::Ratio(seconds, proj, ours))
      std::printf("%s: PROJ / ours = %.2f (target >= 1)\n", ours, *r);
  };
  ratio("OursForward/iterations:5", "ProjForward/iterations:5");
  ratio("OursInverse/iterations:5", "ProjInverse/iterations:5");
  benchmark::Shutdown();
  return 0;
}
