// What the view paints over the map, read back from the view's picture at
// the device points of the display transformation: the GNSS marker, the
// banners blended over the map, the track and the measuring figures.

#include <QPainter>
#include <QPushButton>

#include "frame_test_access.h"
#include "gdi/gdi.h"
#include "gdi/owner_draw.h"
#include "resources/resource_loader.h"
#include "ui/ce_button_st.h"
#include "ui_pictures.h"
#include "view/banner_band.h"
#include "view_fixture.h"
#include "workspace/navi_target.h"

namespace view_test {
namespace {

constexpr COLORREF kBannerFill = 9386241;
constexpr COLORREF kTrackFirst = 5301775;
constexpr COLORREF kTrackLine = 65280;
constexpr COLORREF kMeasure = 8421376;
constexpr COLORREF kAngleSecond = 200;

// The map's pixel `under` with the banner fill laid over it at alpha 50.
QRgb Blend(QRgb under) {
  const QRgb fill = Rgb(kBannerFill);
  const auto channel = [](int s, int d) { return (50 * s + 205 * d + 127) / 255; };
  return qRgb(channel(qRed(fill), qRed(under)), channel(qGreen(fill), qGreen(under)),
              channel(qBlue(fill), qBlue(under)));
}

// Icon `id` at the size of `under` drawn as the view draws it over the map
// `under`:
// into the overlay, whose pure white the display leaves out when it lays
// the overlay over the map.
QImage IconOver(const QImage& under, UINT id) {
  QImage overlay = under;
  HDC dc = CreateSurfaceDC(&overlay, 96, 96);
  HICON icon = LoadIconSized(ProgramInstance(), id, under.width(), under.height());
  EXPECT_NE(icon, nullptr) << id;
  DrawIcon(dc, 0, 0, icon);
  DestroyIcon(icon);
  DeleteDC(dc);
  for (int y = 0; y < overlay.height(); ++y)
    for (int x = 0; x < overlay.width(); ++x)
      if ((overlay.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) overlay.setPixel(x, y, under.pixel(x, y));
  return overlay;
}

// The pixels of `picture` whose colour is `colour`.
std::vector<QPoint> PixelsOf(const QImage& picture, COLORREF colour) {
  std::vector<QPoint> found;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == (Rgb(colour) & 0xFFFFFF)) found.emplace_back(x, y);
  return found;
}

// Whether `colour` lies at (x, y) or one row above or below: a 2-pixel
// line's rows round either way.
bool NearColour(const QImage& picture, int x, int y, COLORREF colour) {
  for (int dy = -1; dy <= 1; ++dy)
    if (picture.pixel(x, y + dy) == Rgb(colour)) return true;
  return false;
}

class ViewOverlay : public ViewTest {
 protected:
  // A collection project shown 240 map units across round the fix, the
  // receiver open with a fix heading `course`.
  void StartAtFix(double course = 0, QSize screen = QSize(480, 640)) {
    StartView(screen);
    OpenProject();
    SetFix(1, course);
    fix = FixPosition();
    ShowAround(fix, 240);
    MainFrameTestAccess::SetGnssOpen(*frame, true);
  }
  // The picture with the GNSS marker left out, to lay the marks over.
  QImage MapWithoutMarker() {
    MainFrameTestAccess::SetGnssOpen(*frame, false);
    view->RefreshOverlay();
    MainFrameTestAccess::SetGnssOpen(*frame, true);
    return Picture();
  }
  // One GNSS tick that brings a new sentence.
  void Tick() {
    SignalGga();
    FireTimer(CKel_MapperView::kTimerGnss);
  }
  Gis_PointXYZ Offset(double dx, double dy) const { return {fix.x + dx, fix.y + dy, 0}; }

  Gis_PointXYZ fix{};
};

// Rows: the screen and what its marks measure. The marker's top-left
// corner lies `shift` pixels up and left of the fix; the banner covers x
// from `bandLeft` and `bandRows` rows; the track's first square reaches
// `square` pixels left of its point.
TEST_F(ViewOverlay, ThePictureShowsTheLayerTheMarkerTheTrackAndTheBanner) {
  const struct {
    QSize screen;
    double course;
    UINT icon;
    int shift, edge, bandLeft, bandRows, square;
  } cases[] = {
      {QSize(480, 640), 350, 666, 20, 32, 20, 44, 6},
      {QSize(240, 320), 90, 254, 10, 16, 10, 22, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.width());
    StartAtFix(c.course, c.screen);
    const Gis_PointXYZ pole = Offset(30, 20);
    AddPole(pole, {L"10kV", L"", L"", L"", L"12"});
    CTrackRecorder& track = view->GetTrackRecorder();
    track.SetShown(true);
    track.WriteRecord(CDataGPRMC(), Offset(-50, -40));
    track.WriteRecord(CDataGPRMC(), Offset(-10, -50));
    view->Refresh();
    Tick();
    const QImage map = MapWithoutMarker();
    Collect().SetCollecting(true);
    // The idle pass, which hides "插点" while a point is collected.
    view->UpdateButton(ViewButton::InsertPoint);
    view->RefreshOverlay();
    const QImage picture = Picture();
    SaveUiPicture(picture,
                  QStringLiteral("map_view_%1x%2").arg(c.screen.width()).arg(c.screen.height()));

    const POINT polePoint = Device(pole);
    EXPECT_NE(picture.pixel(polePoint.x, polePoint.y), map.pixel(0, c.bandRows + 5));
    const POINT at = Device(fix);
    EXPECT_EQ(picture.copy(at.x - c.shift, at.y - c.shift, c.edge, c.edge),
              IconOver(map.copy(at.x - c.shift, at.y - c.shift, c.edge, c.edge), c.icon));
    // The first square's corner below the line, the line half-way.
    const POINT first = Device(Offset(-50, -40));
    EXPECT_EQ(picture.pixel(first.x - c.square + 1, first.y + c.square - 2), Rgb(kTrackFirst));
    const POINT second = Device(Offset(-10, -50));
    EXPECT_TRUE(
        NearColour(picture, (first.x + second.x) / 2, (first.y + second.y) / 2, kTrackLine));
    const int right = picture.width() - 1;
    for (const QPoint& p : {QPoint(c.bandLeft, 0), QPoint(right, c.bandRows - 1)})
      EXPECT_EQ(picture.pixel(p), Blend(map.pixel(p))) << p.x();
    for (const QPoint& p : {QPoint(c.bandLeft - 1, 0), QPoint(right, c.bandRows)})
      EXPECT_EQ(picture.pixel(p), map.pixel(p)) << p.x();
    app.reset();
    CGlobalData::DestroyInstance();
  }
}

TEST_F(ViewOverlay, TheMarkerPointsTheCourseSectorOrSitsMidViewWithoutAFix) {
  const struct {
    int quality;
    double course;
    UINT icon;
  } cases[] = {
      {1, 350, 666},   {1, 22.5, 670},  {1, 0, 666},   {1, 67.4, 670},
      {1, 90, 667},    {1, 180, 668},   {1, 270, 669}, {1, 292.5, 673},
      {1, 337.4, 673}, {1, 337.5, 666}, {1, -10, 666}, {0, 90, 665},
  };
  StartAtFix();
  // The first refresh with a fix has been made.
  Tick();
  const QImage map = MapWithoutMarker();
  const QImage under = map.copy(0, 0, 32, 32);
  EXPECT_NE(IconOver(under, 666), IconOver(under, 670));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.course);
    SetFix(c.quality, c.course);
    view->RefreshOverlay();
    const QImage picture = Picture();
    const POINT at = c.quality ? Device(fix) : POINT{view->width() / 2, view->height() / 2};
    EXPECT_EQ(picture.copy(at.x - 20, at.y - 20, 32, 32),
              IconOver(map.copy(at.x - 20, at.y - 20, 32, 32), c.icon));
  }
}

TEST_F(ViewOverlay, BannersBlendOverTheMapAndTheCollectionBannerTakesTheNavigationOnesPlace) {
  StartAtFix();
  // A pole under the band, so that the band lies over the map's colours.
  AddPole(MapAt(100, 20));
  MainFrameTestAccess::SetGnssOpen(*frame, false);
  view->Refresh();
  const QImage before = Picture();
  ASSERT_NE(before.pixel(100, 20), qRgb(255, 255, 255));
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  CNaviPointDB& navigation = view->GetNaviPointDb();
  // Down and right, so that the line to it stays off the band.
  navigation.AddTarget(NaviTarget{L"T", fix.x + 500, fix.y - 500, 0, 0, 10.0});
  navigation.SetNaviMode(1);
  // The navigation banner writes its distance and turn at its left, past
  // the GPS button, the collection banner its status line.
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy);
    Collect().SetCollecting(busy);
    view->RefreshOverlay();
    const QImage picture = Picture();
    QRect text;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const bool inBand = x >= 20 && y < 44;
        const QRgb expected = inBand ? Blend(before.pixel(x, y)) : before.pixel(x, y);
        if (inBand && picture.pixel(x, y) != expected) {
          text |= QRect(x, y, 1, 1);
          continue;
        }
        ASSERT_EQ(picture.pixel(x, y), expected) << x << "," << y;
      }
    EXPECT_FALSE(text.isEmpty());
    EXPECT_LT(text.right(), picture.width() * 2 / 3);
  }
}

// On both screens each banner's text begins right of the GPS button in the
// map's top-left corner, which would hide its first letters.
class BannerText : public ViewOverlay, public ::testing::WithParamInterface<QSize> {};

TEST_P(BannerText, BeginsClearOfTheGpsButton) {
  StartAtFix(0, GetParam());
  MainFrameTestAccess::SetGnssOpen(*frame, false);
  view->Refresh();
  const QImage before = Picture();
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  CNaviPointDB& navigation = view->GetNaviPointDb();
  navigation.AddTarget(NaviTarget{L"T", fix.x + 500, fix.y - 500, 0, 0, 10.0});
  navigation.SetNaviMode(1);
  const QRect button = view->GetGpsButton()->geometry();
  const RECT band = BannerBand(RECT{0, 0, view->width(), view->height()});
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy);
    Collect().SetCollecting(busy);
    view->RefreshOverlay();
    const QImage picture = Picture();
    // The text: what differs from the band's blend of the map.
    int left = picture.width();
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x)
        if (picture.pixel(x, y) != Blend(before.pixel(x, y))) left = std::min(left, x);
    ASSERT_LT(left, picture.width());
    EXPECT_GT(left, button.right());
  }
}

// With "插点" in the view's top-right corner, each banner's text ends
// before it, on a second row where one line would run under it: the
// navigation text of a target kilometres away, the status while a vertex
// is averaged.
TEST_P(BannerText, EndsBeforeTheInsertPointButton) {
  StartView(GetParam());
  OpenProject(1, {L"线"}, 3);
  ASSERT_TRUE(Workspace().SetEditLayerByName(L"线"));
  SetFix(1, 0);
  fix = FixPosition();
  ShowAround(fix, 240);
  const QImage before = Picture();
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  Tick();
  CNaviPointDB& navigation = view->GetNaviPointDb();
  navigation.AddTarget(NaviTarget{L"T", fix.x + 88000, fix.y - 3000, 0, 0, 10.0});
  navigation.SetNaviMode(1);
  QPushButton* insert = view->GetInsertPointButton();
  const QRect gps = view->GetGpsButton()->geometry();
  for (const bool inserting : {false, true}) {
    SCOPED_TRACE(inserting);
    Collect().SetInserting(inserting);
    view->UpdateButton(ViewButton::InsertPoint);
    ASSERT_TRUE(insert->isVisibleTo(view));
    view->RefreshOverlay();
    const QImage picture = Picture();
    SaveUiPicture(view->grab().toImage(), QStringLiteral("banner_%1_%2x%3")
                                              .arg(inserting ? "collect" : "navigation")
                                              .arg(GetParam().width())
                                              .arg(GetParam().height()));
    // The text: what is neither the map nor the band's blend of it.
    QRect ink;
    for (int y = 0; y < picture.height() / 4; ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb shown = picture.pixel(x, y);
        if (shown != before.pixel(x, y) && shown != Blend(before.pixel(x, y)))
          ink |= QRect(x, y, 1, 1);
      }
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), gps.right());
    EXPECT_LT(ink.right(), insert->geometry().left());
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, BannerText,
                         ::testing::Values(QSize(480, 640), QSize(240, 320)));

TEST_F(ViewOverlay, TheTrackIsClippedToTheFrameAndSkipsPointsOnOnePixel) {
  StartAtFix();
  CTrackRecorder& track = view->GetTrackRecorder();
  track.SetShown(true);
  // Two points on one pixel draw no segment: only the first square.
  const Gis_PointXYZ a = MapAt(100, 300);
  track.WriteRecord(CDataGPRMC(), a);
  track.WriteRecord(CDataGPRMC(), MapAt(100, 300));
  view->RefreshOverlay();
  QImage picture = Picture();
  EXPECT_EQ(PixelsOf(picture, kTrackLine).size(), 0u);
  const std::vector<QPoint> square = PixelsOf(picture, kTrackFirst);
  ASSERT_EQ(square.size(), 144u);  // high resolution: x - 6 .. x + 6, right and bottom excluded
  EXPECT_EQ(square.front(), QPoint(94, 294));

  // From 900,000 pixels left of the view to a point on it, 3,000 rows up:
  // the visible part lies on the segment's own line.
  const double perPixel = MapAt(1, 0).x - MapAt(0, 0).x;
  const Gis_PointXYZ far{a.x - 900000 * perPixel, a.y + 3000 * perPixel, 0};
  track.WriteRecord(CDataGPRMC(), far);
  track.WriteRecord(CDataGPRMC(), a);
  view->RefreshOverlay();
  picture = Picture();
  SaveUiPicture(picture, "map_view_track");
  const POINT start = Device(far);
  ASSERT_LT(start.x, -899000);
  for (int x : {0, 50, 90}) {
    SCOPED_TRACE(x);
    const double y = 300 + (300.0 - start.y) * (x - 100) / (100.0 - start.x);
    EXPECT_TRUE(NearColour(picture, x, int(y), kTrackLine)) << y;
  }
}

TEST_F(ViewOverlay, TheRecordingTrackRunsToThePositionAndMarksIt) {
  StartAtFix();
  Tick();
  CTrackRecorder& track = view->GetTrackRecorder();
  track.SetShown(true);
  track.Start(5);
  track.WriteRecord(CDataGPRMC(), Offset(-60, 0));
  view->RefreshOverlay();
  const QImage picture = Picture();
  const POINT at = Device(fix);
  const POINT first = Device(Offset(-60, 0));
  EXPECT_EQ(picture.pixel((first.x + at.x) / 2, at.y), Rgb(kTrackLine));
  // The square at the position lies under the marker, beside the icon.
  EXPECT_EQ(picture.pixel(at.x - 3, at.y + 2), Rgb(kTrackLine));
}

TEST_F(ViewOverlay, MeasuringFiguresDrawTheirPointsAndLines) {
  StartAtFix();
  MainFrameTestAccess::SetGnssOpen(*frame, false);
  CMeasureTool& measure = view->GetMeasureTool();
  const std::vector<Gis_PointXYZ> two = {MapAt(100, 300), MapAt(300, 400)};
  const auto draw = [&](bool area, bool path, bool angle) {
    measure.m_bArea = area;
    measure.m_bPerimeter = path;
    measure.m_bAngle = angle;
    measure.m_points = two;
    view->RefreshOverlay();
    return Picture();
  };
  // Two points: the area figure goes there and back, on the path's pixels.
  const QImage path = draw(false, true, false);
  EXPECT_EQ(draw(true, false, false), path);
  EXPECT_GT(PixelsOf(path, kMeasure).size(), 2 * 144u);
  EXPECT_EQ(path.pixel(200, 350), Rgb(kMeasure));
  const QImage angle = draw(false, false, true);
  const std::vector<QPoint> second = PixelsOf(angle, kAngleSecond);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.front(), QPoint(294, 394));
  EXPECT_EQ(angle.pixel(100, 300), Rgb(kMeasure));
  // One point: a square alone.
  measure.m_points = {MapAt(100, 300)};
  measure.m_bAngle = true;
  view->RefreshOverlay();
  EXPECT_EQ(PixelsOf(Picture(), kMeasure).size(), 144u);
}

}  // namespace
}  // namespace view_test
