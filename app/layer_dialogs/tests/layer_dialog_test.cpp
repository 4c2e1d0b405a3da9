// The layer dialog over a real collection project in the view: what each
// page lists, the moves within each page's range with the map and the
// project's layer lists in step, the taps on the lists, removal, the
// buttons' states, the web map type, and the dialog run from the launcher
// through the registry.

#include <QEventLoop>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "dialog_driving.h"
#include "dialog_tidiness.h"
#include "layer_dialog_fixture.h"
#include "layer_dialogs/layer_list_images.h"
#include "layer_dialogs/layer_style_dlg.h"
#include "resources/resource_ids.h"
#include "ui/dialog_registry.h"
#include "ui_pictures.h"
#include "workspace/web_layer.h"

namespace view_test {
namespace {

using Page = CLayerPage;

class LayerDialog : public LayerDialogTest {};

TEST_F(LayerDialog, EachPageListsItsLayersWithTheirImagesAndStates) {
  OpenCollection();
  ASSERT_EQ(EditLayerName(), Geo_string(kPoleLayer));
  ASSERT_TRUE(Workspace().SetLayerVisible(kParcels, false));
  const auto dialog = OpenDialog();
  const Page& work = *dialog->GetWorkPage();
  CRichListCtrl& list = *work.GetList();
  // The overlay layers are never listed; rows keep map order.
  ASSERT_EQ(RowNames(*dialog->GetWorkPage()), (Names{kParcels, kPoleLayer}));
  const struct {
    int row, column;
    const wchar_t* text;
    int image;
  } cells[] = {
      {0, 0, kParcels, 13},   // the strip's current polygon layer
      {1, 0, kPoleLayer, 8},  // a point layer
      {0, 1, L"否", Page::kImageHidden},
      {1, 1, L"是", Page::kImageVisible},
      {0, 2, L"否", Page::kImageNotEdit},
      {1, 2, L"是", Page::kImageEdit},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.column));
    EXPECT_EQ(list.GetItemText(c.row, c.column), c.text);
    EXPECT_EQ(list.GetItemImage(c.row, c.column), c.image);
  }
  for (int row = 0; row < 2; ++row) {
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(list.GetCellColors(row, CDlgLayerManager::kStyleColumn, &text, &back));
    const COLORREF symbol = SymbolColour(RowNames(*dialog->GetWorkPage())[size_t(row)].c_str());
    EXPECT_EQ(text, symbol);
    EXPECT_EQ(back, symbol);
  }
  EXPECT_EQ(work.GetImages().GetImageWidth(), kLargeLayerImage);

  // The base-map page starts at W: the raster loaded last stands there.
  const Page& base = *dialog->GetBasePage();
  EXPECT_EQ(base.GetCurLayer(), 4);
  ASSERT_EQ(RowNames(*dialog->GetBasePage()), (Names{kRasterBase, kVectorBase}));
  EXPECT_EQ(base.GetList()->GetItemImage(0, 0), Page::kImageOther + 1);
  EXPECT_EQ(base.GetList()->GetItemImage(1, 0), 8);
  COLORREF text = 0, back = 0;
  base.GetList()->GetCellColors(1, CDlgBLayerManager::kStyleColumn, &text, &back);
  EXPECT_EQ(back, SymbolColour(kVectorBase));
  base.GetList()->GetCellColors(0, CDlgBLayerManager::kStyleColumn, &text, &back);
  EXPECT_NE(text, back) << "a raster has no swatch";
}

TEST_F(LayerDialog, WithoutAnEditLayerTheWorkPageListsNothing) {
  OpenCollection();
  // With a base map first, removing the edit layer leaves none chosen.
  CWorkspaceMgr::Layer scan;
  ASSERT_TRUE(Workspace().FindLayer(kRasterBase, scan));
  view->GetMap()->MoveLayer(scan, 0);
  ASSERT_TRUE(Workspace().RemoveLayer(kPoleLayer));
  view->GetMap()->MoveLayer(scan, 3);
  ASSERT_EQ(EditLayerName(), Geo_string());
  ASSERT_EQ(Workspace().CountWorkLayers(), 3);
  const auto dialog = OpenDialog();
  EXPECT_EQ(RowNames(*dialog->GetWorkPage()), Names{});
  EXPECT_EQ(RowNames(*dialog->GetBasePage()), (Names{kRasterBase, kVectorBase}));
}

// Each step taps a name (or none) on a page, then runs a command of the
// bar; the map and the current layer follow, the moved layer's entry takes
// its new place in the settings file's list of its page, and moves past
// the ends of the page's range change nothing.
TEST_F(LayerDialog, MovesStayWithinEachPagesRangeAndTheSettingsFollow) {
  OpenCollection();
  const auto dialog = OpenDialog();
  const std::wstring pole = kPoleLayer, in = kInspectedOverlay, fault = kFaultOverlay;
  const std::wstring parcels = kParcels, scan = kRasterBase, vector = kVectorBase;
  const int w = 4;
  const struct {
    int tab;
    int tapRow;  // -1: none
    UINT command;
    Names map;
    int current;
  } steps[] = {
      {0, 1, ID_LAYER_MOVE_DOWN, {parcels, in, fault, pole, scan, vector}, 3},
      {0, -1, ID_LAYER_TO_TOP, {pole, parcels, in, fault, scan, vector}, 0},
      {0, -1, ID_LAYER_MOVE_UP, {pole, parcels, in, fault, scan, vector}, 0},
      {0, -1, ID_LAYER_MOVE_DOWN, {parcels, pole, in, fault, scan, vector}, 1},
      {0, -1, ID_LAYER_TO_BOTTOM, {parcels, in, fault, pole, scan, vector}, 3},
      {0, -1, ID_LAYER_MOVE_UP, {parcels, in, pole, fault, scan, vector}, 2},
      {1, -1, ID_LAYER_MOVE_UP, {parcels, in, pole, fault, scan, vector}, 4},
      {1, -1, ID_LAYER_TO_BOTTOM, {parcels, in, pole, fault, vector, scan}, 5},
      {1, -1, ID_LAYER_MOVE_DOWN, {parcels, in, pole, fault, vector, scan}, 5},
      {1, -1, ID_LAYER_MOVE_UP, {parcels, in, pole, fault, scan, vector}, 4},
      {1, -1, ID_LAYER_MOVE_DOWN, {parcels, in, pole, fault, vector, scan}, 5},
      {1, -1, ID_LAYER_TO_TOP, {parcels, in, pole, fault, scan, vector}, 4},
  };
  Names lists[2] = {SettingsOrder("Layer_contol"), SettingsOrder("MapLayer_contol")};
  const char* const listNames[2] = {"Layer_contol", "MapLayer_contol"};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.tab) + "/" + std::to_string(s.command) + " to " +
                 std::to_string(s.current));
    dialog->GetSheet()->SetCurSel(s.tab);
    CLayerPage& page = s.tab == 0 ? static_cast<CLayerPage&>(*dialog->GetWorkPage())
                                  : static_cast<CLayerPage&>(*dialog->GetBasePage());
    if (s.tapRow >= 0) page.OnListClick(s.tapRow, CLayerPage::kListNameColumn);
    const Names before = MapOrder();
    dialog->OnCommand(s.command);
    EXPECT_EQ(MapOrder(), s.map);
    EXPECT_EQ(page.GetCurLayer(), s.current);
    if (before != s.map) {
      Names& list = lists[s.tab];
      const std::wstring moved = s.map[size_t(s.current)];
      list.erase(std::find(list.begin(), list.end(), moved));
      list.insert(list.begin() + (s.tab == 0 ? s.current : s.current - w), moved);
    }
    for (int i : {0, 1}) EXPECT_EQ(SettingsOrder(listNames[i]), lists[i]) << listNames[i];
  }
}

// The order the moves on both pages leave is the order the project stores
// and the order the map and the dialog show after it is opened again.
TEST_F(LayerDialog, AReopenedProjectShowsTheOrderTheMovesLeft) {
  OpenCollection();
  {
    const auto dialog = OpenDialog();
    dialog->GetWorkPage()->OnListClick(1, CLayerPage::kListNameColumn);
    dialog->OnCommand(ID_LAYER_MOVE_UP);
    dialog->GetSheet()->SetCurSel(1);
    dialog->OnCommand(ID_LAYER_MOVE_DOWN);
  }
  const Names shown = MapOrder();
  ASSERT_EQ(shown, (Names{kParcels, kInspectedOverlay, kPoleLayer, kFaultOverlay, kVectorBase,
                          kRasterBase}));
  Workspace().CloseProject();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(view->OpenProject(L"P1", errors));
  EXPECT_EQ(errors, std::vector<Geo_string>{});
  EXPECT_EQ(MapOrder(), shown);
  const auto split = shown.begin() + Workspace().CountWorkLayers();
  EXPECT_EQ(SettingsOrder("Layer_contol"), Names(shown.begin(), split));
  EXPECT_EQ(SettingsOrder("MapLayer_contol"), Names(split, shown.end()));
  const auto dialog = OpenDialog();
  EXPECT_EQ(RowNames(*dialog->GetWorkPage()), (Names{kParcels, kPoleLayer}));
  EXPECT_EQ(RowNames(*dialog->GetBasePage()), (Names{kVectorBase, kRasterBase}));
}

TEST_F(LayerDialog, TapsOnTheWorkPageKeepTheEditLayerVisibleAndWaitForCollection) {
  OpenCollection();
  const auto dialog = OpenDialog();
  CDlgLayerManager& work = *dialog->GetWorkPage();
  CRichListCtrl& list = *work.GetList();
  // A real tap on "可视" of the visible edit layer: it stays visible.
  list.show();
  const QRect cell = list.visualItemRect(list.item(1, CDlgLayerManager::kVisibleColumn));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(list.GetItemText(1, CDlgLayerManager::kVisibleColumn), L"是");
  CWorkspaceMgr::Layer layer;
  ASSERT_TRUE(Workspace().FindLayer(kPoleLayer, layer));
  EXPECT_TRUE(layer->IsVisible());

  // Another layer hides and shows again.
  work.OnListClick(0, CDlgLayerManager::kVisibleColumn);
  EXPECT_EQ(list.GetItemText(0, CDlgLayerManager::kVisibleColumn), L"否");
  work.OnListClick(0, CDlgLayerManager::kVisibleColumn);
  EXPECT_EQ(list.GetItemText(0, CDlgLayerManager::kVisibleColumn), L"是");

  // The edit layer waits while collection is busy.
  Collect().SetCollecting(true);
  work.OnListClick(0, CDlgLayerManager::kEditColumn);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"请先保存当前图层编辑数据"});
  EXPECT_EQ(EditLayerName(), Geo_string(kPoleLayer));
  Collect().SetCollecting(false);
  work.OnListClick(0, CDlgLayerManager::kEditColumn);
  EXPECT_EQ(EditLayerName(), Geo_string(kParcels));
  EXPECT_EQ(list.GetItemText(0, CDlgLayerManager::kEditColumn), L"是");
  EXPECT_EQ(list.GetItemText(1, CDlgLayerManager::kEditColumn), L"否");
}

TEST_F(LayerDialog, OutsideCollectionWorkTheEditColumnChangesNothing) {
  OpenCollection(CKel_MapperView::kInspectionTask);
  const auto dialog = OpenDialog();
  const Geo_string before = EditLayerName();
  dialog->GetWorkPage()->OnListClick(1, CDlgLayerManager::kEditColumn);
  EXPECT_EQ(EditLayerName(), before);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{});
}

TEST_F(LayerDialog, RemovalIsAskedAndAYesRemovesTheLayerAndItsEntry) {
  OpenCollection();
  const auto dialog = OpenDialog();
  CDlgLayerManager& work = *dialog->GetWorkPage();
  work.OnListClick(1, CLayerPage::kListNameColumn);
  QueueMessageBoxAnswer(IDNO);
  dialog->OnCommand(ID_LAYER_REMOVE);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"是否要删除选定图层及数据！"});
  const Names all{kParcels, kInspectedOverlay, kFaultOverlay, kPoleLayer, kRasterBase, kVectorBase};
  Names entries = SettingsOrder("Layer_contol");
  EXPECT_EQ(MapOrder(), all);
  QueueMessageBoxAnswer(IDYES);
  dialog->OnCommand(ID_LAYER_REMOVE);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"是否要删除选定图层及数据！"});
  EXPECT_EQ(MapOrder(),
            (Names{kParcels, kInspectedOverlay, kFaultOverlay, kRasterBase, kVectorBase}));
  entries.erase(std::find(entries.begin(), entries.end(), kPoleLayer));
  EXPECT_EQ(SettingsOrder("Layer_contol"), entries);
  EXPECT_EQ(RowNames(work), Names{kParcels});

  // The base-map page removes the layer at its current position.
  dialog->GetSheet()->SetCurSel(1);
  QueueMessageBoxAnswer(IDYES);
  dialog->OnCommand(ID_LAYER_REMOVE);
  // It was listed afresh when shown: position 4 now holds the vector map.
  EXPECT_EQ(SettingsOrder("MapLayer_contol"), Names{kRasterBase});
  EXPECT_EQ(RowNames(*dialog->GetBasePage()), Names{kRasterBase});
}

// Rows: the page, collection busy, vertex editing; the buttons enabled
// after a turn of the event loop. A vertex sub-mode greys them under any
// tool: a zoom chosen in the middle of an edit leaves the edit waiting.
TEST_F(LayerDialog, ButtonsFollowCollectionVertexEditingAndThePage) {
  const UINT create = ID_LAYER_CREATE, open = ID_LAYER_OPEN, remove = ID_LAYER_REMOVE;
  const std::vector<UINT> moves{ID_LAYER_TO_BOTTOM, ID_LAYER_MOVE_DOWN, ID_LAYER_MOVE_UP,
                                ID_LAYER_TO_TOP};
  enum Vertex { kNoVertexEdit, kVertexTool, kVertexUnderZoom };
  const struct {
    int tab;
    bool busy;
    Vertex vertex;
    std::vector<UINT> enabled;
  } cases[] = {
      {0, false, kNoVertexEdit, {create, open, remove}},
      {0, true, kNoVertexEdit, {}},
      {0, false, kVertexTool, {}},
      {0, false, kVertexUnderZoom, {}},
      {1, false, kNoVertexEdit, {open, remove}},
      {1, true, kNoVertexEdit, {}},
      {1, false, kVertexTool, {}},
      {1, false, kVertexUnderZoom, {}},
  };
  OpenCollection();
  const auto dialog = OpenDialog();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + (c.busy ? " busy" : "") + " vertex " +
                 std::to_string(c.vertex));
    dialog->GetSheet()->SetCurSel(c.tab);
    Collect().SetCollecting(c.busy);
    view->SetVertexEditMode(VertexSubMode::None);
    view->OnCommand(ID_TOOL_ZOOM_IN);
    if (view->GetCurrentTool() != ToolNone) view->OnCommand(ID_TOOL_ZOOM_IN);
    if (c.vertex != kNoVertexEdit) EnterVertexEditing();
    if (c.vertex == kVertexUnderZoom) {
      view->OnCommand(ID_TOOL_ZOOM_IN);
      ASSERT_EQ(view->GetCurrentTool(), ToolZoomIn);
      ASSERT_EQ(view->GetVertexEditMode(), VertexSubMode::MoveFeature);
    }
    // A turn of the event loop refreshes the bar.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    std::vector<UINT> expected = c.enabled;
    if (c.vertex == kNoVertexEdit) expected.insert(expected.end(), moves.begin(), moves.end());
    for (UINT id : {create, open, remove, moves[0], moves[1], moves[2], moves[3]}) {
      const bool on = std::find(expected.begin(), expected.end(), id) != expected.end();
      EXPECT_EQ(dialog->GetButton(id)->isEnabled(), on) << id;
    }
    for (UINT id : CDlgLayer::kUnservedButtons) EXPECT_FALSE(dialog->GetButton(id)->isEnabled());
  }
}

TEST_F(LayerDialog, TheLauncherRunsTheRegisteredDialog) {
  OpenCollection();
  ScriptDialog(CDlgLayer::IDD, [](CDialog& dialog) {
    auto& layers = dynamic_cast<CDlgLayer&>(dialog);
    EXPECT_EQ(layers.GetSheet()->GetPageCount(), 2);
    EXPECT_EQ(RowNames(*layers.GetWorkPage()), (Names{kParcels, kPoleLayer}));
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(RunDialog(CDlgLayer::IDD, view), IDOK);
}

class WebLayerDialog : public LayerDialogTest {
 protected:
  // The type-1 twin: the web tile layer after the work layers.
  void OpenWebTwin(int coordType) {
    StartView();
    std::vector<Geo_string> errors;
    ASSERT_TRUE(Workspace().CreateProject(L"P2", workspace_test::Gauss117(coordType),
                                          {workspace_test::Item(kParcels, FeatureKindPolygon)}, {},
                                          errors));
    ASSERT_TRUE(view->OpenProject(L"P2", errors));
  }
};

TEST_F(WebLayerDialog, SettingTheMapTypeActsOnlyOnTheWebBaseMap) {
  OpenWebTwin(0);
  {
    const auto dialog = OpenDialog();
    EXPECT_FALSE(dialog->GetBasePage()->GetDlgItem(CDlgBLayerManager::IDC_BUTTON_SET)->isEnabled());
  }
  OpenWebTwin(1);
  const Gis_ObjPtr<ITF_RemoteLayer> web = FindWebLayer(view->GetMap());
  ASSERT_TRUE(web);
  web->SetMapType(0);
  view->SetWebMapType(0);
  const auto dialog = OpenDialog();
  CDlgBLayerManager& base = *dialog->GetBasePage();
  ASSERT_TRUE(base.GetDlgItem(CDlgBLayerManager::IDC_BUTTON_SET)->isEnabled());
  Item<QRadioButton>(base, CDlgBLayerManager::IDC_RADIO_SATELLITE)->setChecked(true);
  base.OnCommand(CDlgBLayerManager::IDC_BUTTON_SET);
  EXPECT_EQ(web->GetMapType(), 1);
  EXPECT_EQ(view->GetWebMapType(), 1);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"网络底图设置成功!"});

  // The web layer is never removed.
  dialog->GetSheet()->SetCurSel(1);
  QueueMessageBoxAnswer(IDYES);
  dialog->OnCommand(ID_LAYER_REMOVE);
  EXPECT_EQ(Messages(),
            (std::vector<std::wstring>{L"是否要删除选定图层及数据！", L"移除底图失败！"}));
  EXPECT_TRUE(FindWebLayer(view->GetMap()));

  // Without a web layer nothing changes and no success is told.
  ASSERT_TRUE(view->GetMap()->RemoveLayerPtr(web.get()));
  Item<QRadioButton>(base, CDlgBLayerManager::IDC_RADIO_MAP)->setChecked(true);
  base.OnCommand(CDlgBLayerManager::IDC_BUTTON_SET);
  EXPECT_EQ(view->GetWebMapType(), 1);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{});
}

class LayerDialogPictures : public LayerDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LayerDialogPictures, BothPagesFitTheScreen) {
  OpenCollection(CKel_MapperView::kCollectionTask, GetParam() ? QSize(480, 640) : QSize(240, 320));
  const auto dialog = OpenDialog();
  EXPECT_EQ(dialog->size(), AssumedScreenSize());
  const int side = GetParam() ? kLargeLayerImage : kSmallLayerImage;
  EXPECT_EQ(dialog->GetWorkPage()->GetImages().GetImageWidth(), side);
  EXPECT_EQ(dialog->GetButton(CDlgLayer::kUnservedButtons[0]) != nullptr, GetParam());
  // Every column has its share of the list's width.
  CRichListCtrl& list = *dialog->GetWorkPage()->GetList();
  for (int column = 0; column < list.columnCount(); ++column)
    EXPECT_GE(list.columnWidth(column), list.contentsRect().width() * 2 / 9 - 1) << column;
  SaveUiPicture(OnScreen(*dialog), "layers-work-" + Resolution(GetParam()));
  dialog->GetSheet()->SetCurSel(1);
  ExpectTidy(*dialog->GetBasePage(), CDlgBLayerManager::IDC_BUTTON_SET);
  SaveUiPicture(OnScreen(*dialog), "layers-base-" + Resolution(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, LayerDialogPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace view_test
