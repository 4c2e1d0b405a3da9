// The sketches' device pixels kept between refreshes: after every kind of
// change (a vertex added, the last one taken back, one moved, the sketch
// emptied, the map panned or zoomed, the window resized) the kept pixels
// are those a fresh conversion of the whole sketch gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "view/sketch_device_cache.h"
#include "view/sketch_runs.h"
#include "view_fixture.h"

namespace view_test {
namespace {

class SketchDeviceCacheTest : public ViewTest {
 protected:
  std::vector<POINT> Fresh(const std::vector<SketchVertex>& sketch) {
    std::vector<POINT> device;
    for (const SketchVertex& v : sketch) device.push_back(Device({v.x, v.y, v.z}));
    return KeepDistinctVertices(device);
  }
  SketchVertex Near(double dx, double dy) { return {centre.x + dx, centre.y + dy, 0}; }
  Gis_PointXYZ centre{};
};

bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const POINT& p, const POINT& q) { return p.x == q.x && p.y == q.y; });
}

TEST_F(SketchDeviceCacheTest, KeptPixelsFollowEveryChangeOfSketchAndMap) {
  StartInProject();
  centre = FixPosition();
  std::vector<SketchVertex> sketch;
  for (int i = 0; i < 40; ++i) sketch.push_back(Near(i * 3 - 60, (i % 5) * 4 - 10));
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"unchanged", [] {}},
      {"a vertex added", [&] { sketch.push_back(Near(70, 70)); }},
      {"two more",
       [&] {
         sketch.insert(sketch.end(), {Near(80, 75), Near(81, 75)});
       }},
      {"the last taken back", [&] { sketch.pop_back(); }},
      {"one taken back and another added",
       [&] {
         sketch.pop_back();
         sketch.push_back(Near(-90, 40));
       }},
      {"a vertex moved", [&] { sketch[3] = Near(50, -50); }},
      {"panned",
       [&] {
         ShowAround({centre.x + 17, centre.y - 9, 0}, 240);
       }},
      {"zoomed", [&] { ShowAround(centre, 120); }},
      {"resized", [&] { view->resize(400, 500), QApplication::processEvents(); }},
      {"emptied and regrown",
       [&] {
         sketch = {Near(1, 1), Near(30, 30)};
       }},
  };
  CSketchDeviceCache cache;
  for (const Step& step : steps) {
    step.change();
    cache.StartPass();
    const std::vector<POINT>& kept = cache.Kept(L"线", sketch, view->GetDisplayTrans().get());
    EXPECT_TRUE(Same(kept, Fresh(sketch))) << step.what;
  }
}

}  // namespace
}  // namespace view_test
