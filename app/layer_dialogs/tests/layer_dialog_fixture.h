#pragma once
// What the layer dialogs' tests share: a collection project in the view
// whose work layers are a polygon layer and the pole layer with the two
// overlay layers between them, followed by a raster and a vector base map;
// the layer dialog made over it; the orders of the map and of the
// project's layer lists (read by xmllint).

#include <memory>
#include <regex>

#include "geo_utf8.h"
#include "layer_dialogs/dlg_blayer_manager.h"
#include "layer_dialogs/dlg_layer.h"
#include "layer_dialogs/dlg_layer_manager.h"
#include "layer_dialogs/overlay_layer_names.h"
#include "resources/resource_ids.h"
#include "ui/rich_list_ctrl.h"
#include "ui/tab_sheet.h"
#include "view_fixture.h"

namespace view_test {

inline constexpr const wchar_t* kParcels = L"Parcels";
inline constexpr const wchar_t* kVectorBase = L"BaseVector";
inline constexpr const wchar_t* kRasterBase = L"BaseScan";

using Names = std::vector<std::wstring>;

class LayerDialogTest : public OfflineViewTest {
 protected:
  // Map order: Parcels, RenderInplace, RenderFault, 杆塔 (W = 4), then
  // BaseScan, BaseVector.
  void OpenCollection(int taskType = CKel_MapperView::kCollectionTask,
                      QSize screen = QSize(480, 640)) {
    StartView(screen);
    using workspace_test::Item;
    OpenProjectWith(taskType, {Item(kParcels, FeatureKindPolygon), Item(kInspectedOverlay),
                               Item(kFaultOverlay)});
    AddBaseMaps();
  }
  void AddBaseMaps() {
    Geo_string folder;
    Workspace().GetBaseMapPath(folder);
    fs::create_directories(Geo_ToUTF8(folder));
    workspace_test::MakePointLayerFile(folder + L"/" + kVectorBase, {});
    CWorkspaceMgr::Layer layer;
    ASSERT_TRUE(Workspace().LoadLayer(kVectorBase, workspace_test::BaseItem(kVectorBase), layer));
    const ombrix_test::ProgramRun writer =
        ombrix_test::RunProgram({"/usr/bin/python3", RASTERPAIR,
                                 Geo_ToUTF8(folder + L"/" + kRasterBase + L".rsd"), "--kind", "2"});
    ASSERT_EQ(writer.status, 0) << writer.errors;
    LayerItem raster = workspace_test::BaseItem(kRasterBase);
    raster.LayerVector = 0;
    ASSERT_TRUE(Workspace().LoadLayer(kRasterBase, raster, layer));
  }
  // The dialog over the view, shown (and so initialised).
  std::unique_ptr<CDlgLayer> OpenDialog() {
    auto dialog = std::make_unique<CDlgLayer>(view, view);
    dialog->show();
    return dialog;
  }
  static Names RowNames(CLayerPage& page) {
    Names names;
    for (int row = 0; row < page.GetList()->GetItemCount(); ++row)
      names.push_back(page.GetList()->GetItemText(row, 0));
    return names;
  }
  Names MapOrder() {
    Names names;
    Geo_string name;
    for (int i = 0; Workspace().GetLayerName(i, name); ++i) names.push_back(name.toWString());
    return names;
  }
  // The layer names of the project's list ("Layer_contol" or
  // "MapLayer_contol"), in file order.
  Names SettingsOrder(const char* list) {
    Geo_string path;
    Workspace().GetSettingsPath(path);
    const ombrix_test::ProgramRun lint = ombrix_test::RunProgram(
        {"xmllint", "--xpath", std::string("//") + list + "/item/name/@LayerName",
         Geo_ToUTF8(path)});
    const std::regex attribute("LayerName=\"([^\"]*)\"");
    Names names;
    for (std::sregex_iterator it(lint.output.begin(), lint.output.end(), attribute), end; it != end;
         ++it)
      names.push_back(Geo_string(Geo_FromUTF8((*it)[1].str())).toWString());
    return names;
  }
  // The vertex-edit tool, as a sub-mode waiting under a tool left again.
  void EnterVertexEditing() {
    view->SetVertexEditMode(VertexSubMode::MoveFeature);
    view->OnCommand(ID_TOOL_ZOOM_IN);
    view->OnCommand(ID_TOOL_ZOOM_IN);
    ASSERT_EQ(view->GetCurrentTool(), ToolVertexEdit);
  }
};

}  // namespace view_test
