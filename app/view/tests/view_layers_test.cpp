// Layers the view puts into the open project: base maps and work layers
// chosen in the real layer list, the web base map's tile kind, and the
// overlay layers of inspection work with their marks.

#include <fstream>

#include "dialog_driving.h"
#include "itf_remote_layer.h"
#include "projects/dlg_feather_layer.h"
#include "projects/dlg_layer_list.h"
#include "resources/resource_ids.h"
#include "stores/feature_type_db.h"
#include "ui/list_ctrl_cl.h"
#include "view_fixture.h"
#include "workspace/web_layer.h"

namespace view_test {
namespace {

constexpr COLORREF kInspectedColour = 33023;
constexpr COLORREF kFaultColour = 128;

class ViewLayers : public OfflineViewTest {
 protected:
  // The layer list answers with every file it offers checked.
  void ChooseEveryListedFile() {
    ScriptDialog(CDlgLayerList::IDD, [](CDialog& dialog) {
      auto* list = Item<CListCtrlCl>(dialog, CDlgLayerList::IDC_LIST_LAYERS);
      for (int row = 0; row < list->GetItemCount(); ++row) list->SetCheck(row, TRUE);
      Press(dialog, IDOK);
    });
  }
  // An open project of `layers` and coordinate type `coordType`.
  void OpenBare(const std::vector<LayerItem>& layers, int coordType = 0) {
    std::vector<Geo_string> errors;
    ASSERT_TRUE(
        Workspace().CreateProject(L"P0", workspace_test::Gauss117(coordType), layers, {}, errors));
    ASSERT_TRUE(view->OpenProject(L"P0", errors));
  }
  fs::path ProjectFolder(const wchar_t* name) {
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    return fs::path(projects.toWString()) / name;
  }
  // Paths as UTF-8 bytes: the test's locale converts no Chinese.
  Geo_string BaseMapFolder() {
    Geo_string folder;
    Workspace().GetBaseMapPath(folder);
    fs::create_directories(Geo_ToUTF8(folder));
    return folder;
  }
};

TEST_F(ViewLayers, BaseMapsWhoseFilesAreMissingAreToldAndTheOthersLoad) {
  StartView();
  OpenBare({});
  ASSERT_EQ(view->GetMap()->GetAllLayerCount(), 0u);
  const Geo_string folder = BaseMapFolder();
  workspace_test::MakePointLayerFile(folder + L"/道路",
                                     {{500000, 3400000, 0}, {501000, 3402000, 0}});
  // An index file without its data.
  std::ofstream(fs::path(Geo_ToUTF8(folder)) / "坏.gdx").put('\0');
  ChooseEveryListedFile();

  view->OnCommand(ID_LAYER_LOAD_BASE_MAP);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"底图\"坏\"加载失败！"});
  EXPECT_TRUE(Workspace().HasLayer(L"道路"));
  EXPECT_FALSE(Workspace().HasLayer(L"坏"));
  // The first layers of an empty map: the whole of them is shown.
  Gis_EnvelopeRect full{}, shown{};
  ASSERT_TRUE(view->GetMap()->GetFullExtent(&full));
  EXPECT_LE(full.left, 500000);
  EXPECT_GE(full.top, 3402000);
  view->GetDisplayTrans()->GetVisibleExtent(&shown);
  EXPECT_NEAR(MapCentre().x, (full.left + full.right) / 2, 1e-6);
  EXPECT_NEAR(MapCentre().y, (full.top + full.bottom) / 2, 1e-6);
  // All of it, but for the last bits of a double.
  EXPECT_LE(shown.left, full.left + 1e-6);
  EXPECT_GE(shown.right, full.right - 1e-6);
  EXPECT_GE(shown.top, full.top - 1e-6);
  EXPECT_LE(shown.bottom, full.bottom + 1e-6);

  // Into a map that holds layers the view stays where it is.
  workspace_test::MakePointLayerFile(folder + L"/河流", {{600000, 3500000, 0}});
  view->CenterMapOn({500100, 3400100, 0}, true);
  view->OnCommand(ID_LAYER_LOAD_BASE_MAP);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"底图\"坏\"加载失败！"});
  EXPECT_TRUE(Workspace().HasLayer(L"河流"));
  EXPECT_NEAR(MapCentre().x, 500100, 1e-6);
  EXPECT_NEAR(MapCentre().y, 3400100, 1e-6);
}

TEST_F(ViewLayers, WorkLayersWhoseFilesAreMissingAreToldAndTheEditLayerIsPickedAgain) {
  StartView();
  OpenProject();
  std::ofstream(ProjectFolder(L"P1") / "旧.gdx").put('\0');
  ChooseEveryListedFile();
  frame->GetCmdBands().FillCombo({L"别的"}, L"别的");
  view->LoadWorkLayers();
  EXPECT_EQ(Messages(), std::vector<std::wstring>{
                            L"图层\"旧\"加载失败！\r\n请检查图层文件是否存在、坐标系统是否匹配！"});
  EXPECT_EQ(ComboTexts(), std::vector<std::wstring>{kPoleLayer});
  // A cancelled list loads nothing and picks nothing.
  ScriptDialogResult(CDlgLayerList::IDD, IDCANCEL);
  frame->GetCmdBands().FillCombo({L"别的"}, L"别的");
  view->LoadWorkLayers();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ComboTexts(), std::vector<std::wstring>{L"别的"});
}

// A type without fields makes no layer.
TEST_F(ViewLayers, FeatureTypesBecomeWorkLayersAndThoseThatCannotAreTold) {
  StartView();
  OpenProject();
  CFeatureTypeDB store;
  ASSERT_TRUE(store.Open());
  FeatureTypeRec well;
  well.LayerType = 1;
  well.fields = {workspace_test::Field(L"编号", L"字符型")};
  ASSERT_EQ(store.AddFeatureType(L"水井", well), CFeatureTypeDB::kDone);
  FeatureTypeRec bare;
  bare.LayerType = 1;
  ASSERT_EQ(store.AddFeatureType(L"空类", bare), CFeatureTypeDB::kDone);
  ScriptDialog(CDlgFeatherLayer::IDD, [](CDialog& dialog) {
    auto* list = Item<CListCtrlCl>(dialog, CDlgFeatherLayer::IDC_LIST_DICTIONARIES);
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetCheck(row, TRUE);
    Press(dialog, IDOK);
  });
  view->CreateWorkLayers();
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"图层\"空类\"创建失败！"});
  EXPECT_TRUE(Workspace().HasLayer(L"水井"));
  EXPECT_FALSE(Workspace().HasLayer(L"空类"));
  // A cancelled page makes nothing.
  ScriptDialogResult(CDlgFeatherLayer::IDD, IDCANCEL);
  view->CreateWorkLayers();
  EXPECT_TRUE(Messages().empty());
}

// Rows: the project's coordinate type, whether its web layer stays, the
// command; the tile kind and web map type after, and whether the map was
// drawn again.
TEST_F(ViewLayers, TheTileCommandsActOnlyOverTheWebBaseMap) {
  const struct {
    int coordType;
    bool webLayer;
    UINT command;
    int kind;  // -1: no web layer to ask
    int webMapType;
    bool refreshed;
  } cases[] = {
      {0, false, ID_LAYER_SATELLITE_TILES, -1, 0, false},
      {0, false, ID_LAYER_ROAD_TILES, -1, 0, false},
      {1, true, ID_LAYER_SATELLITE_TILES, 1, 1, true},
      {1, true, ID_LAYER_ROAD_TILES, 0, 0, true},
      {1, false, ID_LAYER_SATELLITE_TILES, -1, 0, true},
  };
  StartView();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coordType) + "/" + std::to_string(c.command));
    OpenBare({workspace_test::Item(kPoleLayer)}, c.coordType);
    Gis_ObjPtr<ITF_RemoteLayer> web = FindWebLayer(view->GetMap());
    ASSERT_EQ(bool(web), c.coordType == 1);
    if (web && !c.webLayer) {
      ASSERT_TRUE(view->GetMap()->RemoveLayerPtr(web.get()));
      web = nullptr;
    }
    // The other kind first, so that the command has something to change.
    if (web) web->SetMapType(1 - c.kind);
    view->SetWebMapType(1 - c.webMapType);
    const int before = view->GetWebMapType();
    // A pole stored after the map was drawn shows only when it is drawn
    // again.
    ShowAround({500000, 3400000, 0}, 240);
    const QRgb empty = Picture().pixel(240, 320);
    AddPole(MapAt(240, 320));
    view->OnCommand(c.command);
    if (web) {
      EXPECT_EQ(web->GetMapType(), c.kind);
    }
    EXPECT_EQ(view->GetWebMapType(), c.webLayer ? c.webMapType : before);
    EXPECT_EQ(Picture().pixel(240, 320) != empty, c.refreshed);
    Workspace().CloseProject();
    fs::remove_all(ProjectFolder(L"P0"));
  }
}

TEST_F(ViewLayers, AnOverlayMarkTakesTheFeaturesGeometryInTheLayerOfItsKind) {
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask, {L"RenderInplace"});
  SetFix(1);
  const Gis_PointXYZ at = FixPosition();
  const uint32_t id = AddPole(at);
  Gis_ObjPtr<ITF_VectorLayerAgent> poles;
  ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, poles));
  const auto pole =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { poles->GetFeature(int(id), out); });
  const std::string database = (ProjectFolder(L"P1") / "RenderInplace.db").string();
  const auto marks = [&] {
    const auto run =
        ombrix_test::RunProgram({"/usr/bin/sqlite3", database, "select count(*) from prop"});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
  };
  // No such kind, no fault layer, no feature: nothing.
  EXPECT_FALSE(view->AddOverlayMarker(pole.get(), 2));
  EXPECT_FALSE(view->AddOverlayMarker(pole.get(), -1));
  EXPECT_FALSE(view->AddOverlayMarker(pole.get(), 1));
  EXPECT_FALSE(view->AddOverlayMarker(nullptr, 0));
  EXPECT_EQ(marks(), "0\n");

  EXPECT_TRUE(view->AddOverlayMarker(pole.get(), 0));
  EXPECT_EQ(marks(), "1\n");
  Gis_ObjPtr<ITF_VectorLayerAgent> overlay;
  ASSERT_TRUE(Workspace().AttachLayerByName(L"RenderInplace", overlay));
  const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { overlay->GetAllIds(out); });
  ASSERT_EQ(ids->GetCount(), 1u);
  int markId = 0;
  ids->GetAt(0, &markId);
  const auto mark = TakeOut<ITF_VectorFeature>(
      [&](ITF_VectorFeature** out) { overlay->GetFeature(markId, out); });
  Gis_EnvelopeRect box{};
  ASSERT_TRUE(mark->GetEnvelope(&box));
  EXPECT_NEAR(box.left, at.x, 1e-6);
  EXPECT_NEAR(box.top, at.y, 1e-6);
}

TEST_F(ViewLayers, InspectionOverlaysAreMadeInTheirColoursOverTheInspectedLayer) {
  StartView();
  // Outside inspection work nothing is made.
  OpenProject(CKel_MapperView::kCollectionTask, {L"线路"});
  EXPECT_FALSE(view->SetupInspectionOverlays(kPoleLayer));
  EXPECT_FALSE(Workspace().HasLayer(L"RenderInplace"));
  EXPECT_FALSE(Workspace().HasLayer(L"RenderFault"));

  ReopenProject(CKel_MapperView::kInspectionTask, {L"线路"});
  ASSERT_TRUE(Workspace().SetEditLayerByName(L"线路"));
  const COLORREF poleColour = SymbolColour(kPoleLayer);
  // A layer the project does not list.
  EXPECT_FALSE(view->SetupInspectionOverlays(L"没有"));
  EXPECT_FALSE(Workspace().HasLayer(L"RenderInplace"));

  EXPECT_TRUE(view->SetupInspectionOverlays(kPoleLayer));
  EXPECT_EQ(SymbolColour(L"RenderInplace"), kInspectedColour);
  EXPECT_EQ(SymbolColour(L"RenderFault"), kFaultColour);
  EXPECT_EQ(SymbolColour(kPoleLayer), poleColour);
  EXPECT_EQ(EditLayerName(), Geo_string(kPoleLayer));

  // The second overlay cannot be made (a layer of its name is there): the
  // first one made meanwhile is not left as the edit layer.
  ReopenProject(CKel_MapperView::kInspectionTask, {L"线路", L"RenderFault"});
  ASSERT_TRUE(Workspace().SetEditLayerByName(L"线路"));
  EXPECT_FALSE(view->SetupInspectionOverlays(kPoleLayer));
  EXPECT_TRUE(Workspace().HasLayer(L"RenderInplace"));
  EXPECT_EQ(EditLayerName(), Geo_string(L"线路"));
}

}  // namespace
}  // namespace view_test
