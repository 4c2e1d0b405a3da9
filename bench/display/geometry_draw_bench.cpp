// Stored line features drawn from their records against plain QPainter:
// 100,000 path records of 10 vertices on a 480x640 RGB32 surface, read,
// thinned, clipped where they reach beyond the view and drawn through the
// drawing layer by DrawGeometryStream, and the same polylines drawn with
// one QPainter, in the same run; the ratio of their times is printed at
// the end (target: at most 2).
//
// Shapes are map-feature sized (draw_bench.h). The view shows map point
// (x, 640 - y) at device pixel (x, y).
#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_ratio.h"
#include "core/gis_memory_stream.h"
#include "core/stream_io.h"
#include "display/gis_display_trans.h"
#include "display/stream_drawing.h"
#include "draw_bench.h"

namespace {

using namespace korvath_map;
using namespace ombrix_bench;

// The shapes as one stream of path records, and the surface's view.
struct Records {
  Gis_ObjPtr<ITF_StreamX> stream{new Gis_MemoryStream()};
  Gis_ObjPtr<ITF_DisplayTrans> trans{new Gis_DisplayTrans()};
  Records() {
    RECT frame{0, 0, kDrawWidth, kDrawHeight};
    trans->SetDeviceFrame(&frame);
    const double centre[2] = {kDrawWidth / 2.0, kDrawHeight / 2.0};
    trans->SetCenter(centre);

    const DrawShapes& shapes = TheDrawShapes();
    ByteWriter out(size_t{kDrawShapes} * (8 + 25 * kDrawVertices));
    for (int s = 0; s < kDrawShapes; ++s) {
      out.U32(kGeometryPath);
      out.U32(kDrawVertices);
      for (int v = 0; v < kDrawVertices; ++v) {
        const POINT& p = shapes.points[size_t(s * kDrawVertices + v)];
        out.F64(p.x);
        out.F64(kDrawHeight - p.y);
        out.F64(0.0);
        out.U8(0);
      }
    }
    out.WriteTo(stream.get());
  }
};

const Records& TheRecords() {
  static const Records records;
  return records;
}

void StreamPaths(benchmark::State& state) {
  const Records& r = TheRecords();
  LayerCanvas canvas;
  for (auto _ : state) {
    r.stream->Seek(0, kSeekBegin);
    for (int i = 0; i < kDrawShapes; ++i) DrawGeometryStream(r.stream, r.trans, canvas.dc);
  }
}

BENCHMARK(StreamPaths)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterPolylines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheRecords();
  const Seconds seconds = RunAndKeepTimes();
  if (const auto r = Ratio(seconds, "StreamPaths/iterations:3", "QPainterPolylines/iterations:3"))
    std::printf("Path records: DrawGeometryStream / QPainter = %.2f (target <= 2.00)\n", *r);
  benchmark::Shutdown();
  return 0;
}
