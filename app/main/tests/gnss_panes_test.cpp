// What the GPS status bar's panes and the command band's status text show
// for each display mode, the accuracy texts, and the bar's pictures.
#include <QTest>
#include <cmath>

#include "geo_mercator.h"
#include "geodesy/packed_angle.h"
#include "geodesy/text_formats.h"
#include "gnss_frame_fixture.h"
#include "main/gnss_status_text.h"
#include "resources/resource_ids.h"
#include "ui_pictures.h"
#include "view/kel_mapper_view.h"
#include "workspace_fixture.h"

namespace program_test {
namespace {

TEST(GnssStatusText, AccuracyKeepsThreeDigits) {
  const struct {
    double metres;
    const wchar_t* text;
  } cases[] = {
      {99.94, L"99.9"},  {99.95, L"99.9"}, {99.97, L"99.9"},    {100.0, L"99.9"},
      {250.0, L"99.9"},  {9.995, L"10.0"}, {12.34, L"12.3"},    {9.99, L"9.99"},
      {0.9995, L"1.00"}, {0.5, L"0.500"},  {0.0004, L"0.000"},  {0.0, L"99.9"},
      {-1.0, L"99.9"},   {NAN, L"99.9"},   {INFINITY, L"99.9"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatAccuracy(c.metres), c.text) << c.metres;
}

TEST(GnssStatusText, WholeNumbersAreCutNotRounded) {
  const struct {
    double value;
    const wchar_t* text;
  } cases[] = {
      {11.9, L"11"}, {0.4, L"0"}, {-0.4, L"0"}, {-3.5, L"-3"}, {1e20, L"100000000000000000000"},
      {NAN, L"0"}};
  for (const auto& c : cases) EXPECT_EQ(FormatWhole(c.value), c.text) << c.value;
}

class GnssPanes : public GnssFrameTest {
 protected:
  // Presses on the bar until it shows `mode`.
  static void ShowMode(CMainFrame& frame, int mode) {
    CGPSStatusBar* bar = frame.GetGpsStatusBar();
    for (int press = 0; press < 4 && bar->GetDisplayMode() != mode; ++press)
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(bar->GetDisplayMode(), mode);
  }
  // Open, with a fix, on a project of `coordSys` whose work layers are
  // `layers`.
  CMainFrame& OpenOnProject(const ProjectCoordSys& coordSys, const std::vector<LayerItem>& layers,
                            QSize screen = QSize(240, 320)) {
    CMainFrame& frame = StartWithReceiver(screen);
    std::vector<Geo_string> errors;
    // A new name for each start in one program folder.
    const Geo_string name = L"P" + Geo_string(std::to_wstring(++m_projects).c_str());
    EXPECT_TRUE(Workspace(frame).CreateProject(name, coordSys, layers, {}, errors));
    frame.OnCommand(ID_GPS_BUTTON);
    EXPECT_TRUE(frame.IsGnssSourceOpen());
    SetFix(1, 0.5);
    return frame;
  }
  static CWorkspaceMgr& Workspace(CMainFrame& frame) { return *frame.GetView()->GetWorkspaceMgr(); }
  static double PaneNumber(CMainFrame& frame, int pane) {
    return frame.GetGpsStatusBar()->GetPane(pane)->text().toDouble();
  }

  int m_projects = 0;
};

TEST_F(GnssPanes, GeographicModes) {
  CMainFrame& frame = OpenOnProject(workspace_test::Gauss117(), {workspace_test::Item(L"A")});
  Geo_string longitude, latitude;
  FormatDms(longitude, DegreesToDms(117.25), true);
  FormatDms(latitude, DegreesToDms(31.5), false);
  ShowMode(frame, 1);
  Tick(frame);
  EXPECT_EQ(Panes(frame),
            (std::vector<std::wstring>{longitude.c_str(), latitude.c_str(), L"12.500"}));
  EXPECT_EQ(BandText(frame), L"0.500\n9-7");
  ShowMode(frame, 2);
  Tick(frame);
  EXPECT_EQ(Panes(frame), (std::vector<std::wstring>{L"117.250000°E", L"31.500000°N", L"12.500"}));
  SetFix(1, 12.34);
  Tick(frame);
  EXPECT_EQ(BandText(frame), L"12.3\n9-7");
}

TEST_F(GnssPanes, PlaneModeOfAPlaneAndOfAMercatorProject) {
  for (const int coordType : {0, 1}) {
    SCOPED_TRACE(coordType);
    CMainFrame& frame =
        OpenOnProject(workspace_test::Gauss117(coordType), {workspace_test::Item(L"A")});
    ShowMode(frame, 4);
    Tick(frame);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(Workspace(frame).GeoToPlane(117.25, 31.5, 12.5, x, y, z));
    // Gauss-Krueger metres, also where the map works in Mercator metres.
    EXPECT_NEAR(PaneNumber(frame, 0), x, 0.011);
    EXPECT_NEAR(PaneNumber(frame, 1), y, 0.011);
    const QString east = frame.GetGpsStatusBar()->GetPane(0)->text();
    EXPECT_EQ(east.size() - east.indexOf('.'), 3) << east.toStdString();
    EXPECT_EQ(Panes(frame)[2], L"12.500");
    Stop();
  }
}

TEST_F(GnssPanes, CollectionModeMeasuresTheEditLayersSketch) {
  // Plane metres; the Mercator project's sketch 0.001 degree of latitude
  // long, 111.3 m.
  double mx0 = 0, my0 = 0, mx1 = 0, my1 = 0;
  LonLatToMercator(117.0, 30.0, mx0, my0);
  LonLatToMercator(117.0, 30.001, mx1, my1);
  const struct {
    const char* name;
    int coordType;
    int geometry;  // of the edit layer
    std::vector<SketchVertex> sketch;
    std::vector<std::wstring> panes;
  } cases[] = {
      {"points", 0, 1, {}, {L"", L"", L""}},
      {"empty path", 0, 3, {}, {L"m:0", L"0", L""}},
      {"path", 0, 3, {{0, 0, 0}, {3, 4, 0}, {3, 10.9, 0}}, {L"m:11", L"3", L""}},
      {"ring",
       0,
       4,
       {{0, 0, 0}, {10, 0, 0}, {10, 10.5, 0}, {0, 10.5, 0}},
       {L"m:41", L"㎡:105", L"4"}},
      {"two-vertex ring", 0, 4, {{0, 0, 0}, {10, 0, 0}}, {L"m:0", L"㎡:0", L"2"}},
      {"Mercator path", 1, 3, {{mx0, my0, 0}, {mx1, my1, 0}}, {L"m:111", L"2", L""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMainFrame& frame = OpenOnProject(workspace_test::Gauss117(c.coordType),
                                      {workspace_test::Item(L"L", c.geometry)});
    ASSERT_EQ(Workspace(frame).GetEditGeomType(), c.geometry);
    for (const SketchVertex& v : c.sketch) Workspace(frame).GetCollectStatus().AddVertex(L"L", v);
    ShowMode(frame, 3);
    Tick(frame);
    EXPECT_EQ(Panes(frame), c.panes);
    // The sketch is measured also without a fix and with the source closed.
    SetFix(0);
    Tick(frame);
    EXPECT_EQ(Panes(frame), c.panes);
    Stop();
  }
}

// The bar in the forms the user meets, on both screens, with the band's
// status text above; saved as pictures when asked.
TEST_F(GnssPanes, Pictures) {
  for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    CMainFrame& frame =
        OpenOnProject(workspace_test::Gauss117(), {workspace_test::Item(L"面图层", 4)}, screen);
    // The band's layer list, which the view fills, shows the edit layer.
    frame.GetCmdBands().FillCombo({L"面图层"}, L"面图层");
    for (const SketchVertex& v : {SketchVertex{0, 0, 0}, {120, 0, 0}, {120, 95.5, 0}})
      Workspace(frame).GetCollectStatus().AddVertex(L"面图层", v);
    const struct {
      int mode;
      const char* name;
    } shots[] = {{1, "dms"}, {2, "degrees"}, {3, "ring"}, {4, "plane"}};
    for (const auto& shot : shots) {
      ShowMode(frame, shot.mode);
      Tick(frame);
      // The bars lay their widgets out anew once the event loop runs.
      QTest::qWait(50);
      const QSize bar = frame.GetGpsStatusBar()->size();
      EXPECT_GE(bar.width(), screen.width() - 2);
      EXPECT_EQ(frame.width(), screen.width());
      // Nothing cut: every pane's text, and each line of the band's
      // status text, fits its place.
      std::vector<QLabel*> labels = {
          frame.findChild<QLabel*>(QString::number(ID_BAND_STATUS_TEXT))};
      for (int i = 0; i < 3; ++i) labels.push_back(frame.GetGpsStatusBar()->GetPane(i));
      for (QLabel* label : labels)
        for (const QString& line : label->text().split('\n'))
          EXPECT_LE(label->fontMetrics().horizontalAdvance(line),
                    label->contentsRect().width() - std::max(label->indent(), 0))
              << shot.name << " " << line.toStdString();
      SaveUiPicture(frame.grab().toImage(),
                    QStringLiteral("gps-status-%1-%2").arg(shot.name, size));
    }
    Stop();
  }
}

}  // namespace
}  // namespace program_test
