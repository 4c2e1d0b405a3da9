// WKB of 100,000 single-ring polygons, written and read through the entry
// points the main program uses (one memory stream per geometry), beside
// GEOS's WKB writer and reader on the same polygons in the same run. GEOS
// holds each polygon as a MultiPolygon of one Polygon, so both sides
// write the same bytes. Prints how much faster ours is per direction.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "carto_exports.h"
#include "core/gis_memory_stream.h"
#include "geometry/gis_polygon.h"

using namespace korvath_map;

namespace {

constexpr int kPolygons = 100000;

// Closed rings of 8 to 40 vertices around centres in a projected zone.
const std::vector<std::vector<Gis_PointXYZ>>& Rings() {
  // Built on the first call and shared afterwards, so our polygons and the GEOS ones come from the
  // same points in the same order.
  static const std::vector<std::vector<Gis_PointXYZ>> rings = [] {
    std::vector<std::vector<Gis_PointXYZ>> r(kPolygons);
    std::mt19937 random(8);
    std::uniform_real_distribution<double> east(400000, 600000), north(3000000, 4000000),
        radius(5, 200);
    std::uniform_int_distribution<int> count(8, 40);
    for (auto& ring : r) {
      double cx = east(random), cy = north(random);
      int n = count(random);
      for (int i = 0; i < n; ++i) {
        // The angles are evenly spaced and only the distance varies. With n = 8 the vertices lie
        // 45 degrees apart, so the ring runs once round its centre, counter-clockwise, and can't
        // cross itself however uneven the radii are.
        double a = 2 * M_PI * i / n, d = radius(random);
        ring.push_back({cx + d * std::cos(a), cy + d * std::sin(a), 0});
      }
      // Repeating the first point closes the ring, as WKB and GEOS both require; 8 vertices are
      // stored as 9 points.
      ring.push_back(ring.front());
    }
    return r;
  }();
  return rings;
}

std::vector<Gis_ObjPtr<ITF_Geometry>> OurPolygons() {
  std::vector<Gis_ObjPtr<ITF_Geometry>> polygons;
  for (const auto& points : Rings()) {
    Gis_ObjPtr<Gis_Ring> ring(new Gis_Ring());
    for (const Gis_PointXYZ& p : points) ring->AddPoint(&p, 0);
    Gis_ObjPtr<Gis_Polygon> polygon(new Gis_Polygon());
    polygon->AddRing(ring.get());
    polygons.emplace_back(polygon.get());
  }
  return polygons;
}

// Owns the context and every geometry made in it. The destructor frees the geometries before the
// context, since destroying them needs it.
struct GeosPolygons {
  GEOSContextHandle_t ctx = GEOS_init_r();
  std::vector<GEOSGeometry*> geometries;
  GeosPolygons() {
    for (const auto& points : Rings()) {
      // Two dimensions, so that the output holds x and y only.
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(points.size()), 2);
      for (unsigned i = 0; i < points.size(); ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, i, points[i].x, points[i].y);
      GEOSGeometry* polygon =
          GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
      // The collection takes ownership of the polygon, which in turn owns its ring, so only the
      // collection is kept and destroyed later.
      geometries.push_back(GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, &polygon, 1));
    }
  }
  ~GeosPolygons() {
    for (GEOSGeometry* g : geometries) GEOSGeom_destroy_r(ctx, g);
    GEOS_finish_r(ctx);
  }
};

void OursWrite(benchmark::State& state) {
  // The polygons are built before the loop, so their construction isn't timed.
  auto polygons = OurPolygons();
  size_t bytes = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows the size of one pass and not of all five. GeosWrite
    // counts the same way, and equal counters show that both sides wrote the same amount.
    bytes = 0;
    for (const auto& polygon : polygons) {
      // A new stream for each polygon, inside the timed loop: creating it and growing its buffer
      // is part of the measured cost.
      Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
      bytes += geometry2wkb(polygon.get(), stream.get());
      benchmark::DoNotOptimize(stream->GetBuffer());
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void GeosWrite(benchmark::State& state) {
  GeosPolygons polygons;
  // One writer serves all polygons, so its creation isn't timed.
  GEOSWKBWriter* writer = GEOSWKBWriter_create_r(polygons.ctx);
  // NDR is little-endian. Setting it keeps the output from depending on the byte order of the
  // machine.
  GEOSWKBWriter_setByteOrder_r(polygons.ctx, writer, GEOS_WKB_NDR);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (GEOSGeometry* g : polygons.geometries) {
      size_t size = 0;
      unsigned char* wkb = GEOSWKBWriter_write_r(polygons.ctx, writer, g, &size);
      benchmark::DoNotOptimize(wkb);
      bytes += size;
      // The caller owns the buffer GEOS returns. Freeing it here keeps memory level over the
      // passes and counts the release in GEOS's time, as the stream's is in ours.
      GEOSFree_r(polygons.ctx, wkb);
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  GEOSWKBWriter_destroy_r(polygons.ctx, writer);
}

// The WKB of every polygon, each in a stream of its own.
std::vector<Gis_ObjPtr<ITF_StreamX>> Encoded() {
  // Both readers take their input from here, so they decode identical bytes, all of them written
  // by geometry2wkb. The callers run this before their timed loops.
  std::vector<Gis_ObjPtr<ITF_StreamX>> streams;
  for (const auto& polygon : OurPolygons()) {
    Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
    geometry2wkb(polygon.get(), stream.get());
    streams.push_back(stream);
  }
  return streams;
}

void OursRead(benchmark::State& state) {
  auto streams = Encoded();
  for (auto _ : state) {
    for (const auto& stream : streams) {
      ITF_Geometry* read = nullptr;
      benchmark::DoNotOptimize(wkb2geometry(stream.get(), &read));
      // Letting the geometry go inside the loop times its release as well, matching
      // GEOSGeom_destroy_r in GeosRead.
      read->Release();
    }
  }
}

void GeosRead(benchmark::State& state) {
  auto streams = Encoded();
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSWKBReader* reader = GEOSWKBReader_create_r(ctx);
  for (auto _ : state) {
    for (const auto& stream : streams) {
      // GEOS parses straight from the stream's memory, without a stream object in between, and
      // returns a geometry that the caller must destroy.
      GEOSGeometry* read = GEOSWKBReader_read_r(
          ctx, reader, static_cast<unsigned char*>(stream->GetBuffer()), stream->GetSize());
      benchmark::DoNotOptimize(read);
      GEOSGeom_destroy_r(ctx, read);
    }
  }
  // The reader was created in this context, so it has to go before the context does.
  GEOSWKBReader_destroy_r(ctx, reader);
  GEOS_finish_r(ctx);
}

// The iteration count becomes part of each reported name, and the strings in main must follow it.
BENCHMARK(OursWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GeosWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OursRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GeosRead)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  // The reference time is the numerator, so values above 1 mean ours is faster: 0.2 s for GEOS
  // against 0.1 s for ours prints 2.00. The line is printed only if Ratio gives a value.
  const auto ratio = [&](const char* ours, const char* geos) {
    if (const auto r = ombrix_bench::Ratio(seconds, geos, ours))
      std::printf("%s: GEOS / ours = %.2f (target >= 1)\n", ours, *r);
  };
  ratio("OursWrite/iterations:5", "GeosWrite/iterations:5");
  ratio("OursRead/iterations:5", "GeosRead/iterations:5");
  benchmark::Shutdown();
  return 0;
}
