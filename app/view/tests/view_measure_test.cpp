// The measuring tools in the view: the commands taking up and leaving their
// tools with the measure bar, taps adding points that the overlay draws,
// the results in the bar's texts in each coordinate case, and the other
// tools ending measuring.

#include <QTest>

#include "geo_mercator.h"
#include "resources/resource_ids.h"
#include "ui/popup_menu.h"
#include "ui_pictures.h"
#include "view_fixture.h"

namespace view_test {
namespace {

constexpr COLORREF kMeasure = 8421376;  // the figure's lines and squares
constexpr COLORREF kAngleSecond = 200;  // the angle's second square

class ViewMeasure : public ViewTest {
 protected:
  CMeasureTool& Tool() { return view->GetMeasureTool(); }
  std::wstring BarText() { return StatusText().toStdWString(); }
  void Tap(QPoint at) {
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  }
  // The tool's points replaced by `points`, then `show` run.
  std::wstring Shown(void (CKel_MapperView::*show)(), const CMeasureTool::Points& points) {
    Tool().m_points = points;
    (view->*show)();
    return BarText();
  }
};

// Rows: each command, its tool and the caption the bar starts with.
TEST_F(ViewMeasure, EachCommandTogglesItsToolAndTheMeasureBar) {
  const struct {
    UINT command;
    int tool;
    const wchar_t* caption;
  } cases[] = {{ID_MEASURE_AREA, ToolMeasureArea, L"面积："},
               {ID_MEASURE_PERIMETER, ToolMeasurePerimeter, L"周长："},
               {ID_MEASURE_ANGLE, ToolMeasureAngle, L"角度："}};
  StartInProject();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    for (const bool on : {true, false}) {
      Collect().SetMode(CCollectStatus::kCollectManual);
      view->SetVertexEditMode(VertexSubMode::InsertVertex);
      view->OnCommand(c.command);
      EXPECT_EQ(view->GetCurrentTool(), on ? c.tool : ToolNone);
      EXPECT_EQ(Tool().IsActive(), on);
      EXPECT_EQ(view->IsMeasureCommandChecked(c.command), on);
      EXPECT_EQ(frame->IsCommandChecked(c.command), on);
      EXPECT_EQ(StatusBarShown(), on);
      if (on) {
        EXPECT_EQ(BarText(), c.caption);
      }
      // Vertex editing ends, the stylus no longer collects.
      EXPECT_EQ(view->GetVertexEditMode(), VertexSubMode::None);
      EXPECT_EQ(Collect().GetMode(), CCollectStatus::kCollectGnss);
    }
  }
}

TEST_F(ViewMeasure, AnotherMeasuringCommandStartsAfresh) {
  StartInProject();
  view->OnCommand(ID_MEASURE_AREA);
  Tap(QPoint(100, 300));
  Tap(QPoint(300, 300));
  ASSERT_EQ(Tool().m_points.size(), 2u);
  view->OnCommand(ID_MEASURE_PERIMETER);
  EXPECT_TRUE(Tool().m_points.empty());
  EXPECT_TRUE(Tool().m_bPerimeter);
  EXPECT_FALSE(Tool().m_bArea);
  EXPECT_EQ(view->GetCurrentTool(), ToolMeasurePerimeter);
  EXPECT_EQ(BarText(), L"周长：");
  // The measure popup of the frame's drop-down shows the length checked.
  ScriptPopupChoice(0);
  frame->OnDropDown(ID_TOOL_PICK_COORDINATE);
  ASSERT_FALSE(ShownPopups().empty());
  for (const PopupItem& item : ShownPopups().back().items)
    EXPECT_EQ(item.checked, item.id == ID_MEASURE_PERIMETER) << item.id;
}

TEST_F(ViewMeasure, TapsAddPointsThatTheOverlayDrawsAndTheBarMeasures) {
  StartInProject();
  view->OnCommand(ID_MEASURE_PERIMETER);
  const Gis_PointXYZ first = MapAt(100, 300), second = MapAt(300, 300);
  Tap(QPoint(100, 300));
  Tap(QPoint(300, 300));
  ASSERT_EQ(Tool().m_points.size(), 2u);
  EXPECT_EQ(Tool().m_points[1].x, second.x);
  EXPECT_EQ(Tool().m_points[1].z, 0);
  char expected[64];
  std::snprintf(expected, sizeof expected, "周长：%.2f 米", second.x - first.x);
  EXPECT_EQ(StatusText().toStdString(), expected);
  const QImage picture = Picture();
  EXPECT_EQ(picture.pixel(200, 300), Rgb(kMeasure));
  EXPECT_EQ(picture.pixel(100, 300), Rgb(kMeasure));
  SaveUiPicture(frame->grab().toImage(), "measure_length_480x640");
}

TEST_F(ViewMeasure, TheAngleToolKeepsTwoPointsAndTheThirdTapReplacesTheSecond) {
  StartInProject();
  view->OnCommand(ID_MEASURE_ANGLE);
  Tap(QPoint(240, 100));
  Tap(QPoint(240, 400));
  // The first tap lies north of the second.
  EXPECT_EQ(BarText(), L"角度°：0.00");
  Tap(QPoint(400, 100));
  ASSERT_EQ(Tool().m_points.size(), 2u);
  const Gis_PointXYZ third = MapAt(400, 100);
  EXPECT_EQ(Tool().m_points[1].x, third.x);
  EXPECT_EQ(Tool().m_points[1].y, third.y);
  // Now the first lies west of the second.
  EXPECT_EQ(BarText(), L"角度°：270.00");
  const std::vector<QPoint> square = [&] {
    std::vector<QPoint> found;
    const QImage picture = Picture();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) == Rgb(kAngleSecond)) found.push_back(QPoint(x, y));
    return found;
  }();
  ASSERT_FALSE(square.empty());
  EXPECT_EQ(square.front(), QPoint(394, 94));
  SaveUiPicture(frame->grab().toImage(), "measure_angle_480x640");
}

// Each case measured through the bar's text: degrees (unit code 0), plane
// metres and kilometres, and the Mercator of a web-map project.
TEST_F(ViewMeasure, TheBarShowsTheResultOfTheProjectsCoordinateCase) {
  StartInProject();
  view->OnCommand(ID_MEASURE_PERIMETER);
  const CMeasureTool::Points equator = {{0, 0, 0}, {0.01, 0, 0}};
  view->GetDisplayTrans()->SetMapUnits(kUnitsDegree);
  EXPECT_EQ(Shown(&CKel_MapperView::ShowPathLength, equator), L"周长：1113.21 米");
  // Degrees are projected for the angle: due east on the ground.
  EXPECT_EQ(Shown(&CKel_MapperView::ShowAngle, {{117.01, 31, 0}, {117, 31, 0}}), L"角度°：90.00");
  view->GetDisplayTrans()->SetMapUnits(kUnitsKilometre);
  EXPECT_EQ(Shown(&CKel_MapperView::ShowPathLength, {{3, 4, 0}, {4.5, 4, 0}}), L"周长：1500.00 米");
  view->GetDisplayTrans()->SetMapUnits(kUnitsMetre);
  const CMeasureTool::Points square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(Shown(&CKel_MapperView::ShowArea, square), L"面积：1.00 平方米");
  const CMeasureTool::Points clockwise(square.rbegin(), square.rend());
  EXPECT_EQ(Shown(&CKel_MapperView::ShowArea, clockwise), L"面积：1.00 平方米");
  EXPECT_EQ(Shown(&CKel_MapperView::ShowAngle, {{0, 0, 0}, {-1, -1, 0}}), L"角度°：45.00");

  Workspace().CloseProject();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(Workspace().CreateProject(L"M1", workspace_test::Gauss117(1),
                                        {workspace_test::Item(kPoleLayer, 1)}, {}, errors));
  ASSERT_TRUE(view->OpenProject(L"M1", errors));
  ASSERT_EQ(Workspace().GetCoordType(), 1);
  CMeasureTool::Points mercator = equator;
  for (Gis_PointXYZ& p : mercator) LonLatToMercator(p.x, p.y, p.x, p.y);
  EXPECT_EQ(Shown(&CKel_MapperView::ShowPathLength, mercator), L"周长：1113.21 米");
}

// Too few points show 0.00, without a message; the points go into no
// sketch.
TEST_F(ViewMeasure, TooFewPointsShowZero) {
  StartInProject();
  view->OnCommand(ID_MEASURE_AREA);
  const CMeasureTool::Points two = {{0, 0, 0}, {5, 5, 0}};
  for (const int units : {kUnitsMetre, kUnitsDegree}) {
    SCOPED_TRACE(units);
    view->GetDisplayTrans()->SetMapUnits(units);
    EXPECT_EQ(Shown(&CKel_MapperView::ShowArea, two), L"面积：0.00 平方米");
    EXPECT_EQ(Shown(&CKel_MapperView::ShowPathLength, {{5, 5, 0}}), L"周长：0.00 米");
    EXPECT_EQ(Shown(&CKel_MapperView::ShowAngle, {{5, 5, 0}}), L"角度°：0.00");
  }
  EXPECT_TRUE(ShownMessageBoxes().empty());
  EXPECT_TRUE(Collect().AllSketchesEmpty());
}

// Rows: the commands that end measuring, and the tool they leave.
TEST_F(ViewMeasure, ZoomPanSelectCommandsAndOpeningAProjectEndMeasuring) {
  const struct {
    UINT command;
    int tool;
  } cases[] = {{ID_TOOL_ZOOM_IN, ToolZoomIn},
               {ID_TOOL_ZOOM_OUT, ToolZoomOut},
               {ID_TOOL_PAN, ToolPan},
               {ID_TOOL_SELECT, ToolSelect},
               {ID_TOOL_PICK_COORDINATE, ToolPickCoordinate},
               {ID_NAVI_MAP_TARGET, ToolMapTarget},
               {ID_VIEW_FULL_EXTENT, ToolNone}};
  StartInProject();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    view->OnCommand(ID_MEASURE_AREA);
    Tap(QPoint(100, 300));
    ASSERT_EQ(Tool().m_points.size(), 1u);
    view->OnCommand(c.command);
    EXPECT_FALSE(Tool().IsActive());
    EXPECT_TRUE(Tool().m_points.empty());
    EXPECT_FALSE(StatusBarShown());
    EXPECT_EQ(view->GetCurrentTool(), c.tool);
    // Leave the tool the row took up.
    if (view->GetCurrentTool() != ToolNone) view->OnCommand(c.command);
  }
  // So does opening a project.
  view->OnCommand(ID_MEASURE_AREA);
  ReopenProject(1);
  EXPECT_FALSE(Tool().IsActive());
  EXPECT_EQ(view->GetCurrentTool(), ToolNone);
  EXPECT_FALSE(StatusBarShown());
}

// The bar with a measured area over the figure, on both screens.
TEST_F(ViewMeasure, Pictures) {
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    StartInProject(screen);
    view->OnCommand(ID_MEASURE_AREA);
    const int w = screen.width(), h = view->height();
    for (const QPoint at :
         {QPoint(w / 5, h / 4), QPoint(w * 4 / 5, h / 3), QPoint(w / 2, h * 3 / 4)})
      Tap(at);
    EXPECT_TRUE(StatusBarShown());
    EXPECT_EQ(BarText().rfind(L"面积：", 0), 0u);
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    SaveUiPicture(frame->grab().toImage(), "measure_area_" + size);
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    Workspace().CloseProject();
    fs::remove_all(fs::path(projects.toWString()) / "P1");
    app.reset();
  }
}

}  // namespace
}  // namespace view_test
