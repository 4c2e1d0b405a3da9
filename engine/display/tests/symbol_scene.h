#pragma once
// A small white surface and a view onto it for the symbols' pixel tests,
// and the same shapes drawn straight through the drawing layer to compare
// with.
//
// The view is in metres, one pixel per metre, at 96 dpi, with map (0, 0)
// on device pixel (32, 32). A millimetre is 96 / 25.4 = 3.7795 pixels, so
// 0.5 mm is 1 pixel, 1 mm 3, 2 mm 7, 3 mm 11 and 4 mm 15 (truncated).

#include <gtest/gtest.h>

#include <gdi/select_guard.h>

#include <functional>

#include "display/gis_display_trans.h"
#include "geometry/gis_point.h"
#include "pixels.h"
#include "symbol_test_util.h"

namespace korvath_map::test {

constexpr int kSide = 64, kMid = 32;
constexpr COLORREF kPointColour = 0xFA3200;  // the point symbols' default

struct Scene {
  Canvas canvas{kSide, kSide};
  Gis_ObjPtr<Gis_DisplayTrans> trans{new Gis_DisplayTrans()};

  explicit Scene(double referenceScale = 0, double scale = 0) {
    RECT frame{0, 0, kSide, kSide};
    trans->SetMapUnits(kUnitsMetre);
    trans->SetDeviceFrame(&frame);
    if (scale > 0) trans->SetScale(&scale);
    trans->SetReferenceScale(&referenceScale);
  }
  void Prepare(ITF_Symbol* symbol, int32_t rop2 = R2_COPYPEN) {
    ASSERT_EQ(symbol->Prepare(canvas.dc, trans.get(), rop2), 1);
  }
};

inline int DrawPointAt(Scene& scene, ITF_Symbol* symbol, double x = 0, double y = 0) {
  Gis_ObjPtr<ITF_Geometry> point(new Gis_Point(Gis_PointXYZ{x, y, 0}));
  return Restoring(scene.canvas.dc, [&] { return symbol->Draw(point); });
}

// `shape` drawn on a fresh surface with a solid pen of `pen` pixels and a
// solid or hollow brush in `colour`.
inline QImage Expected(int pen, bool filled, const std::function<void(HDC)>& shape,
                       COLORREF colour = kPointColour) {
  Canvas c(kSide, kSide);
  HGDIOBJ p = CreatePen(PS_SOLID, pen, colour);
  HGDIOBJ b = filled ? CreateSolidBrush(colour) : GetStockObject(NULL_BRUSH);
  {
    SelectGuard usePen(c.dc, p), useBrush(c.dc, b);
    shape(c.dc);
  }
  DeleteObject(p);
  if (filled) DeleteObject(b);
  return c.image.copy();
}

inline QImage ExpectedCircle(int pen, bool filled, int x, int y, int r,
                             COLORREF colour = kPointColour) {
  return Expected(
      pen, filled, [=](HDC dc) { Ellipse(dc, x - r, y - r, x + r, y + r); }, colour);
}

}  // namespace korvath_map::test
