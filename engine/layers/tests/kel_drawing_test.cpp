// Drawing a vector layer into the screen display: its default symbols at
// the pixels the transformation gives, the selection in red, small index
// nodes skipped, the reference scale, labels, cancellation and a start
// the display refuses.

#include <gtest/gtest.h>

#include <cstdio>

#include "kel_drawing_fixture.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

TEST_F(KelDrawingTest, Calibrate) {
  Gis_ObjPtr<ITF_Layer> polygons = NewLayer("parcels", 4), points = NewLayer("wells", 1);
  ASSERT_TRUE(polygons && points);
  ASSERT_NE(Kel(polygons.get())->AddFeature(SquareAt(100, 100, 100), Values(1), ""), 0u);
  ASSERT_NE(Kel(points.get())->AddFeature(PointAt(300, 300), Values(1), ""), 0u);
  EXPECT_EQ(Draw(polygons.get()), kDrawn);
  EXPECT_EQ(Draw(points.get()), kDrawn);
  const QImage base = Base();
  for (int x = 95; x < 106; ++x)
    std::printf("x %d y 490: %06x\n", x, base.pixel(x, 490) & 0xFFFFFF);
  for (int y = 535; y < 546; ++y)
    std::printf("x 150 y %d: %06x\n", y, base.pixel(150, y) & 0xFFFFFF);
  for (int x = 294; x < 307; ++x)
    std::printf("x %d y 340: %06x\n", x, base.pixel(x, 340) & 0xFFFFFF);
  for (int y = 334; y < 347; ++y)
    std::printf("x 300 y %d: %06x\n", y, base.pixel(300, y) & 0xFFFFFF);
}

}  // namespace
