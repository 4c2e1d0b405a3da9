// Identify after a selection tap: the chooser of layers holding selected
// features, read from the popup-menu service, and the attribute dialog
// (50052) of the first selected feature of the layer chosen.

#include <QLineEdit>
#include <QTest>
#include <functional>

#include "features/dlg_tab_attritute.h"
#include "resources/resource_ids.h"
#include "ui/dialog_registry.h"
#include "ui/popup_menu.h"
#include "view_fixture.h"

namespace view_test {
namespace {

class ViewIdentify : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ClearPopupScript();
  }
  void TearDown() override {
    ClearPopupScript();
    ViewTest::TearDown();
  }
  // The view with the program's attribute dialog recording the layer and
  // the id it shows.
  void Start() {
    StartView();
    ScriptDialog(IDD_TAB_ATTRITUTE, [this](CDialog& dialog) {
      const auto text = [&](int id) {
        return static_cast<QLineEdit*>(dialog.GetDlgItem(id))->text();
      };
      shown.push_back({text(CDlgTabAttritute::IDC_LAYER_NAME).toStdWString(),
                       text(CDlgTabAttritute::IDC_FEATURE_ID).toUInt()});
      if (whileShown) whileShown();
    });
  }
  // A fresh project with `others` beside 杆塔, shown round the fix.
  void Prepare(int taskType, const std::vector<const wchar_t*>& others) {
    ReopenProject(taskType, others);
    SetFix(1);
    fix = FixPosition();
    ShowAround(fix, 240);
  }
  void TapSelect() {
    view->OnCommand(ID_TOOL_SELECT);
    const POINT at = Device(fix);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(at.x, at.y));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(at.x, at.y));
  }
  int PositionOf(const wchar_t* name) {
    Geo_string found;
    for (int i = 0; Workspace().GetLayerName(i, found); ++i)
      if (found == name) return i;
    return -1;
  }
  uint32_t SelectedCount(const wchar_t* name) {
    CWorkspaceMgr::Layer layer;
    return Workspace().FindLayer(name, layer) ? layer->GetSelectionCount() : 0;
  }

  struct Shown {
    std::wstring layer;
    uint32_t id;
    bool operator==(const Shown&) const = default;
  };
  Gis_PointXYZ fix{};
  std::vector<Shown> shown;
  std::function<void()> whileShown;  // run while the dialog shows
};

TEST_F(ViewIdentify, TheChooserListsTheFirstFiveLayersAndThePickedOneKeepsItsSelectionAlone) {
  Start();
  Prepare(CKel_MapperView::kCollectionTask, {L"甲", L"乙", L"丙", L"丁", L"戊"});
  std::vector<std::wstring> expected;
  Geo_string name;
  for (int i = 0; Workspace().GetLayerName(i, name); ++i) {
    if (Workspace().IsBaseLayerName(name)) continue;
    AddPoint(name.toWString().c_str(), fix);
    if (expected.size() < 5) expected.push_back(name.toWString());
  }
  // Two features of 乙 under the tap: the dialog shows the first.
  const uint32_t second = AddPoint(L"乙", fix);
  ScriptPopupChoice(ID_IDENTIFY_FIRST + UINT(PositionOf(L"乙")));
  // While the dialog shows, the map shows which features it is about.
  const std::vector<const wchar_t*> others = {L"甲", L"丙", L"丁", L"戊", kPoleLayer};
  whileShown = [&] {
    EXPECT_EQ(SelectedCount(L"乙"), 2u);
    for (const wchar_t* other : others)
      EXPECT_EQ(SelectedCount(other), 0u) << Geo_ToUTF8(Geo_string(other));
  };
  TapSelect();

  ASSERT_EQ(ShownPopups().size(), 1u);
  std::vector<std::wstring> listed;
  for (const PopupItem& item : ShownPopups()[0].items) {
    listed.push_back(item.text);
    Geo_string layerName;
    ASSERT_TRUE(Workspace().GetLayerName(int(item.id - ID_IDENTIFY_FIRST), layerName));
    EXPECT_EQ(layerName.toWString(), item.text);
  }
  EXPECT_EQ(listed, expected);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].layer, L"乙");
  EXPECT_LT(shown[0].id, second);
  // Once it is closed nothing stays selected, and nothing identified.
  EXPECT_EQ(SelectedCount(L"乙"), 0u);
  EXPECT_FALSE(view->GetIdentifiedFeature());
}

// A chooser left without a choice leaves no layer selected either.
TEST_F(ViewIdentify, AChooserLeftWithoutAChoiceLeavesNothingSelected) {
  Start();
  Prepare(CKel_MapperView::kCollectionTask, {L"甲"});
  AddPoint(L"甲", fix);
  AddPoint(kPoleLayer, fix);
  ScriptPopupChoice(0);
  TapSelect();
  ASSERT_EQ(ShownPopups().size(), 1u);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(SelectedCount(L"甲"), 0u);
  EXPECT_EQ(SelectedCount(kPoleLayer), 0u);
}

// Rows: the kind of work, the layers holding a feature under the tap, and
// the layer whose feature the dialog shows at once (none: no dialog).
TEST_F(ViewIdentify, OneLayerOpensTheDialogAtOnceAndNoneOnlyRefreshes) {
  const struct {
    int taskType;
    std::vector<const wchar_t*> hit;
    const wchar_t* dialogFor;
  } cases[] = {
      {CKel_MapperView::kCollectionTask, {kPoleLayer}, kPoleLayer},
      {CKel_MapperView::kCollectionTask, {}, nullptr},
      {CKel_MapperView::kInspectionTask,
       {kPoleLayer, L"RenderInplace", L"RenderFault"},
       kPoleLayer},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskType);
    Prepare(c.taskType, {L"RenderInplace", L"RenderFault"});
    std::vector<uint32_t> ids;
    for (const wchar_t* layer : c.hit) ids.push_back(AddPoint(layer, fix));
    TapSelect();
    EXPECT_TRUE(ShownPopups().empty());
    if (c.dialogFor) {
      EXPECT_EQ(shown, (std::vector<Shown>{{c.dialogFor, ids[0]}}));
    } else {
      EXPECT_TRUE(shown.empty());
    }
    // The feature shows selected only while its dialog does.
    for (const wchar_t* layer : c.hit) EXPECT_EQ(SelectedCount(layer), 0u);
    shown.clear();
    ClearPopupScript();
  }
}

}  // namespace
}  // namespace view_test
