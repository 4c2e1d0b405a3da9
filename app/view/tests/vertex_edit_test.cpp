// Vertex editing in the view, driven by stylus taps and drags: what each
// sub-mode does to a stored feature once finished, the marks it paints,
// the editing band's button states, and taps and finishes that find
// nothing to work on.

#include "frame/cmd_band_helper.h"
#include "frame/true_color_command_bar.h"
#include "resources/map_tool.h"
#include "resources/resource_ids.h"
#include "settings/collect_status.h"
#include "ui_pictures.h"
#include "vertex_edit_fixture.h"

namespace view_test {
namespace {

const std::wstring kTooFew = L"操作失败，对象点数已达到最小值！";

const std::vector<QPoint> kSquare = {{200, 200}, {280, 200}, {280, 280}, {200, 280}};
const std::vector<QPoint> kTriangle = {{200, 200}, {280, 200}, {240, 280}};
const std::vector<QPoint> kLine = {{200, 240}, {240, 240}, {280, 240}};

class VertexEdit : public VertexEditTest {
 protected:
  // Sub-mode `subMode` chosen, unless it is the current one.
  void Choose(int subMode) {
    if (view->GetVertexEditMode() != VertexSubMode(subMode))
      view->OnCommand(kVertexCommands[subMode - 1]);
  }
  void ClearLayer(const wchar_t* layer) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(layer, agent));
    const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
    for (uint32_t i = 0; ids && i < ids->GetCount(); ++i) {
      int id = 0;
      ids->GetAt(i, &id);
      agent->DeleteFeature(id);
    }
  }
  QAction* Button(UINT command) {
    return frame->GetCmdBands().GetCommandBar(CCmdBandHelper::kEditBand)->GetButton(command);
  }
  // The idle-time refresh of every vertex-edit button.
  void Idle() {
    for (ViewButton button : kIdleButtons) view->UpdateButton(button);
  }
};

// A stylus press at `from` lifted at `to`: a tap where they are one.
struct Stroke {
  QPoint from, to;
};

// Each row works on a fresh feature and finishes; the stored parts are
// compared with the expected device points' map positions.
TEST_F(VertexEdit, EachSubModeChangesTheStoredFeatureAsTapped) {
  const struct {
    const char* what;
    const wchar_t* layer;
    std::vector<QPoint> shape;
    double z;
    int subMode;
    std::vector<Stroke> strokes;
    std::vector<QPoint> expected;
    bool tooFew;
  } cases[] = {
      {"a tap nearest the closing edge inserts after the last vertex",
       kAreaLayer,
       kSquare,
       0,
       3,
       {{{200, 240}, {200, 240}}, {{196, 240}, {196, 240}}},
       {{200, 200}, {280, 200}, {280, 280}, {200, 280}, {196, 240}},
       false},
      {"two inserting taps leave only the second vertex",
       kAreaLayer,
       kSquare,
       0,
       3,
       {{{240, 200}, {240, 200}}, {{240, 196}, {240, 196}}, {{284, 240}, {284, 240}}},
       {{200, 200}, {280, 200}, {284, 240}, {280, 280}, {200, 280}},
       false},
      {"a line grows before its first vertex when the tap is nearer to it",
       kLineLayer,
       kLine,
       0,
       4,
       {{{240, 240}, {240, 240}}, {{239, 200}, {239, 200}}},
       {{239, 200}, {200, 240}, {240, 240}, {280, 240}},
       false},
      {"a tap as near to both ends extends the line after its last",
       kLineLayer,
       kLine,
       0,
       4,
       {{{240, 240}, {240, 240}}, {{240, 200}, {240, 200}}},
       {{200, 240}, {240, 240}, {280, 240}, {240, 200}},
       false},
      {"sub-mode 4 on a polygon inserts into the nearest segment",
       kAreaLayer,
       kSquare,
       0,
       4,
       {{{240, 200}, {240, 200}}, {{240, 196}, {240, 196}}},
       {{200, 200}, {240, 196}, {280, 200}, {280, 280}, {200, 280}},
       false},
      {"the picked vertex moves to the stylus and keeps its height",
       kAreaLayer,
       kSquare,
       7.5,
       5,
       {{{280, 200}, {280, 200}}, {{280, 200}, {300, 180}}},
       {{200, 200}, {300, 180}, {280, 280}, {200, 280}},
       false},
      {"the picked feature moves by the stylus's distance",
       kLineLayer,
       kLine,
       0,
       1,
       {{{240, 240}, {240, 240}}, {{240, 240}, {270, 220}}},
       {{230, 220}, {270, 220}, {310, 220}},
       false},
      {"a deleted vertex is gone",
       kAreaLayer,
       kSquare,
       0,
       6,
       {{{280, 200}, {280, 200}}, {{280, 200}, {280, 200}}},
       {{200, 200}, {280, 280}, {200, 280}},
       false},
      {"a triangle keeps its three vertices",
       kAreaLayer,
       kTriangle,
       0,
       6,
       {{{280, 200}, {280, 200}}, {{280, 200}, {280, 200}}},
       kTriangle,
       true},
  };
  StartEditing(kAreaLayer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLayer(kAreaLayer);
    ClearLayer(kLineLayer);
    ASSERT_TRUE(Workspace().SetEditLayerByName(c.layer));
    const uint32_t id = AddShape(c.layer, {Part(c.shape, c.z)});
    ClearMessageBoxScript();
    Choose(c.subMode);
    ASSERT_EQ(view->GetCurrentTool(), int(ToolVertexEdit));
    for (const Stroke& stroke : c.strokes) Drag(stroke.from, stroke.to);
    view->OnCommand(ID_VERTEX_FINISH);
    EXPECT_TRUE(SameParts(Stored(c.layer, id), {Part(c.expected, c.z)}));
    EXPECT_EQ(Messages(),
              c.tooFew ? std::vector<std::wstring>{kTooFew} : std::vector<std::wstring>{});
    if (c.tooFew) {
      EXPECT_EQ(SelectionCount(c.layer), 0);
    }
    EXPECT_TRUE(view->GetVertexEditor().storedParts.empty());
    // The sub-mode stays for the next feature.
    EXPECT_EQ(view->GetVertexEditMode(), VertexSubMode(c.subMode));
  }
}

// The moved vertex in red, its stored place in yellow, squares of 12
// pixels on the high-resolution screen and 6 on the other; the part in
// dashed teal.
TEST_F(VertexEdit, AMovedVertexShowsInRedOverItsStoredPlaceInYellow) {
  const struct {
    QSize screen;
    int half;  // of a mark
    const char* picture;
  } cases[] = {{QSize(480, 640), 6, "vertex_move_480x640"},
               {QSize(240, 320), 3, "vertex_move_240x320"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    StartEditing(kAreaLayer, c.screen);
    // The square and the stylus scaled to the screen.
    const int k = c.screen.width() / 240;
    const auto at = [k](int x, int y) { return QPoint(x * k / 2, y * k / 2); };
    AddShape(kAreaLayer, {Part({at(200, 200), at(280, 200), at(280, 280), at(200, 280)})});
    Choose(5);
    Tap(at(280, 200));
    Drag(at(280, 200), at(320, 160));
    const QImage picture = Picture();
    SaveUiPicture(picture, c.picture);
    const POINT moved = Device(P(at(320, 160)));
    const POINT stored = Device(P(at(280, 200)));
    for (const auto& [mark, colour] :
         {std::pair{moved, RGB(200, 0, 0)}, {stored, RGB(200, 200, 0)}}) {
      SCOPED_TRACE(colour);
      for (int dy = -c.half; dy < c.half; ++dy)
        for (int dx = -c.half; dx < c.half; ++dx)
          ASSERT_EQ(picture.pixel(mark.x + dx, mark.y + dy), Rgb(colour)) << dx << "," << dy;
      EXPECT_NE(picture.pixel(mark.x + c.half, mark.y), Rgb(colour));
      EXPECT_NE(picture.pixel(mark.x - c.half - 1, mark.y), Rgb(colour));
    }
    // The unchanged bottom edge, away from the marks: dashes and gaps.
    int teal = 0, other = 0;
    const int bottom = Device(P(at(240, 280))).y;
    for (int x = at(210, 0).x(); x < at(270, 0).x(); ++x)
      (picture.pixel(x, bottom) == Rgb(RGB(0, 0x80, 0x80)) ? teal : other)++;
    EXPECT_GT(teal, 3 * k);
    EXPECT_GT(other, 3 * k);
    Stop();
  }
}

// In delete mode the picked feature shows a teal mark on each vertex of its
// own, whatever colour its symbol or the selection paints it: a red pole
// picked on a red selection would show nothing else.
TEST_F(VertexEdit, APickedFeatureToDeleteShowsItsMarks) {
  for (const wchar_t* layer : {kAreaLayer, kLineLayer}) {
    SCOPED_TRACE(Geo_ToUTF8(Geo_string(layer)));
    StartEditing(layer);
    const std::vector<QPoint>& shape = layer == kAreaLayer ? kSquare : kLine;
    AddShape(layer, {Part(shape)});
    Choose(2);
    const QImage before = Picture();
    Tap(shape[1]);
    const QImage picture = Picture();
    SaveUiPicture(picture, "vertex_delete_pick_480x640");
    for (const QPoint& vertex : shape) {
      const POINT at = Device(P(vertex));
      for (const QPoint& inside : {QPoint(-6, -6), QPoint(5, 5), QPoint(0, 0)}) {
        EXPECT_NE(before.pixel(at.x + inside.x(), at.y + inside.y()), Rgb(RGB(0, 0x80, 0x80)));
        EXPECT_EQ(picture.pixel(at.x + inside.x(), at.y + inside.y()), Rgb(RGB(0, 0x80, 0x80)))
            << vertex.x() << "," << vertex.y();
      }
    }
    Stop();
  }
}

TEST_F(VertexEdit, TheBandsButtonsFollowTheEditLayerCollectionAndTheEditor) {
  StartEditing(kAreaLayer);
  Idle();
  for (const UINT command : kVertexCommands) EXPECT_TRUE(Button(command)->isEnabled()) << command;
  EXPECT_FALSE(Button(ID_VERTEX_FINISH)->isEnabled());

  Collect().SetCollecting(true);
  Idle();
  for (const UINT command : kVertexCommands) EXPECT_FALSE(Button(command)->isEnabled()) << command;
  Collect().SetCollecting(false);

  ASSERT_TRUE(Workspace().SetEditLayerByName(kPoleLayer));
  Idle();
  for (int subMode = 1; subMode <= 6; ++subMode)
    EXPECT_EQ(Button(kVertexCommands[subMode - 1])->isEnabled(), subMode < 3) << subMode;

  ASSERT_TRUE(Workspace().SetEditLayerByName(kAreaLayer));
  AddShape(kAreaLayer, {Part(kSquare)});
  Choose(3);
  Idle();
  EXPECT_TRUE(Button(kVertexCommands[2])->isChecked());
  EXPECT_FALSE(Button(ID_VERTEX_FINISH)->isEnabled());
  Tap({240, 200});
  Idle();
  EXPECT_TRUE(Button(ID_VERTEX_FINISH)->isEnabled());

  // Chosen twice, the sub-mode leaves vertex editing.
  view->OnCommand(kVertexCommands[2]);
  EXPECT_EQ(view->GetVertexEditMode(), VertexSubMode::None);
  EXPECT_EQ(view->GetCurrentTool(), int(ToolNone));
  Idle();
  EXPECT_FALSE(Button(kVertexCommands[2])->isChecked());
  EXPECT_FALSE(Button(ID_VERTEX_FINISH)->isEnabled());
}

// Rows: a command given while an insert waits to be finished.
TEST_F(VertexEdit, AnyToolOrCollectionCommandDiscardsAnUnfinishedEdit) {
  const struct {
    UINT command;
    int subModeAfter;  // -1: vertex editing ended
  } cases[] = {
      {ID_TOOL_ZOOM_IN, 3},           // zoom in: the sub-mode waits for the tool's end
      {ID_TOOL_SELECT, -1},           // identify
      {ID_MEASURE_AREA, -1},          // measuring
      {ID_COLLECT_MANUAL, -1},        // manual collection
      {ID_WORK_GPS_COLLECT, -1},      // GPS collection
      {ID_VERTEX_DELETE_FEATURE, 2},  // another sub-mode
  };
  StartEditing(kAreaLayer);
  // The measure bar's rows shrink the view and move the map under it.
  const Parts square = {Part(kSquare)};
  const uint32_t id = AddShape(kAreaLayer, square);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Collect().SetMode(CCollectStatus::kCollectGnss);
    Collect().SetCollecting(false);
    view->SetVertexEditMode(VertexSubMode::None);
    Choose(3);
    Tap({240, 200});
    Tap({240, 196});
    ASSERT_EQ(view->GetVertexEditor().editedParts.size(), 1u);
    view->OnCommand(c.command);
    EXPECT_TRUE(view->GetVertexEditor().storedParts.empty());
    EXPECT_EQ(SelectionCount(kAreaLayer), 0);
    EXPECT_EQ(view->GetVertexEditMode(), VertexSubMode(c.subModeAfter));
    view->OnCommand(ID_VERTEX_FINISH);
    EXPECT_TRUE(SameParts(Stored(kAreaLayer, id), square));
  }
}

// Taps on nothing, a finish with nothing picked, and a feature that
// vanished before the finish: nothing changes and nothing is said.
TEST_F(VertexEdit, BadInputDoesNothingSilently) {
  StartEditing(kAreaLayer);
  const uint32_t id = AddShape(kAreaLayer, {Part(kSquare)});
  for (int subMode = 1; subMode <= 6; ++subMode) {
    SCOPED_TRACE(subMode);
    Choose(subMode);
    Tap({400, 400});
    Tap({400, 400});
    EXPECT_TRUE(view->GetVertexEditor().storedParts.empty());
    view->OnCommand(ID_VERTEX_FINISH);
  }
  // A selection made elsewhere is not the editor's: a finish leaves it.
  Choose(2);
  CWorkspaceMgr::Layer edit;
  ASSERT_TRUE(Workspace().GetEditLayer(edit));
  const Gis_EnvelopeRect everywhere{-1e9, 1e9, 1e9, -1e9};
  edit->SelectByEnvelope(&everywhere, 0, 0);
  view->RefreshMap();
  ASSERT_EQ(SelectionCount(kAreaLayer), 1);
  view->OnCommand(ID_VERTEX_FINISH);
  EXPECT_TRUE(Feature(kAreaLayer, id));

  Choose(5);
  Tap({280, 200});
  Drag({280, 200}, {300, 180});
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ASSERT_TRUE(Workspace().AttachLayerByName(kAreaLayer, agent));
  ASSERT_EQ(agent->DeleteFeature(int(id)), 1);
  view->OnCommand(ID_VERTEX_FINISH);
  EXPECT_FALSE(Feature(kAreaLayer, id));
  EXPECT_TRUE(view->GetVertexEditor().storedParts.empty());
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace view_test
