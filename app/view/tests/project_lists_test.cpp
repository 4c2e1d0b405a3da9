// The project list and the layer list over folders made in the temporary
// program folder: which projects and layer files each offers, the order
// buttons, and what "打开", "确定" and "取消" return.

#include <unistd.h>

#include <functional>

#include "projects/dlg_layer_list.h"
#include "projects/dlg_pro_list.h"
#include "projects/layer_errors.h"
#include "projects/layer_files.h"
#include "ui/list_ctrl_cl.h"
#include "workspace_dialogs_fixture.h"

namespace projects_test {
namespace {

// The dialog tests hand Run a lambda that plays the user, reading rows and pressing buttons while
// the dialog is up, and check what the dialog returned once it has closed. Each of the two
// fixtures has its own Run, one for the project list and one for the layer list, where a kind
// selects what is offered. Rows and Names flatten a list into one string, so a single comparison
// covers content and order. Files and settings have to be in place before Run, because the dialog
// is made and shown inside it.
CListCtrlCl* ListOf(CDialog& dialog, int id) { return Item<CListCtrlCl>(dialog, id); }

// Each row's first column, with "+" for a checked row and "-" for an
// unchecked one when the list has check boxes.
std::wstring Rows(CDialog& dialog, int id, bool checks = true) {
  // With checks on, a checked 甲 above an unchecked 乙 gives "甲+,乙-"; with checks off the same rows
  // give "甲,乙". A list without rows gives an empty string.
  CListCtrlCl* list = ListOf(dialog, id);
  std::wstring rows;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (!rows.empty()) rows += L",";
    rows += list->GetItemText(row, 0);
    if (checks) rows += list->GetCheck(row) ? L"+" : L"-";
  }
  return rows;
}

// Keeps the order of the items, so comparing the result also checks the order in which layers were
// returned.
std::wstring Names(const std::vector<LayerItem>& items) {
  std::wstring names;
  for (const LayerItem& item : items) names += (names.empty() ? L"" : L",") + item.name;
  return names;
}

class ProjectListTest : public ProjectsTest {
 protected:
  // Runs the list over the projects folder; its result and project name.
  std::pair<int, Geo_string> Run(std::function<void(CDialog&)> driver) {
    // The script has to be set before DoModal, which returns only after the dialog has closed. The
    // driver may capture the test's locals by reference, since they outlive this call.
    ScriptDialog(CDlgProList::IDD, std::move(driver));
    CDlgProList dialog(nullptr);
    // The folder is passed with a trailing slash here and without one in the ProjectsLayout tests,
    // so both forms have to work.
    dialog.SetFolder(Geo_string(projects.string()) + L"/");
    const int result = dialog.DoModal();
    return {result, dialog.GetProjectName()};
  }
};

TEST_F(ProjectListTest, EverySettingsFileBelowTheFolderNamesAProject) {
  // Expected are P1, T2 from two folders down, and "a", since a.b.xml is cut at its first dot.
  // PostgisConfig.xml, the upper-case X.XML, the text file and the nameless ".xml" must not
  // appear.
  for (const char* file : {"P1/P1.xml", "任务/子任务/T2.xml", "a.b.xml", "PostgisConfig.xml",
                           "大写/X.XML", "说明.txt", "旧/.xml"}) {
    fs::create_directories((projects / file).parent_path());
    WriteBytes(projects / file, "<proj_setting/>");
  }
  // A link cycle, and a link out of the folder: neither is followed.
  fs::create_directory_symlink("..", projects / "任务" / "环");
  // This folder lies outside the projects folder, so a row named 外 would show that the link made
  // below was followed.
  fs::create_directories(folder / "外");
  WriteBytes(folder / "外" / "外.xml", "");
  fs::create_directory_symlink(folder / "外", projects / "链");
  std::wstring rows;
  const auto [result, name] = Run([&](CDialog& dialog) {
    rows = Rows(dialog, CDlgProList::IDC_LIST_PROJECTS, false);
    auto* list = ListOf(dialog, CDlgProList::IDC_LIST_PROJECTS);
    // The row is looked up by its text because the test assumes no order of rows.
    for (int row = 0; row < list->GetItemCount(); ++row)
      if (list->GetItemText(row, 0) == L"T2") list->SelectRow(row);
    Press(dialog, IDOK);
  });
  std::vector<std::wstring> found;
  // Splits the joined rows at the commas. After the last name find returns npos, which min turns
  // into the length: in "P1,T2,a" the last round has start 6 and comma 7, and start 8 then ends
  // the loop.
  for (size_t start = 0; start < rows.size();) {
    const size_t comma = std::min(rows.find(L',', start), rows.size());
    found.push_back(rows.substr(start, comma - start));
    start = comma + 1;
  }
  // Sorting makes the comparison independent of the order in which the folders were read. Capitals
  // sort before small letters, hence "a" comes last.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::wstring>{L"P1", L"T2", L"a"}));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(name, L"T2");
}

TEST_F(ProjectListTest, OpenWithoutASelectionStaysAndExitReturnsNothing) {
  MakeProject(L"P1", {WorkLayer(L"井")});
  // A project is there to be chosen, so it is the missing selection that makes the first press
  // leave the dialog open. The second press is what closes it.
  const auto [result, name] = Run([](CDialog& dialog) {
    Press(dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible());
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(name, L"");
}

// Calls FindLayerFiles directly, without a dialog. Of the eight files three qualify; 影像.rsx, 线.db,
// the text file, the name without extension and the file in 子 do not.
TEST(LayerFiles, GdxAndRsdInAnyCaseOnlyInTheFolderItself) {
  ombrix_test::TempFolder temp;
  const fs::path root = temp.path();
  for (const char* file :
       {"线.gdx", "面.GDX", "影像.rsd", "影像.rsx", "线.db", "说明.txt", "无扩展名", "子/深.gdx"}) {
    fs::create_directories((root / file).parent_path());
    WriteBytes(root / file, "");
  }
  // A folder whose name ends in .gdx must not be taken for a layer file.
  fs::create_directories(root / "目录.gdx");
  // The last two arguments come back in each item as IsBaseMap, here 1, and LayerEdit, here 0.
  std::vector<LayerItem> items = FindLayerFiles(Geo_string(root.string()), 1, 0);
  std::sort(items.begin(), items.end(),
            [](const LayerItem& a, const LayerItem& b) { return a.name < b.name; });
  // LayerVector tells the two kinds apart: 1 for a gdx file, 0 for an rsd file.
  const struct {
    const wchar_t* name;
    int vector;
  } expected[] = {{L"影像", 0}, {L"线", 1}, {L"面", 1}};
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].name, expected[i].name);
    EXPECT_EQ(items[i].LayerVector, expected[i].vector);
    EXPECT_EQ(items[i].LayerType, -1);
    EXPECT_EQ(items[i].LayerVisible, 1);
    EXPECT_EQ(items[i].IsBaseMap, 1);
    EXPECT_EQ(items[i].LayerEdit, 0);
  }
  // A folder that does not exist gives an empty list, just as one without layer files would.
  EXPECT_TRUE(FindLayerFiles(Geo_string((root / "无").string()), 0, 1).empty());
}

class LayerListTest : public ProjectsTest {
 protected:
  // Runs the list of `kind`; its result and chosen layers.
  std::pair<int, std::vector<LayerItem>> Run(int kind, std::function<void(CDialog&)> driver) {
    ScriptDialog(CDlgLayerList::IDD, std::move(driver));
    CDlgLayerList dialog(nullptr);
    // The kind is set before DoModal, as it decides which layers the list offers and whether the
    // order buttons show.
    dialog.SetKind(kind);
    const int result = dialog.DoModal();
    return {result, dialog.GetChosenLayers()};
  }
  static std::wstring RowsOf(CDialog& dialog) {
    return Rows(dialog, CDlgLayerList::IDC_LIST_LAYERS);
  }
  // The "up" button stands for the whole group of order buttons.
  static bool OrderButtonsShown(CDialog& dialog) {
    return Item(dialog, CDlgLayerList::IDC_BUTTON_UP)->isVisible();
  }
};

// A work-layer file without its ".db" is offered; loading it then fails
// and the caller reports it.
TEST_F(LayerListTest, WorkLayersOfferOnlyFilesNotInTheMap) {
  // Opening P1 puts 井 and 杆 into the map. 旧.gdx is written beside them but is not among the
  // project's layers, so it alone is left to offer.
  MakeProject(L"P1", {WorkLayer(L"井"), WorkLayer(L"杆")});
  WriteBytes(projects / "P1" / "旧.gdx", "");
  std::vector<Geo_string> errors;
  ASSERT_TRUE(Workspace().OpenProject(L"P1", errors));
  const auto [result, chosen] = Run(CDlgLayerList::kWorkLayers, [](CDialog& dialog) {
    EXPECT_EQ(RowsOf(dialog), L"旧-");
    EXPECT_EQ(ListOf(dialog, CDlgLayerList::IDC_LIST_LAYERS)->GetItemText(0, 1), L"本地");
    EXPECT_FALSE(OrderButtonsShown(dialog));
    ListOf(dialog, CDlgLayerList::IDC_LIST_LAYERS)->SetCheck(0, TRUE);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  // An assertion rather than an expectation, because chosen[0] is read next and must exist.
  ASSERT_EQ(Names(chosen), L"旧");
  EXPECT_EQ(chosen[0].IsBaseMap, 0);
  EXPECT_EQ(chosen[0].LayerEdit, 1);
  // The same error list went to OpenProject, yet the one message box expected names 旧 alone.
  Workspace().LoadLayers(chosen, errors);
  ShowLayerErrors(nullptr, errors);
  EXPECT_EQ(Texts(ShownMessageBoxes()), std::vector<std::wstring>{LayerFailure(L"旧")});
}

TEST_F(LayerListTest, BaseMapLayersOfferOnlyFilesNotAmongTheMapsBaseLayers) {
  MakeBaseMapFile(L"河流");
  MakeBaseMapFile(L"道路");
  // Both files lie in the base map folder, but the project already uses 河流, which leaves 道路. The
  // chosen item is then a base layer that cannot be edited, the reverse of a work layer.
  MakeProject(L"P1", {WorkLayer(L"井")}, {BaseMapLayer(L"河流")});
  std::vector<Geo_string> errors;
  ASSERT_TRUE(Workspace().OpenProject(L"P1", errors));
  const auto [result, chosen] = Run(CDlgLayerList::kBaseMapLayers, [](CDialog& dialog) {
    EXPECT_EQ(RowsOf(dialog), L"道路-");
    EXPECT_FALSE(OrderButtonsShown(dialog));
    ListOf(dialog, CDlgLayerList::IDC_LIST_LAYERS)->SetCheck(0, TRUE);
    Press(dialog, IDOK);
  });
  ASSERT_EQ(Names(chosen), L"道路");
  EXPECT_EQ(chosen[0].IsBaseMap, 1);
  EXPECT_EQ(chosen[0].LayerEdit, 0);
}

TEST_F(LayerListTest, NothingToOfferOrCancelReturnsNothing) {
  // An empty folder, then layers of the database source, then a cancel.
  const auto [emptyResult, none] = Run(CDlgLayerList::kConfiguredBaseMap, [](CDialog& dialog) {
    EXPECT_EQ(RowsOf(dialog), L"");
    Press(dialog, IDOK);
  });
  EXPECT_EQ(emptyResult, IDOK);
  EXPECT_TRUE(none.empty());
  MakeBaseMapFile(L"河流");
  // The second argument selects the source: 1 is the database, 0 the local folder. 河流.gdx exists
  // in both runs, so the empty list here comes from the source and not from a missing file.
  ASSERT_TRUE(CGlobalData::GetInstance()->WriteMapPath(Geo_string(mapFolder.string()), 1));
  // Resetting first destroys the old view before the new one is built. Assignment alone would
  // construct the new view while the old one still lived.
  view.reset();
  view = std::make_unique<CKel_MapperView>(nullptr);
  EXPECT_TRUE(Run(CDlgLayerList::kBaseMapLayers, [](CDialog& dialog) {
                EXPECT_EQ(RowsOf(dialog), L"");
                Press(dialog, IDOK);
              }).second.empty());
  ASSERT_TRUE(CGlobalData::GetInstance()->WriteMapPath(Geo_string(mapFolder.string()), 0));
  view.reset();
  view = std::make_unique<CKel_MapperView>(nullptr);
  const auto [result, chosen] = Run(CDlgLayerList::kBaseMapLayers, [](CDialog& dialog) {
    EXPECT_EQ(RowsOf(dialog), L"河流-");
    // The row is checked before the cancel, so the empty result shows that cancelling drops a
    // choice already made.
    ListOf(dialog, CDlgLayerList::IDC_LIST_LAYERS)->SetCheck(0, TRUE);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(LayerListTest, OrderButtonsMoveTheSelectedRowButNotPastTheEnds) {
  for (const char* name : {"甲", "乙", "丙"})
    WriteBytes(mapFolder / (std::string(name) + ".gdx"), "");
  // The configured layers appear checked and in this order, which is the starting point of each
  // case below.
  ASSERT_TRUE(CGlobalData::GetInstance()->WriteMapLayers(
      {BaseMapLayer(L"甲"), BaseMapLayer(L"乙"), BaseMapLayer(L"丙")}));
  // Each expected string is one move away from 甲,乙,丙, or equal to it when the row is already at
  // that end or none is selected. Moving 丙 to the top gives 丙,甲,乙: the other two keep their order.
  const struct {
    int selected;  // -1: none
    int button;
    const wchar_t* rows;
  } cases[] = {
      {1, CDlgLayerList::IDC_BUTTON_UP, L"乙+,甲+,丙+"},
      {0, CDlgLayerList::IDC_BUTTON_UP, L"甲+,乙+,丙+"},
      {1, CDlgLayerList::IDC_BUTTON_DOWN, L"甲+,丙+,乙+"},
      {2, CDlgLayerList::IDC_BUTTON_DOWN, L"甲+,乙+,丙+"},
      {2, CDlgLayerList::IDC_BUTTON_TOP, L"丙+,甲+,乙+"},
      {0, CDlgLayerList::IDC_BUTTON_TOP, L"甲+,乙+,丙+"},
      {0, CDlgLayerList::IDC_BUTTON_BOTTOM, L"乙+,丙+,甲+"},
      {2, CDlgLayerList::IDC_BUTTON_BOTTOM, L"甲+,乙+,丙+"},
      {-1, CDlgLayerList::IDC_BUTTON_TOP, L"甲+,乙+,丙+"},
  };
  for (const auto& c : cases) {
    Run(CDlgLayerList::kConfiguredBaseMap, [&](CDialog& dialog) {
      EXPECT_TRUE(OrderButtonsShown(dialog));
      CListCtrlCl* list = ListOf(dialog, CDlgLayerList::IDC_LIST_LAYERS);
      int row = c.selected;
      list->SelectRow(row);
      // The text is remembered instead of the index, because the index changes with the move.
      // Without a selection it is empty, which matches the empty text compared after the press.
      const std::wstring selected = row >= 0 ? list->GetItemText(row, 0) : L"";
      Press(dialog, c.button);
      EXPECT_EQ(RowsOf(dialog), c.rows) << c.selected << " " << c.button;
      // The moved row stays selected.
      const int now = list->GetSelectedRow();
      EXPECT_EQ(now >= 0 ? list->GetItemText(now, 0) : L"", selected);
    });
  }
}

}  // namespace
}  // namespace projects_test
