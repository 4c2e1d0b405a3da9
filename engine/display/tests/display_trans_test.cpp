// The view arithmetic of the display transformation: a fresh view, scale
// and its minimum, the fit of an extent, truncation to device pixels, the
// frame and the refusals that keep a view drawable.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "core/gis_class_registry.h"
#include "display/device_points.h"
#include "display/gis_display_trans.h"
#include "display/map_units.h"

using namespace korvath_map;

namespace {

std::vector<Gis_EnvelopeRect> g_fired;  // extents the callback was told, in order

int Record(const Gis_EnvelopeRect* visible) {
  g_fired.push_back(*visible);
  return 0;
}

class DisplayTrans : public ::testing::Test {
 protected:
  void SetUp() override {
    Gis_ObjPtr<ITF_Obj> made;
    CreateObjectByName(L"Gis_DisplayTrans", &made);
    m_trans.QueryFrom(made.get(), L"ITF_DisplayTrans");
    ASSERT_TRUE(m_trans);
    g_fired.clear();
  }
  void Listen() { m_trans->SetChangeCallback(Record); }

  double Scale() { return m_trans->GetScale(nullptr); }
  double F() {
    double f = 0;
    m_trans->GetPixelsPerUnit(&f);
    return f;
  }
  Gis_EnvelopeRect Visible() {
    Gis_EnvelopeRect e{};
    m_trans->GetVisibleExtent(&e);
    return e;
  }
  RECT Frame() {
    RECT r{};
    m_trans->GetDeviceFrame(&r);
    return r;
  }

  Gis_ObjPtr<ITF_DisplayTrans> m_trans;
};

void ExpectExtent(const Gis_EnvelopeRect& e, double left, double top, double right, double bottom) {
  EXPECT_DOUBLE_EQ(e.left, left);
  EXPECT_DOUBLE_EQ(e.top, top);
  EXPECT_DOUBLE_EQ(e.right, right);
  EXPECT_DOUBLE_EQ(e.bottom, bottom);
}

TEST_F(DisplayTrans, FreshViewShowsDegreesAtOnePixelPerUnit) {
  EXPECT_EQ(m_trans->GetMapUnits(), kUnitsDegree);
  EXPECT_DOUBLE_EQ(F(), 1.0);
  double out = 0;
  EXPECT_DOUBLE_EQ(m_trans->GetScale(&out), 96 * 4382704.530347209);
  EXPECT_EQ(out, m_trans->GetScale(nullptr));
  EXPECT_NEAR(out, 420739635, 1);
  ExpectExtent(Visible(), -400, 300, 400, -300);
  int32_t x = 0, y = 0;
  m_trans->GetDPI(&x, &y);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 96);
  double min = 0, ref = -1;
  m_trans->GetMinScale(&min);
  m_trans->GetReferenceScale(&ref);
  EXPECT_EQ(min, 50.0);
  EXPECT_EQ(ref, 0.0);
}

TEST_F(DisplayTrans, AnswersItsNamesAndIsNotCopyable) {
  for (const wchar_t* name :
       {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist", L"ITF_DisplayTrans", L"Gis_DisplayTrans"}) {
    void* out = nullptr;
    EXPECT_EQ(m_trans->QueryInterface(name, &out), 1);
    ASSERT_NE(out, nullptr);
    static_cast<ITF_Obj*>(out)->Release();
  }
  void* out = &out;
  EXPECT_EQ(m_trans->QueryInterface(L"ITF_Geometry", &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(m_trans->GetClassName(), L"Gis_DisplayTrans");
  ITF_Obj* copy = nullptr;
  EXPECT_EQ(m_trans->Clone(&copy), 0);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(DisplayTrans, ScaleIsNeverBelowTheMinimum) {
  Listen();
  const double tiny = 10;
  EXPECT_EQ(m_trans->SetScale(&tiny), 1);
  EXPECT_DOUBLE_EQ(Scale(), 50.0);
  EXPECT_EQ(g_fired.size(), 1u);

  // A new minimum waits for the next view change.
  const double min = 1000;
  m_trans->SetMinScale(&min);
  EXPECT_DOUBLE_EQ(Scale(), 50.0);
  EXPECT_EQ(g_fired.size(), 1u);
  const double wanted = 25000;
  m_trans->SetScale(&wanted);
  EXPECT_DOUBLE_EQ(Scale(), 25000.0);
  // f = dpi / S x inches per unit; in metres 1:25000 at 96 dpi.
  m_trans->SetMapUnits(kUnitsMetre);
  m_trans->SetScale(&wanted);
  EXPECT_DOUBLE_EQ(F(), (96 / 25000.0) * 39.37007874015748);
}

TEST_F(DisplayTrans, FitsAndCentresAnExtent) {
  struct Case {
    Gis_EnvelopeRect extent;
    double f;  // the longer side relative to the 800 x 600 frame decides
  } cases[] = {
      {{0, 10, 80, 0}, 10.0},      // wider than the frame: width fits
      {{0, 60, 8, 0}, 10.0},       // taller: height fits
      {{-20, 15, 20, -15}, 20.0},  // same shape
      {{20, -15, -20, 15}, 20.0},  // given inverted: sizes are absolute
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_trans->SetVisibleExtent(&c.extent), 1);
    EXPECT_DOUBLE_EQ(F(), c.f);
    double centre[2];
    m_trans->GetCenter(centre);
    EXPECT_DOUBLE_EQ(centre[0], (c.extent.left + c.extent.right) / 2);
    EXPECT_DOUBLE_EQ(centre[1], (c.extent.top + c.extent.bottom) / 2);
  }
}

TEST_F(DisplayTrans, ExtentOfOnePointCentresOnItAndStopsAtTheMinimum) {
  Listen();
  Gis_EnvelopeRect point{3, 4, 3, 4};
  m_trans->SetVisibleExtent(&point);
  double centre[2];
  m_trans->GetCenter(centre);
  EXPECT_EQ(centre[0], 3);
  EXPECT_EQ(centre[1], 4);
  EXPECT_DOUBLE_EQ(Scale(), 50.0);
  // Once for the clamp to the minimum, once for the extent.
  ASSERT_EQ(g_fired.size(), 2u);
  EXPECT_EQ(std::memcmp(&g_fired[0], &g_fired[1], sizeof(Gis_EnvelopeRect)), 0);
}

TEST_F(DisplayTrans, MapToDeviceTruncatesTowardZero) {
  struct Case {
    double x, y;
    int32_t devX, devY;
  } cases[] = {
      {-0.5, 0.5, 399, 299},  // 399.5 and 299.5
      {0.5, -0.5, 400, 300},  // 400.5 and 300.5
      {-400.7, 300.7, 0, 0},  // -0.7 truncates up to 0
      {-401, 301, -1, -1},
  };
  for (const Case& c : cases) {
    int32_t x = 0, y = 0;
    EXPECT_EQ(m_trans->MapXToDeviceX(&c.x, &x), c.devX) << c.x;
    EXPECT_EQ(x, c.devX);
    EXPECT_EQ(m_trans->MapYToDeviceY(&c.y, &y), c.devY) << c.y;
    EXPECT_EQ(y, c.devY);
  }
}

// Beyond the 32-bit device range the conversion saturates, and a NaN gives
// 0, as on the handheld's processor (a plain conversion is undefined there).
TEST_F(DisplayTrans, MapToDeviceSaturatesOutsideTheDeviceRange) {
  const double far = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(m_trans->MapXToDeviceX(&far, nullptr), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(m_trans->MapYToDeviceY(&far, nullptr), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(m_trans->MapXToDeviceX(&nan, nullptr), 0);
}

TEST_F(DisplayTrans, FrameMiddleTruncatesTowardZero) {
  struct Case {
    RECT frame;
    int32_t midX, midY;
  } cases[] = {
      {{0, 0, 801, 601}, 400, 300},
      {{-801, -601, 0, 0}, -400, -300},
      {{-3, 10, 4, 20}, 0, 15},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(m_trans->SetDeviceFrame(&c.frame), 1);
    EXPECT_DOUBLE_EQ(F(), 1.0);  // the frame alone does not zoom
    const double zero = 0;
    EXPECT_EQ(m_trans->MapXToDeviceX(&zero, nullptr), c.midX);
    EXPECT_EQ(m_trans->MapYToDeviceY(&zero, nullptr), c.midY);
  }
}

// Drawings that convert many vertices read the factors once; they must
// land every point on the pixel the transformation itself gives it.
TEST_F(DisplayTrans, MappingReadOnceConvertsAsTheTransformation) {
  struct View {
    RECT frame;
    double centre[2];
    double scale;
  } views[] = {
      {{0, 0, 480, 640}, {505000, 3008000}, 100000},
      {{-801, -601, 0, 0}, {-3.25, 7.5}, 3.3},
      {{-3, 10, 4, 21}, {1e6, -1e6}, 0.7},
  };
  const double coords[] = {0, -0.5, 0.5, 12.345, -400.7, 504987.6, 3007990.1, 1e6 + 0.3, 1e300};
  for (const View& v : views) {
    ASSERT_EQ(m_trans->SetDeviceFrame(&v.frame), 1);
    m_trans->SetCenter(v.centre);
    m_trans->SetScale(&v.scale);
    const DeviceMapping mapping = MappingOf(m_trans.get());
    for (double x : coords)
      for (double y : coords) {
        const POINT p = ToDevice(mapping, Gis_PointXYZ{x, y, 0});
        EXPECT_EQ(p.x, m_trans->MapXToDeviceX(&x, nullptr)) << x;
        EXPECT_EQ(p.y, m_trans->MapYToDeviceY(&y, nullptr)) << y;
      }
  }
}

TEST_F(DisplayTrans, NewFrameKeepsCentreAndScale) {
  const double s = 2000, centre[2] = {100, 200};
  m_trans->SetScale(&s);
  m_trans->SetCenter(centre);
  double f = F();
  Listen();
  RECT half{0, 0, 400, 300};
  EXPECT_EQ(m_trans->SetDeviceFrame(&half), 1);
  // Equal up to the rounding of the extent's width.
  EXPECT_NEAR(F() / f, 1.0, 1e-9);
  EXPECT_NEAR(Scale(), 2000, 1e-6);
  ASSERT_EQ(g_fired.size(), 1u);
  Gis_EnvelopeRect e = Visible();
  EXPECT_NEAR(e.right - e.left, 400 / f, 1e-9);
  EXPECT_NEAR((e.right + e.left) / 2, 100, 1e-9);
}

// A frame with no width or no height leaves the view without a factor to
// draw with: it is refused, the old frame stays and nothing fires.
TEST_F(DisplayTrans, RefusesAFlatFrame) {
  Listen();
  for (RECT flat : {RECT{10, 0, 10, 600}, RECT{0, 20, 800, 20}, RECT{0, 0, 0, 0}}) {
    EXPECT_EQ(m_trans->SetDeviceFrame(&flat), 0);
    RECT kept = Frame();
    EXPECT_EQ(kept.right, 800);
    EXPECT_EQ(kept.bottom, 600);
  }
  EXPECT_EQ(m_trans->SetDeviceFrame(nullptr), 0);
  EXPECT_TRUE(g_fired.empty());
  // The fit still works afterwards.
  Gis_EnvelopeRect e{0, 60, 80, 0};
  m_trans->SetVisibleExtent(&e);
  EXPECT_DOUBLE_EQ(F(), 10.0);
}

// Map units and dpi change what the scale reads, not the picture.
TEST_F(DisplayTrans, UnitsAndDpiChangeTheScaleNotThePicture) {
  Listen();
  struct Case {
    int32_t units, dpiX, dpiY;
    double scale;
  } cases[] = {
      {kUnitsMetre, 96, 96, 96 * 39.37007874015748},
      {kUnitsFoot, 96, 96, 96 * 12.0},
      {kUnitsInch, 200, 100, 200 * 1.0},
      {kUnitsDegree, 96, 96, 96 * 4382704.530347209},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_trans->SetMapUnits(c.units), 1);
    EXPECT_EQ(m_trans->SetDPI(c.dpiX, c.dpiY), 1);
    EXPECT_DOUBLE_EQ(Scale(), c.scale);
    EXPECT_DOUBLE_EQ(F(), 1.0);
    ExpectExtent(Visible(), -400, 300, 400, -300);
  }
  EXPECT_TRUE(g_fired.empty());
}

// A code outside 0 to 8 has no unit length: the scale would divide by zero.
TEST_F(DisplayTrans, RefusesUnknownUnitsAndDpi) {
  m_trans->SetMapUnits(kUnitsMetre);
  for (int32_t bad : {-1, 9, 1000}) {
    EXPECT_EQ(m_trans->SetMapUnits(bad), 0) << bad;
    EXPECT_EQ(m_trans->GetMapUnits(), kUnitsMetre);
    EXPECT_TRUE(std::isfinite(Scale()));
  }
  for (auto [x, y] : {std::pair{0, 96}, std::pair{96, -1}}) {
    EXPECT_EQ(m_trans->SetDPI(x, y), 0);
    int32_t dx = 0, dy = 0;
    m_trans->GetDPI(&dx, &dy);
    EXPECT_EQ(dx, 96);
    EXPECT_EQ(dy, 96);
  }
}

TEST_F(DisplayTrans, DeviceToMapAndBack) {
  const double s = 5000, centre[2] = {1000.25, -20.5};
  m_trans->SetMapUnits(kUnitsMetre);
  m_trans->SetScale(&s);
  m_trans->SetCenter(centre);
  // A device rectangle with top < bottom gives an envelope with top > bottom.
  RECT device{10, 20, 300, 400};
  Gis_EnvelopeRect e{};
  m_trans->DeviceRectToEnvelope(&device, &e);
  EXPECT_GT(e.top, e.bottom);
  EXPECT_LT(e.left, e.right);
  RECT back{};
  m_trans->EnvelopeToDeviceRect(&e, &back);
  // Truncation may lose the last pixel, never more.
  for (auto [got, want] :
       {std::pair{back.left, device.left}, std::pair{back.top, device.top},
        std::pair{back.right, device.right}, std::pair{back.bottom, device.bottom}})
    EXPECT_LE(std::abs(got - want), 1);

  POINT p{123, 456};
  double xy[2], viaD[2];
  m_trans->DevicePointToMap(&p, xy);
  const double dev[2] = {123, 456};
  DevicePointToMapD(m_trans.get(), dev, viaD);
  EXPECT_EQ(xy[0], viaD[0]);
  EXPECT_EQ(xy[1], viaD[1]);
  // Between pixels the double form is not rounded.
  const double between[2] = {123.5, 456};
  DevicePointToMapD(m_trans.get(), between, viaD);
  EXPECT_GT(viaD[0], xy[0]);

  POINT q{};
  double devD[2];
  m_trans->MapPointToDevice(xy, &q);
  MapPointToDeviceD(m_trans.get(), xy, devD);
  EXPECT_EQ(devD[0], q.x);
  EXPECT_EQ(devD[1], q.y);
}

TEST_F(DisplayTrans, CallbackIsToldTheNewExtentUntilRemoved) {
  Listen();
  const double centre[2] = {1, 2};
  m_trans->SetCenter(centre);
  ASSERT_EQ(g_fired.size(), 1u);
  ExpectExtent(g_fired[0], -399, 302, 401, -298);
  m_trans->SetChangeCallback(nullptr);
  m_trans->SetCenter(centre);
  EXPECT_EQ(g_fired.size(), 1u);
}

TEST(DisplayTransText, CoordinateSystemText) {
  Gis_DisplayTrans trans;
  std::string text;
  trans.GetCoordSys(text);
  EXPECT_EQ(text.size(), 100u);
  EXPECT_EQ(text.back(), ',');
  EXPECT_EQ(text.rfind("GCS_WGS_1984,", 0), 0u);
  EXPECT_EQ(trans.SetCoordSys(""), 0);
  EXPECT_EQ(trans.SetCoordSys(nullptr), 0);
  trans.GetCoordSys(text);
  EXPECT_EQ(text.size(), 100u);
  EXPECT_EQ(trans.SetCoordSys("\xb1\xb1\xbe\xa9"
                              "54"),
            1);  // a Chinese name in GBK
  trans.GetCoordSys(text);
  EXPECT_EQ(text,
            "\xb1\xb1\xbe\xa9"
            "54");
  EXPECT_EQ(trans.SetAltCoordSys(0, "anything"), 1);
}

TEST(MapUnits, TablesPerCode) {
  struct Case {
    int32_t code;
    double metres, inches;
  } cases[] = {
      {0, 111320.69507081911, 4382704.530347209},
      {1, 1.0, 39.37007874015748},
      {2, 1000.0, 39370.07874015748},
      {3, 0.01, 0.3937007874015748},
      {4, 0.001, 0.03937007874015748},
      {5, 1609.344, 63360.0},
      {6, 1852.0, 72913.38582677166},
      {7, 0.0254, 1.0},
      {8, 0.3048, 12.0},
      {9, 0, 0},
      {-1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MetersPerMapUnit(c.code), c.metres) << c.code;
    EXPECT_EQ(InchesPerMapUnit(c.code), c.inches) << c.code;
    EXPECT_EQ(IsMapUnits(c.code), c.metres != 0) << c.code;
    if (c.metres != 0) {
      EXPECT_NEAR(c.metres / 0.0254 / c.inches, 1.0, 1e-15);
    }
  }
}

}  // namespace
