// Navigation in the view: the banner's distance and turn in the three
// coordinate cases, the arrival question asked once per target after the
// paint, starting from a map tap and ending, and the route of the web base
// map from the tile server stand-in.
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include "frame_test_access.h"
#include "geo_mercator.h"
#include "itf_remote_layer.h"
#include "resources/resource_ids.h"
#include "tile_server.h"
#include "ui_pictures.h"
#include "view_fixture.h"
#include "workspace/navi_target.h"
#include "workspace/web_layer.h"

namespace view_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class ViewNavigation : public OfflineViewTest {
 protected:
  // One GNSS tick with a new fix: the position taken and the overlay,
  // banner included, painted.
  void Tick() {
    SignalGga();
    FireTimer(CKel_MapperView::kTimerGnss);
  }
  NaviTarget Target() {
    NaviTarget target;
    EXPECT_TRUE(view->GetNaviPointDb().GetTarget(0, target));
    return target;
  }
  bool Navigating() {
    CNaviPointDB& navi = view->GetNaviPointDb();
    EXPECT_EQ(navi.IsNavigating(), navi.GetNaviMode() == 1);
    return navi.IsNavigating();
  }
  Geo_string Banner(const Gis_PointXYZ& from, const Gis_PointXYZ& to) {
    return view->FormatNaviText(from.x, from.y, to.x, to.y);
  }
};

// `distance` from `from` in the direction `degrees` clockwise from north.
Gis_PointXYZ Toward(const Gis_PointXYZ& from, double degrees, double distance) {
  const double radians = degrees * kPi / 180;
  return {from.x + distance * std::sin(radians), from.y + distance * std::cos(radians), 0};
}

// Metres of a plane project: whole metres below a kilometre, kilometres to
// two decimals from there; the turn from the course to the target.
TEST_F(ViewNavigation, TheBannerShowsTheDistanceAndTheTurnToTheTarget) {
  StartView();
  OpenProject();
  const Gis_PointXYZ here{500000, 3500000, 0};
  const struct {
    double distance, direction, course;
    const wchar_t* text;
  } cases[] = {
      {999.9, 0, 350, L"   M 距离:999 偏航角(°):R10"},
      {1000.0, 0, 350, L"   KM 距离:1.00 偏航角(°):R10"},
      {1500.0, 180, 0, L"   KM 距离:1.50 偏航角(°):180"},
      {500.5, 10.001, 350, L"   M 距离:500 偏航角(°):R20"},
      {500.5, 349.999, 10, L"   M 距离:500 偏航角(°):L20"},
      {500.5, 90, 90, L"   M 距离:500 偏航角(°):0"},
      {0.0, 0, 0, L"   M 距离:0 偏航角(°):0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_ToUTF8(c.text));
    SetFix(1, c.course);
    EXPECT_EQ(Banner(here, Toward(here, c.direction, c.distance)), c.text);
  }
  // A receiver without a course shows no turn.
  SetFix(1, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Banner(here, Toward(here, 0, 999.9)), L"   M 距离:999 偏航角(°):");
}

// Degrees are measured on the ellipsoid with the bearing of the projected
// points (40 degrees here, not the 45 of the raw ones); Mercator metres are
// turned back into degrees first (856 metres, not 1000, at this latitude).
TEST_F(ViewNavigation, DegreesAndTheWebBaseMapAreMeasuredOnTheGround) {
  StartView();
  SetFix(1, 0);
  OpenIn(L"D1", {kGeographic, workspace_test::kNoShift, 0});
  EXPECT_EQ(Banner({117.25, 31.5, 0}, {117.26, 31.51, 0}), L"   KM 距离:1.46 偏航角(°):R40");
  OpenIn(L"W1", workspace_test::Gauss117(1));
  Gis_PointXYZ here{};
  LonLatToMercator(117.25, 31.5, here.x, here.y);
  EXPECT_EQ(Banner(here, {here.x, here.y + 1000, 0}), L"   M 距离:856 偏航角(°):0");
}

// Within its radius the target is asked about once, after the paint that
// found it; No keeps navigating, a new target at the same place is asked
// about again, and Yes ends navigation.
TEST_F(ViewNavigation, ArrivalIsAskedOnceAfterThePaint) {
  StartView();
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  OpenProject();
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  ShowAround(fix, 60);
  view->NavigateToPoint(fix.x + 3.5, fix.y + 10);
  Tick();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ShownMessageBoxes().empty());
  SaveUiPicture(Picture(), "map_view_navigation");

  view->NavigateToPoint(fix.x, fix.y + 9);
  QueueMessageBoxAnswer(IDNO);
  Tick();
  EXPECT_TRUE(ShownMessageBoxes().empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"接近航点\"地图刺点\"，是否停止导航！");
  EXPECT_EQ(ShownMessageBoxes()[0].type, UINT(MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST));
  EXPECT_TRUE(Navigating());
  EXPECT_EQ(Target().reached, 1);
  Tick();
  QCoreApplication::processEvents();
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);

  view->NavigateToPoint(fix.x, fix.y + 9);
  QueueMessageBoxAnswer(IDYES);
  Tick();
  QCoreApplication::processEvents();
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_FALSE(Navigating());
  EXPECT_EQ(view->GetNaviPointDb().TargetCount(), 0);
}

TEST_F(ViewNavigation, ATapWithTheTargetToolStartsAndTheCommandsEnd) {
  StartView();
  OpenProject();
  view->OnCommand(ID_NAVI_MAP_TARGET);
  ASSERT_EQ(view->GetCurrentTool(), ToolMapTarget);
  const Gis_PointXYZ tapped = MapAt(200, 300);
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 300));
  EXPECT_EQ(view->GetCurrentTool(), ToolNone);
  ASSERT_TRUE(Navigating());
  ASSERT_EQ(view->GetNaviPointDb().TargetCount(), 1);
  const NaviTarget target = Target();
  EXPECT_EQ(target.name, L"地图刺点");
  EXPECT_EQ(target.radius, 10.0);
  EXPECT_EQ(target.reached, 0);
  EXPECT_NEAR(target.x, tapped.x, 1e-6);
  EXPECT_NEAR(target.y, tapped.y, 1e-6);

  view->OnCommand(ID_NAVI_COMPASS);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{IDD_COM_PASS});
  EXPECT_TRUE(Navigating());
  view->OnCommand(ID_NAVI_END);
  EXPECT_FALSE(Navigating());

  // Opening a project ends navigation too.
  view->NavigateToPoint(1, 2);
  std::vector<Geo_string> errors;
  ASSERT_TRUE(view->OpenProject(L"P1", errors));
  EXPECT_FALSE(Navigating());
}

// The target shows from the tap that sets it, with the receiver closed
// and no position ever seen: the icon over the tapped point, no line and no
// banner, which would measure from nowhere.
TEST_F(ViewNavigation, ATargetTappedWithTheReceiverClosedShowsAtOnce) {
  StartView();
  OpenProject();
  ASSERT_FALSE(view->IsGnssOpen());
  view->RefreshOverlay();
  const QImage before = Picture();
  const QPoint tap(240, 320);
  view->OnCommand(ID_NAVI_MAP_TARGET);
  QTest::mouseClick(view, Qt::LeftButton, {}, tap);
  ASSERT_TRUE(Navigating());
  view->RefreshOverlay();
  const QImage after = Picture();
  // The icon's box: 32 pixels a side, its top-left corner 4 pixels left of
  // and 30 above the point.
  const QRect icon(tap - QPoint(4, 30), QSize(32, 32));
  int targetPixels = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      if (after.pixel(x, y) == before.pixel(x, y)) continue;
      ASSERT_TRUE(icon.contains(x, y)) << x << "," << y;
      targetPixels += after.pixel(x, y) == qRgb(0xd0, 0x20, 0x20);
    }
  EXPECT_GT(targetPixels, 40);
  SaveUiPicture(after, "map_view_target_without_fix");
}

class ViewRoutes : public ViewNavigation {
 protected:
  void SetUp() override {
    const std::wstring host = m_server.Host();
    setenv("OMBRIX_DIRECTIONS_HOST", Geo_ToUTF8(host).c_str(), 1);
    ViewNavigation::SetUp();
  }
  void TearDown() override {
    ViewNavigation::TearDown();
    unsetenv("OMBRIX_DIRECTIONS_HOST");
  }
  Gis_ObjPtr<ITF_RemoteLayer> Web() { return FindWebLayer(view->GetMap()); }
  std::vector<korvath_map::test::ServedRequest> Routes() {
    std::vector<korvath_map::test::ServedRequest> routes;
    for (const auto& request : m_server.Requests())
      if (request.path.rfind("/maps/api/directions/xml", 0) == 0) routes.push_back(request);
    return routes;
  }
  // The request asks from near (lon1, lat1) to near (lon2, lat2): the
  // service's frame lies some hundred metres off WGS 84.
  static void ExpectAsked(const std::string& path, double lon1, double lat1, double lon2,
                          double lat2) {
    std::smatch m;
    const std::regex pattern(R"(origin=([-0-9.]+),([-0-9.]+)&destination=([-0-9.]+),([-0-9.]+))");
    ASSERT_TRUE(std::regex_search(path, m, pattern)) << path;
    EXPECT_NEAR(std::stod(m[1]), lat1, 0.01);
    EXPECT_NEAR(std::stod(m[2]), lon1, 0.01);
    EXPECT_NEAR(std::stod(m[3]), lat2, 0.01);
    EXPECT_NEAR(std::stod(m[4]), lon2, 0.01);
  }

  korvath_map::test::TileServer m_server;
};

TEST_F(ViewRoutes, EachStartAsksOneRouteFromThePositionAndEndingClearsIt) {
  StartView();
  OpenIn(L"W1", workspace_test::Gauss117(1));
  ASSERT_TRUE(Web());
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  const Gis_PointXYZ target{fix.x + 3000, fix.y + 4000, 0};
  double lon = 0, lat = 0;
  MercatorToLonLat(target.x, target.y, lon, lat);
  for (size_t start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    view->NavigateToPoint(target.x, target.y);
    ASSERT_EQ(Routes().size(), start);
    ExpectAsked(Routes().back().path, kLongitude, kLatitude, lon, lat);
    // The second route replaces the first.
    EXPECT_EQ(Web()->GetRoute().size(), 3u);
  }
  EXPECT_TRUE(Navigating());
  view->OnEndNavigation();
  EXPECT_FALSE(Navigating());
  EXPECT_TRUE(Web()->GetRoute().empty());

  // Without a fix no route is asked, and none of an earlier target stays.
  ASSERT_EQ(Web()->RequestRoute(fix.x, fix.y, fix.x + 10, fix.y), 1);
  SetFix(0);
  view->NavigateToPoint(target.x, target.y);
  EXPECT_EQ(Routes().size(), 3u);
  EXPECT_TRUE(Web()->GetRoute().empty());
  EXPECT_TRUE(Navigating());
  EXPECT_EQ(Target().x, target.x);
}

// Not navigating, ending neither clears the route nor draws the map: a
// pole stored after the map was drawn stays unseen.
TEST_F(ViewRoutes, EndingWhenNotNavigatingDoesNothing) {
  StartView();
  OpenIn(L"W1", workspace_test::Gauss117(1));
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  ASSERT_EQ(Web()->RequestRoute(fix.x, fix.y, fix.x + 10, fix.y), 1);
  ShowAround(fix, 240);
  const QRgb empty = Picture().pixel(240, 320);
  AddPole(MapAt(240, 320));
  view->OnEndNavigation();
  EXPECT_EQ(Web()->GetRoute().size(), 3u);
  EXPECT_EQ(Picture().pixel(240, 320), empty);
  view->Refresh();
  EXPECT_NE(Picture().pixel(240, 320), empty);
}

// Off the web base map nothing is asked, whatever the directions host.
TEST_F(ViewRoutes, OtherProjectsAskNoRoute) {
  StartView();
  OpenProject();
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  view->NavigateToPoint(fix.x + 300, fix.y);
  EXPECT_EQ(view->RequestRoute(fix.x, fix.y, fix.x + 300, fix.y), 1);
  view->OnEndNavigation();
  EXPECT_TRUE(m_server.Requests().empty());
}

}  // namespace
}  // namespace view_test
