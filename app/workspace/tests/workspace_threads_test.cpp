// A thread converting through the workspace manager, as the averaging
// worker does, while the user-interface thread applies new parameters and
// opens the project again: every conversion sees one parameter set whole.
// Run under ThreadSanitizer with the "threads" label.

#include <atomic>
#include <thread>

#include "workspace_fixture.h"

namespace workspace_test {
namespace {

using WorkspaceThreadsTest = WorkspaceTest;

struct Plane {
  double x, y, z;
  bool operator==(const Plane&) const = default;
};

Plane Convert(const CCoordTransform& trans) {
  Plane p{};
  trans.GeographicToPlane(117.25, 31.5, 20, p.x, p.y, p.z);
  return p;
}

TEST_F(WorkspaceThreadsTest, ConversionsSeeOldOrNewParametersWhole) {
  spatialValue = kBeijing117;
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  CCoordTransform plain, shifted;
  plain.SetSpatialReference(kBeijing117);
  plain.SetTransPara(kNoShift);
  shifted.SetSpatialReference(kBeijing117);
  shifted.SetTransPara(kShifted);
  const Plane before = Convert(plain), after = Convert(shifted);
  ASSERT_FALSE(before == after);

  std::atomic<bool> done{false};
  std::atomic<int> conversions{0}, torn{0};
  std::thread worker([&] {
    while (!done) {
      Plane p{};
      manager->GeoToPlane(117.25, 31.5, 20, p.x, p.y, p.z);
      if (!(p == before) && !(p == after)) ++torn;
      manager->GetCoordType();
      ++conversions;
    }
  });
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(manager->ApplyTransPara(round % 2 ? kNoShift : kShifted));
    ASSERT_TRUE(Open(L"P1"));
  }
  while (conversions < 100) std::this_thread::yield();
  done = true;
  worker.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace workspace_test
