// One debugger output for the whole process: the engine's R-tree, the
// seven-parameter estimate of app_geodesy and a caller of the drawing layer
// all write to the sink a test installs through the drawing layer's header.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gdi/system_time.h"
#include "geodesy/coord_transform.h"
#include "index/geo_block_manager.h"
#include "index/geo_cache_rtree.h"
#include "target_transform.h"
#include "temp_folder.h"

namespace {

void Collect(const wchar_t* text, void* context) {
  static_cast<std::vector<std::wstring>*>(context)->push_back(text);
}

uint32_t Keep(uintptr_t, uintptr_t, uintptr_t, uintptr_t, ITC_Shape*, uint32_t, const uint8_t*,
              uint32_t) {
  return 0;
}
uint32_t Descend(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

// One box in a tree on storage files in a temporary folder, and a window
// query over it.
void QueryAnRTree() {
  const ombrix_test::TempFolder folder;
  std::unique_ptr<ITC_StorageManager> storage(
      Geo_CreateBlockManager(folder.join("layer").c_str(), 4096));
  uint32_t indexId = 0;
  std::unique_ptr<ITC_SpatialIndex> tree(
      Geo_CreateRTree(storage.get(), 0.4, 25, 25, 2, RSTAR, indexId));
  const double low[2] = {0, 0}, high[2] = {1, 1}, windowHigh[2] = {2, 2};
  tree->insertData(0, nullptr, Geo_Region(low, high, 2), 1);
  tree->intersectsWithQuery(Keep, Descend, 0, 0, 0, 0, Geo_Region(low, windowHigh, 2));
  storage->flush();
}

void EstimateSevenParameters() {
  CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
  const std::vector<ControlPoint> points = {Point(116.391, 39.907, 44.5, 4419000.5, 449000.25, 40),
                                            Point(118.7969, 32.0603, 12, 3550000, 670000, 10),
                                            Point(115, 37, 300, 4096000, 322000, 290)};
  std::array<double, 7> sigmas;
  std::vector<double> observationSigmas;
  EXPECT_EQ(t.EstimateSevenParams(points, sigmas, observationSigmas), 1);
}

TEST(ProcessDebugSink, EngineGnssAndDrawingLayerReachOneSink) {
  std::vector<std::wstring> got;
  SetDebugOutputSink(Collect, &got);
  QueryAnRTree();
  EstimateSevenParameters();
  OutputDebugString(L"draw pass cancelled\n");
  SetDebugOutputSink(nullptr, nullptr);

  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].rfind(L"QUERY_TIME = ", 0), 0u) << got[0];
  EXPECT_EQ(got[1].rfind(L"X:", 0), 0u) << got[1];
  EXPECT_EQ(got[2], L"draw pass cancelled\n");
}

}  // namespace
