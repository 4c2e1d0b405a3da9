// The new-project page's data dictionaries: the rows of both forms, types
// created, edited and deleted in the store "feather_sys.fd", ledger
// spreadsheets linked to a checked type, and the layers the confirmed page
// gives its caller.
#include <gtest/gtest.h>

#include "dicts/dlg_feather_fields.h"
#include "dicts/dlg_new_feather.h"
#include "ledgers/dlg_ledger_field.h"
#include "projects_fixture.h"
#include "resources/resource_ids.h"
#include "stores/feature_type_db.h"

namespace {

using namespace projects_test;

constexpr int kTypes = Page::IDC_LIST_DICTIONARIES;
// Rows() gives one line per row with "|" between the columns and ends a checked row with "|+". The
// three built-in types therefore start checked, with 否 in the ledger column.
constexpr wchar_t kBuiltInRows[] = L"系统点|点|否|+\n系统线|线|否|+\n系统面|面|否|+\n";

std::string Workbook(const std::string& name) {
  return std::string(OMBRIX_XLS_WORKBOOKS) + "/" + name + ".xls";
}

// The data-dictionary dialog's runs in turn; each field dialog run
// confirms the field it proposes, or `fieldName`.
class DictionaryScript {
 public:
  // The dictionary driver captures `this`, so the script object must stay alive, at the same
  // address, for as long as the page may open that dialog.
  explicit DictionaryScript(std::vector<DialogDriver> runs, QString fieldName = {})
      : m_runs(std::move(runs)) {
    ScriptDialog(CDlgNewFeather::IDD, [this](CDialog& dialog) {
      // Stops before m_runs is indexed past its end; the ASSERT returns from the driver, leaving
      // the dialog untouched.
      ASSERT_LT(m_next, m_runs.size()) << "dictionary dialog run once too often";
      m_runs[m_next++](dialog);
    });
    // `fieldName` is captured by value, and an empty one leaves the proposed name in place.
    ScriptDialog(CDlgFeatherFields::IDD, [fieldName](CDialog& dialog) {
      if (!fieldName.isEmpty()) SetText(dialog, CDlgFeatherFields::IDC_EDIT_NAME, fieldName);
      Press(dialog, IDOK);
    });
  }
  // The script notices a run too many by itself, but not a run too few; a test compares this count
  // to find that.
  size_t Runs() const { return m_next; }

 private:
  std::vector<DialogDriver> m_runs;
  size_t m_next = 0;
};

// A new type: its name, its kind and one field, confirmed.
DialogDriver NewType(const QString& name, const QString& kind, QString* proposed = nullptr) {
  // Copies the arguments, but `proposed` is copied as a pointer, so the string behind it must
  // outlive the dialog run. It is read before the name is overwritten.
  return [=](CDialog& dialog) {
    if (proposed) *proposed = TextOf(dialog, CDlgNewFeather::IDC_EDIT_NAME);
    SetText(dialog, CDlgNewFeather::IDC_EDIT_NAME, name);
    Choose(dialog, CDlgNewFeather::IDC_COMBO_KIND, kind);
    // Opens the field dialog, which DictionaryScript confirms; this driver needs that script in
    // place.
    Press(dialog, CDlgNewFeather::IDC_BUTTON_NEW_FIELD);
    Press(dialog, IDOK);
  };
}

FieldDef Field(const wchar_t* name, const wchar_t* type) { return {name, type, L"", L""}; }

// Two creations are scripted: a line type that the store takes and a name that it refuses. The 1
// passed to RunPage selects the new-project form, where the built-in types come first.
TEST_F(PageTest, TheNewProjectFormListsTheBuiltInTypesFirstAndAddsNewOnesChecked) {
  QString proposed;
  DictionaryScript dictionaries({NewType("道路", "线", &proposed), NewType("한국", "点")});
  const PageResult result = RunPage(1, [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetTemplateId(), IDD_FEATHER_LAYER);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("创建项目"));
    EXPECT_EQ(Rows(dialog, kTypes), kBuiltInRows);
    auto* list = Item<CListCtrlCl>(dialog, kTypes);
    const char* headings[] = {"数据字典", "类型", "台帐"};
    // Integer halves and quarters less one: a list 400 wide would give 199, 99 and 99, which is
    // 397 in all.
    const int widths[] = {list->width() / 2 - 1, list->width() / 4 - 1, list->width() / 4 - 1};
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(list->horizontalHeaderItem(column)->text(), QString::fromUtf8(headings[column]));
      EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(list->GetRowHeight(), 18);
    for (const int shown : {Page::IDC_BUTTON_NEW_SYSTEM, Page::IDC_LIST_SYSTEMS,
                            Page::IDC_BUTTON_NEW_DICTIONARY, kTypes})
      EXPECT_TRUE(dialog.GetDlgItem(shown)->isVisible()) << shown;
    // OK is hidden in this form, yet pressing it further down still ends the page with IDOK.
    for (const int hidden : {Page::IDC_BUTTON_LINK_LEDGER, IDOK, IDCANCEL})
      EXPECT_FALSE(dialog.GetDlgItem(hidden)->isVisible()) << hidden;

    // Runs the first scripted driver; the new type is appended below the built-in ones and is
    // already checked.
    Press(dialog, Page::IDC_BUTTON_NEW_DICTIONARY);
    EXPECT_EQ(Rows(dialog, kTypes), std::wstring(kBuiltInRows) + L"道路|线|否|+\n");
    // The store refuses a name without a GBK form.
    Press(dialog, Page::IDC_BUTTON_NEW_DICTIONARY);
    // TakeBoxes also empties the record, so a later call sees just the boxes shown since.
    EXPECT_EQ(TakeBoxes(), std::vector<Box>{Ok(L"新建数据字典失败！")});
    EXPECT_EQ(Rows(dialog, kTypes), std::wstring(kBuiltInRows) + L"道路|线|否|+\n");
    Press(dialog, IDOK);
  });
  EXPECT_EQ(dictionaries.Runs(), 2u);
  EXPECT_EQ(proposed, QStringLiteral("数据字典1"));
  EXPECT_EQ(Types("select featherType from FeatherType order by rowid;"), "1\n3\n4\n3\n");
  ASSERT_EQ(result.code, IDOK);
  std::vector<Geo_string> names;
  for (const LayerItem& item : result.types) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<Geo_string>{L"系统点", L"系统线", L"系统面", L"道路"}));
}

// A store with two types of the user's beside the built-in ones.
class DictionariesTest : public PageTest {
 public:
  void SetUp() override {
    PageTest::SetUp();
    CFeatureTypeDB store;
    FeatureTypeRec road;
    road.LayerType = FeatureKindLine;
    road.fields = {Field(L"等级", L"整型"), Field(L"宽度", L"浮点型")};
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on 道路 at
    // row 3 and 井盖 at row 4.
    ASSERT_EQ(store.AddFeatureType(L"道路", road), CFeatureTypeDB::kDone);
    FeatureTypeRec cover;
    cover.LayerType = FeatureKindPoint;
    cover.fields = {Field(L"编号", L"整型")};
    ASSERT_EQ(store.AddFeatureType(L"井盖", cover), CFeatureTypeDB::kDone);
  }

  // The user's types follow in the order they were stored and start unchecked, unlike the built-in
  // ones.
  static constexpr wchar_t kRows[] =
      L"系统点|点|否|+\n系统线|线|否|+\n系统面|面|否|+\n道路|线|否\n井盖|点|否\n";
  // A type's fields sit in a table that carries the type's name, one row per field. The field
  // names are stored as GBK, so they are converted before being compared with UTF-8 literals.
  std::string RoadFields() const {
    return workspace_test::Utf8OfGbk(Types("select FieldName from \"道路\" order by rowid;"));
  }
};

TEST_F(DictionariesTest, BuiltInTypesStayAndOthersAreDeletedOnYes) {
  QueueMessageBoxAnswer(IDNO);
  RunPage(1, [](CDialog& dialog) {
    // The last argument picks the row's button: 0 deletes, 1 edits. Both refusals come as plain OK
    // boxes.
    RowButton(dialog, kTypes, 0, 0);
    RowButton(dialog, kTypes, 2, 1);
    EXPECT_EQ(TakeBoxes(), (std::vector<Box>{Ok(L"这是系统缺省数据字典，不允许删除！"),
                                             Ok(L"这是系统缺省数据字典，不允许修改！")}));
    QueueMessageBoxAnswer(IDNO);
    RowButton(dialog, kTypes, 3, 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<Box>{{L"确定要删除该选项吗？", MB_YESNO}}));
    EXPECT_EQ(Rows(dialog, kTypes), kRows);
    // No answer is queued for this question, and the row goes: an unqueued question counts as
    // confirmed.
    RowButton(dialog, kTypes, 3, 0);
    EXPECT_EQ(Rows(dialog, kTypes),
              L"系统点|点|否|+\n系统线|线|否|+\n系统面|面|否|+\n井盖|点|否\n");
  });
  // The refused edit opened no dictionary dialog; the page itself is the one dialog that ran.
  EXPECT_TRUE(RunDialogIds() == std::vector<UINT>{Page::IDD});
  // Five types less the deleted one. The type's own table must go with its row, or the name would
  // linger in the store.
  EXPECT_EQ(Types("select count(*) from FeatherType;"), "4\n");
  EXPECT_EQ(Types("select count(*) from sqlite_master where name = '道路';"), "0\n");
}

TEST_F(DictionariesTest, AnEditIsStoredOnlyWhenItChangedTheFieldsAndOnlyWhole) {
  // Comparing the whole file catches a rewrite that leaves the rows looking the same.
  const std::string before = FileBytes("feather_sys.fd");
  std::vector<std::wstring> shownFields;
  // Opens 道路, notes the fields listed and confirms without touching them, which must not write to
  // the store.
  DictionaryScript unchanged({[&](CDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, CDlgNewFeather::IDC_EDIT_NAME), QStringLiteral("道路"));
    EXPECT_EQ(TextOf(dialog, CDlgNewFeather::IDC_COMBO_KIND), QStringLiteral("线"));
    auto* fields = Item<CListCtrlCl>(dialog, CDlgNewFeather::IDC_LIST_FIELDS);
    for (int row = 0; row < fields->GetItemCount(); ++row)
      shownFields.push_back(fields->GetItemText(row, 0));
    Press(dialog, IDOK);
  }});
  RunPage(1, [](CDialog& dialog) { RowButton(dialog, kTypes, 3, 1); });
  EXPECT_EQ(shownFields, (std::vector<std::wstring>{L"等级", L"宽度"}));
  EXPECT_EQ(FileBytes("feather_sys.fd"), before);

  // A field name without a GBK form: the store refuses the new type and
  // keeps the old one.
  const auto addField = [](CDialog& dialog) {
    Press(dialog, CDlgNewFeather::IDC_BUTTON_NEW_FIELD);
    Press(dialog, IDOK);
  };
  // This script has to take over from `unchanged`, whose single run is used up; a further call to
  // that one would fail its ASSERT.
  DictionaryScript refused({addField}, "한국");
  RunPage(1, [](CDialog& dialog) {
    RowButton(dialog, kTypes, 3, 1);
    EXPECT_EQ(TakeBoxes(), std::vector<Box>{Ok(L"修改数据字典失败！")});
    EXPECT_EQ(Rows(dialog, kTypes), kRows);
  });
  // The two old fields are still there, so the refused edit did not leave the type half replaced.
  EXPECT_EQ(RoadFields(), "等级\n宽度\n");

  DictionaryScript accepted({addField}, "材质");
  RunPage(1, [](CDialog& dialog) { RowButton(dialog, kTypes, 3, 1); });
  EXPECT_EQ(RoadFields(), "等级\n宽度\n材质\n");
  // Still three built-in types and two of the user's: the edit replaced 道路 and did not add a sixth
  // type.
  EXPECT_EQ(Types("select count(*) from FeatherType;"), "5\n");
}

TEST_F(DictionariesTest, TheLedgerButtonShowsWhileTheSelectedRowIsChecked) {
  RunPage(1, [](CDialog& dialog) {
    QWidget* button = dialog.GetDlgItem(Page::IDC_BUTTON_LINK_LEDGER);
    const struct {
      int row;
      bool onBox;
      bool shown;
    } taps[] = {
        {0, false, true},   // checked
        {0, true, false},   // now unchecked
        {3, false, false},  // unchecked
        {3, true, true},    // now checked
        {1, false, true},
    };
    // The taps build on one another, so their order matters. A tap on the box toggles the check
    // and selects the row as well; a tap beside it just selects. The last one moves from row 3 to
    // row 1, which has been checked from the start.
    for (const auto& tap : taps) {
      TapRow(dialog, kTypes, tap.row, tap.onBox);
      EXPECT_EQ(button->isVisible(), tap.shown) << tap.row << " " << tap.onBox;
    }
  });
}

// Works through four presses of the link button: two files without a match, a cancelled choice and
// a workbook that links. Then it follows the link into a project's ledger database.
TEST_F(DictionariesTest, ASpreadsheetIsLinkedOnlyWhenItsTitlesMatchFields) {
  const fs::path csv = folder / "ledger.csv";
  fs::copy_file(Workbook("ledger_eleven"), csv);
  // 道路's fields are not among the titles; a CSV file matches nothing.
  QueueFileDialogChoice(Geo_string(Workbook("ledger_titles")));
  QueueFileDialogChoice(csv.wstring());
  QueueFileDialogChoice(L"");
  QueueFileDialogChoice(Geo_string(Workbook("ledger_eleven")));
  ScriptDialog(CDlgLedgerField::IDD, [](CDialog& dialog) {
    EXPECT_EQ(Item<CListCtrlCl>(dialog, CDlgLedgerField::IDC_LIST_FIELDS)->GetItemCount(), 3);
    Press(dialog, CDlgLedgerField::IDC_BUTTON_ALL);
    Press(dialog, IDOK);
  });
  CLedgerDB* ledgers = nullptr;
  const PageResult result = RunPage(
      1,
      [](CDialog& dialog) {
        // Row 3 starts unchecked, and the link button shows only for a selected row that is
        // checked, so the tap has to be on the box.
        TapRow(dialog, kTypes, 3, true);
        for (int i = 0; i < 2; ++i) {
          Press(dialog, Page::IDC_BUTTON_LINK_LEDGER);
          EXPECT_EQ(TakeBoxes(), std::vector<Box>{Ok(L"当前台帐无匹配字段！")});
        }
        // Row 0 is checked already; a tap on its box would uncheck it and hide the button.
        TapRow(dialog, kTypes, 0);
        Press(dialog, Page::IDC_BUTTON_LINK_LEDGER);  // cancelled
        EXPECT_EQ(Item<CListCtrlCl>(dialog, kTypes)->GetItemText(0, 2), L"否");
        Press(dialog, Page::IDC_BUTTON_LINK_LEDGER);
        // Column 2 turns to 是 for the linked type alone; 道路, whose two attempts were refused,
        // keeps 否.
        EXPECT_EQ(Item<CListCtrlCl>(dialog, kTypes)->GetItemText(0, 2), L"是");
        EXPECT_EQ(Item<CListCtrlCl>(dialog, kTypes)->GetItemText(3, 2), L"否");
        Press(dialog, IDOK);
      },
      nullptr, &ledgers);
  ASSERT_EQ(result.code, IDOK);
  ASSERT_EQ(ShownFileDialogs().size(), 4u);
  for (const FileDialogRecord& shown : ShownFileDialogs()) {
    EXPECT_TRUE(shown.open);
    EXPECT_EQ(shown.title, QStringLiteral("选择台账文件"));
    EXPECT_TRUE(shown.filter.contains("ExcelFiles(*.xls)") &&
                shown.filter.contains("CSVFile(*.csv)"))
        << shown.filter.toStdString();
  }
  // The field dialog ran once, for the workbook that matched; neither the refusals nor the
  // cancelled choice got that far.
  EXPECT_TRUE(RunDialogIds() == (std::vector<UINT>{Page::IDD, CDlgLedgerField::IDD}));

  // The link reaches the project once the caller imports it.
  fs::create_directories(projects / "P2");
  // The folder and the project name together decide where ImportAll writes, here P2/P2-Ledger.db,
  // so both are set first. Its result of 1 is the single link made above.
  ledgers->SetProjectsFolder(workspace_test::PathText(projects));
  ledgers->SetProjectName(L"P2");
  ASSERT_EQ(ledgers->ImportAll(), 1);
  EXPECT_EQ(workspace_test::SqliteRows(projects / "P2" / "P2-Ledger.db",
                                       "select count(*) from \"系统点\";"),
            "10\n");
}

TEST_F(DictionariesTest, ConfirmingGivesOneLayerPerCheckedTypeOrAsksFirst) {
  // The first OK gets Yes and stays on the page; the second gets No and confirms with no types at
  // all.
  QueueMessageBoxAnswer(IDYES);
  QueueMessageBoxAnswer(IDNO);
  const PageResult none = RunPage(1, [](CDialog& dialog) {
    // These taps take the check off the built-in types; the user's two were never checked, so
    // nothing is left.
    for (int row = 0; row < 3; ++row) TapRow(dialog, kTypes, row, true);
    Press(dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible());
    Press(dialog, IDOK);
  });
  // Parentheses make this a vector of two equal boxes, one per press of OK.
  EXPECT_EQ(TakeBoxes(), (std::vector<Box>(2, {L"没有选择任何数据字典，是否返回重新选择！",
                                               MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST})));
  EXPECT_EQ(none.code, IDOK);
  EXPECT_TRUE(none.types.empty());

  const PageResult chosen = RunPage(1, [](CDialog& dialog) {
    // Rows 1 and 2 lose their check and row 3 gains one, which leaves row 0 (系统点) and row 3 (道路).
    for (const int row : {1, 2, 3}) TapRow(dialog, kTypes, row, true);
    Press(dialog, IDOK);
  });
  ASSERT_EQ(chosen.code, IDOK);
  // Fatal, because the loop below indexes both items.
  ASSERT_EQ(chosen.types.size(), 2u);
  const struct {
    const wchar_t* name;
    int kind;
    std::vector<std::wstring> fields;
  } expected[] = {
      {L"系统点", FeatureKindPoint, {L"编号", L"名称", L"照片", L"日期", L"备注"}},
      {L"道路", FeatureKindLine, {L"等级", L"宽度"}},
  };
  for (size_t i = 0; i < 2; ++i) {
    const LayerItem& item = chosen.types[i];
    EXPECT_EQ(item.name, expected[i].name);
    EXPECT_EQ(item.LayerType, expected[i].kind);
    std::vector<std::wstring> fields;
    for (const FieldDef& field : item.fields) fields.push_back(field.name);
    EXPECT_EQ(fields, expected[i].fields);
    // Visible, not a base map, editable and vector, in that order, for built-in and user types
    // alike.
    EXPECT_EQ(std::make_tuple(item.LayerVisible, item.IsBaseMap, item.LayerEdit, item.LayerVector),
              std::make_tuple(1, 0, 1, 1));
  }
}

// Without the built-in types the rows start at the user's own, so 道路 is row 0 here and 井盖 row 1.
TEST_F(DictionariesTest, TheAddLayersFormOffersTheUnconfiguredTypesAndCancelsEmpty) {
  const PageResult cancelled = RunPage(0, [](CDialog& dialog) {
    EXPECT_EQ(Rows(dialog, kTypes), L"道路|线|否\n井盖|点|否\n");
    for (const int hidden : {Page::IDC_BUTTON_NEW_SYSTEM, Page::IDC_LIST_SYSTEMS})
      EXPECT_FALSE(dialog.GetDlgItem(hidden)->isVisible()) << hidden;
    QWidget* area = dialog.GetDlgItem(kTypes)->parentWidget();
    QWidget* list = dialog.GetDlgItem(kTypes);
    for (const int id : {IDOK, IDCANCEL}) {
      QWidget* button = dialog.GetDlgItem(id);
      EXPECT_TRUE(button->isVisible()) << id;
      // QRect::bottom() is the last row inside the rectangle, hence the + 1. In an area 600 high
      // the button's bottom() is 594, leaving a margin of 5; the list ends 5 above the button.
      EXPECT_EQ(button->geometry().bottom() + 1, area->height() - 5) << id;
      EXPECT_EQ(list->geometry().bottom() + 1, button->y() - 5) << id;
    }
    // With the coordinate systems hidden, the dictionary button and list take over the heights of
    // the controls that are gone.
    EXPECT_EQ(dialog.GetDlgItem(Page::IDC_BUTTON_NEW_DICTIONARY)->y(),
              dialog.GetDlgItem(Page::IDC_BUTTON_NEW_SYSTEM)->y());
    EXPECT_EQ(list->y(), dialog.GetDlgItem(Page::IDC_LIST_SYSTEMS)->y());
    // A type is checked before Cancel, so the empty result below shows that cancelling drops the
    // choice.
    TapRow(dialog, kTypes, 0, true);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(cancelled.code, IDCANCEL);
  EXPECT_TRUE(cancelled.types.empty());

  const PageResult created = RunPage(0, [](CDialog& dialog) {
    TapRow(dialog, kTypes, 1, true);
    Press(dialog, IDOK);
  });
  ASSERT_EQ(created.code, IDOK);
  ASSERT_EQ(created.types.size(), 1u);
  EXPECT_EQ(created.types[0].name, L"井盖");
}

}  // namespace
