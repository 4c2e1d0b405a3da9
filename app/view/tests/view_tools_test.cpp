// The stylus tools driven by mouse events on the view: zooming about the
// press point with the rubber rectangle shown while dragging, panning,
// choosing and leaving tools with the main band's buttons in step,
// centring on a point, and the pick-coordinate tap.

#include <QTest>

#include "coords/current_system_dialog.h"
#include "frame/true_color_command_bar.h"
#include "resources/resource_ids.h"
#include "ui/dialog_registry.h"
#include "ui_pictures.h"
#include "view_fixture.h"

namespace view_test {
namespace {

class ViewTools : public ViewTest {
 protected:
  Gis_PointXYZ Centre() {
    double xy[2] = {};
    view->GetDisplayTrans()->GetCenter(xy);
    return {xy[0], xy[1], 0};
  }
  double Scale() {
    double scale = 0;
    view->GetDisplayTrans()->GetScale(&scale);
    return scale;
  }
  void Press(QPoint at) { QTest::mousePress(view, Qt::LeftButton, {}, at); }
  void Drag(QPoint to) { QTest::mouseMove(view, to); }
  void Release(QPoint at) { QTest::mouseRelease(view, Qt::LeftButton, {}, at); }
  bool ButtonChecked(UINT command) {
    return frame->GetCommandBar()->GetButton(command)->isChecked();
  }
};

// Rows: the zoom tool and the factor of its scale denominator. The stylus
// slides far from where it pressed; the map zooms about the press point.
TEST_F(ViewTools, AZoomTapZoomsAboutThePressPointWhereverTheStylusIsLifted) {
  const struct {
    UINT command;
    double factor;
  } cases[] = {{ID_TOOL_ZOOM_IN, 0.5}, {ID_TOOL_ZOOM_OUT, 2.0}};
  StartInProject();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ShowAround(FixPosition(), 240);
    view->OnCommand(c.command);
    const Gis_PointXYZ pressed = MapAt(100, 200);
    const double before = Scale();
    Press(QPoint(100, 200));
    Drag(QPoint(300, 420));
    Release(QPoint(300, 420));
    EXPECT_NEAR(Centre().x, pressed.x, 1e-6);
    EXPECT_NEAR(Centre().y, pressed.y, 1e-6);
    EXPECT_NEAR(Scale(), before * c.factor, before * 1e-9);
    view->OnCommand(c.command);
  }
}

TEST_F(ViewTools, WhileTheZoomToolDragsTheRubberRectangleAndItsCrossAreShown) {
  StartInProject();
  EXPECT_EQ(view->GetScreenDisplay()->GetBackColor(), COLORREF(0xFCEEE6));
  view->OnCommand(ID_TOOL_ZOOM_IN);
  Press(QPoint(100, 150));
  Drag(QPoint(300, 330));
  QCoreApplication::processEvents();  // a paint in between keeps it
  const QImage picture = Picture();
  SaveUiPicture(picture, "map_view_zoom_rubber");
  const QRgb line = Rgb(0x031119);
  const QRgb red = Rgb(RGB(255, 0, 0));
  // The outline: left and top columns and rows included, the right and
  // bottom ones one pixel in, as a one-pixel rectangle leaves them.
  for (const QPoint at : {QPoint(100, 200), QPoint(150, 150), QPoint(299, 200), QPoint(150, 329),
                          QPoint(100, 150), QPoint(299, 329)})
    EXPECT_EQ(picture.pixel(at), line) << at.x() << "," << at.y();
  for (const QPoint at : {QPoint(150, 151), QPoint(98, 200), QPoint(300, 200), QPoint(150, 330)})
    EXPECT_NE(picture.pixel(at), line) << at.x() << "," << at.y();
  // The cross of half size 10 at the centre.
  for (const QPoint at :
       {QPoint(200, 240), QPoint(190, 240), QPoint(209, 240), QPoint(200, 231), QPoint(200, 248)})
    EXPECT_EQ(picture.pixel(at), red) << at.x() << "," << at.y();
  for (const QPoint at : {QPoint(210, 240), QPoint(200, 230), QPoint(200, 249)})
    EXPECT_NE(picture.pixel(at), red) << at.x() << "," << at.y();
  // Lifting the stylus leaves neither.
  Release(QPoint(300, 330));
  view->Refresh();
  EXPECT_NE(Picture().pixel(150, 329), line);
}

TEST_F(ViewTools, AReleaseWithoutAPressDoesNothing) {
  StartInProject();
  view->OnCommand(ID_TOOL_ZOOM_IN);
  const Gis_PointXYZ centre = Centre();
  const double scale = Scale();
  Release(QPoint(50, 60));
  EXPECT_EQ(Centre().x, centre.x);
  EXPECT_EQ(Centre().y, centre.y);
  EXPECT_EQ(Scale(), scale);
  EXPECT_EQ(view->GetCurrentTool(), ToolZoomIn);
}

TEST_F(ViewTools, ThePanToolMovesTheMapByTheStylusDistanceAndStays) {
  StartInProject();
  view->OnCommand(ID_TOOL_PAN);
  // The point under the stylus when it lands ends under it when lifted.
  const Gis_PointXYZ grabbed = MapAt(200, 300);
  const double scale = Scale();
  Press(QPoint(200, 300));
  Drag(QPoint(230, 320));
  Drag(QPoint(260, 340));
  Release(QPoint(260, 340));
  const Gis_PointXYZ under = MapAt(260, 340);
  EXPECT_NEAR(under.x, grabbed.x, 1e-6);
  EXPECT_NEAR(under.y, grabbed.y, 1e-6);
  EXPECT_EQ(Scale(), scale);
  EXPECT_EQ(view->GetCurrentTool(), ToolPan);
}

// Rows: a tool command given twice, with or without a vertex-edit
// sub-mode waiting; the tool between and after, and the band button shown
// checked between.
TEST_F(ViewTools, ChoosingAToolTwiceLeavesItAndTheBandButtonsFollow) {
  const struct {
    UINT command;
    int subMode;
    int chosen;
    int left;
    UINT button;  // 0: none of the four
  } cases[] = {
      {ID_TOOL_ZOOM_IN, -1, ToolZoomIn, ToolNone, ID_TOOL_ZOOM_IN},
      {ID_TOOL_ZOOM_OUT, -1, ToolZoomOut, ToolNone, ID_TOOL_ZOOM_OUT},
      {ID_TOOL_PAN, -1, ToolPan, ToolNone, ID_TOOL_PAN},
      {ID_TOOL_PICK_COORDINATE, -1, ToolPickCoordinate, ToolNone, 0},
      {ID_TOOL_ZOOM_IN, 1, ToolZoomIn, ToolVertexEdit, ID_TOOL_ZOOM_IN},
      {ID_TOOL_PAN, 5, ToolPan, ToolVertexEdit, ID_TOOL_PAN},
      {ID_TOOL_SELECT, -1, ToolSelect, ToolNone, ID_TOOL_SELECT},
  };
  StartView();
  // Without a project the pick tool is not offered.
  view->OnCommand(ID_TOOL_PICK_COORDINATE);
  EXPECT_EQ(view->GetCurrentTool(), ToolNone);
  OpenProject();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + "/" + std::to_string(c.subMode));
    view->SetVertexEditMode(VertexSubMode(c.subMode));
    Collect().SetMode(CCollectStatus::kCollectManual);
    view->OnCommand(c.command);
    EXPECT_EQ(view->GetCurrentTool(), c.chosen);
    EXPECT_EQ(Collect().GetMode(), CCollectStatus::kCollectGnss);
    for (UINT button : {ID_TOOL_ZOOM_IN, ID_TOOL_ZOOM_OUT, ID_TOOL_PAN, ID_TOOL_SELECT})
      EXPECT_EQ(ButtonChecked(button), button == c.button) << button;
    view->OnCommand(c.command);
    EXPECT_EQ(view->GetCurrentTool(), c.left);
    for (UINT button : {ID_TOOL_ZOOM_IN, ID_TOOL_ZOOM_OUT, ID_TOOL_PAN, ID_TOOL_SELECT})
      EXPECT_FALSE(ButtonChecked(button));
    view->SetVertexEditMode(VertexSubMode::None);
  }
  // Choosing another tool replaces the current one.
  view->OnCommand(ID_TOOL_ZOOM_IN);
  view->OnCommand(ID_TOOL_PAN);
  EXPECT_EQ(view->GetCurrentTool(), ToolPan);
  EXPECT_TRUE(ButtonChecked(ID_TOOL_PAN));
  EXPECT_FALSE(ButtonChecked(ID_TOOL_ZOOM_IN));
}

// Rows: where the point lies against the device frame (a share of its
// width and height, then pixels more) and whether centring is forced.
TEST_F(ViewTools, CentringMovesTheMapOnlyForPointsOffScreenOrWhenForced) {
  const struct {
    double shareX, shareY;
    int moreX, moreY;
    bool force;
    bool moves;
  } cases[] = {
      {0, 0.5, 0, 0, false, false}, {1, 1, 0, 0, false, false},  {1, 0.5, -1, 0, false, false},
      {0.5, 0, 0, 0, false, false}, {0, 0.5, 0, 0, true, true},  {0, 0.5, -40, 0, false, true},
      {0.5, 1, 0, 60, false, true}, {1, 0.5, 1, 0, false, true},
  };
  StartInProject();
  RECT frame{};
  view->GetDisplayTrans()->GetDeviceFrame(&frame);
  for (const auto& c : cases) {
    const int x = int(c.shareX * frame.right) + c.moreX;
    const int y = int(c.shareY * frame.bottom) + c.moreY;
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + (c.force ? " forced" : ""));
    ShowAround(FixPosition(), 240);
    const Gis_PointXYZ before = Centre();
    const Gis_PointXYZ point = MapAt(x, y);
    // A point on a border lies on it exactly.
    const POINT device = Device(point);
    if ((c.shareX == 0 || c.shareX == 1) && c.moreX == 0) {
      ASSERT_EQ(device.x, x);
    }
    if ((c.shareY == 0 || c.shareY == 1) && c.moreY == 0) {
      ASSERT_EQ(device.y, y);
    }
    view->CenterMapOn(point, c.force);
    const Gis_PointXYZ expected = c.moves ? point : before;
    EXPECT_NEAR(Centre().x, expected.x, 1e-6);
    EXPECT_NEAR(Centre().y, expected.y, 1e-6);
  }
}

TEST_F(ViewTools, ThePickTapShowsTheProjectsSystemAndLeavesTheTool) {
  StartInProject();
  Geo_string spatialValue, refPara;
  Workspace().GetSpatialReference(spatialValue);
  Workspace().GetTransPara(refPara);
  bool shown = false;
  ScriptDialog(CDlgSpacialRef::IDD, [&](CDialog& dialog) {
    auto* system = dynamic_cast<CDlgSpacialRef*>(&dialog);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetMode(), 2);
    Geo_string name, shownValue, shownPara;
    system->GetSpatialRef(name, shownValue, shownPara);
    EXPECT_FALSE(shownPara.empty());
    EXPECT_EQ(name, L"当前坐标系统");
    EXPECT_EQ(shownValue, spatialValue);
    // A transformation of its own, set from the project's texts.
    CCoordTransform project;
    project.SetSpatialReference(spatialValue);
    project.SetTransPara(refPara);
    int32_t shownMethod = -1, projectMethod = -2;
    system->GetTransform().GetTransMethod(shownMethod);
    project.GetTransMethod(projectMethod);
    EXPECT_EQ(shownMethod, projectMethod);
    shown = true;
  });
  view->OnCommand(ID_TOOL_PICK_COORDINATE);
  Press(QPoint(120, 140));
  Release(QPoint(120, 140));
  EXPECT_TRUE(shown);
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{CDlgSpacialRef::IDD});
  EXPECT_EQ(view->GetCurrentTool(), ToolNone);
}

}  // namespace
}  // namespace view_test
