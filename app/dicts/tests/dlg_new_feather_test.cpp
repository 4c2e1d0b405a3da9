// The data-dictionary dialog: its new and edit forms, fields added, edited
// and deleted through the field dialog and the row buttons, and the checks
// of "确定", the existing-name check against a store made by the sqlite3
// tool in the program folder.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <functional>

#include "dialog_driving.h"
#include "dicts/dlg_feather_fields.h"
#include "dicts/dlg_new_feather.h"
#include "geo_path.h"
#include "peer_program.h"
#include "resources/resource_ids.h"
#include "ui/ce_button_st.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui/soft_input_panel.h"

namespace {

using Dlg = CDlgNewFeather;
using Fields = CDlgFeatherFields;

CListCtrlCl* ListOf(CDialog& dialog) { return Item<CListCtrlCl>(dialog, Dlg::IDC_LIST_FIELDS); }

// Each row's four texts joined by "|", one line a row.
std::wstring Rows(CDialog& dialog) {
  CListCtrlCl* list = ListOf(dialog);
  std::wstring rows;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    for (int column = 0; column < 4; ++column) {
      rows += list->GetItemText(row, column) + (column < 3 ? L"|" : L"\n");
    }
  }
  return rows;
}

// Gives the same format as the rows on screen, for example "等级|整型|1|3,2,1" and a line break, so
// that a field list and the list control can be compared directly.
std::wstring Rows(const std::vector<FieldDef>& fields) {
  std::wstring rows;
  for (const FieldDef& f : fields) {
    rows += f.name + L"|" + f.typeName + L"|" + f.defaultValue + L"|" + f.domain + L"\n";
  }
  return rows;
}

// Taps a row, then one of its buttons (0 deletes, 1 edits).
void RowButton(CDialog& dialog, int row, int button) {
  CListCtrlCl* list = ListOf(dialog);
  // The dialog acts on the selected row, whichever button is pressed, so the row has to be
  // selected before the click.
  list->SelectRow(row);
  QTest::mouseClick(list->GetRowButton(button), Qt::LeftButton);
}

// What the field dialog does on its next runs, in turn.
class FieldDialogScript {
 public:
  explicit FieldDialogScript(std::vector<std::function<void(CDialog&)>> runs)
      : m_runs(std::move(runs)) {
    // The script holds `this`, so the object must stay in place and outlive the runs; the tests
    // declare it ahead of RunDialog.
    ScriptDialog(Fields::IDD, [this](CDialog& dialog) {
      // A run beyond the script fails the test and returns from the lambda before the vector is
      // read past its end.
      ASSERT_LT(m_next, m_runs.size()) << "field dialog run once too often";
      m_runs[m_next++](dialog);
    });
  }

 private:
  std::vector<std::function<void(CDialog&)>> m_runs;
  std::size_t m_next = 0;
};

// A field dialog run that records the name proposed and the kind's types,
// then confirms the field with `name` (the proposed one when empty).
std::function<void(CDialog&)> Confirm(QString name = {}, QStringList* proposed = nullptr,
                                      QStringList* types = nullptr) {
  // The name is copied into the script, but the two lists are held by pointer and must outlive the
  // run. `proposed` gains an entry with each run, while `types` keeps only the last run's entries.
  return [=](CDialog& dialog) {
    if (proposed) *proposed << TextOf(dialog, Fields::IDC_EDIT_NAME);
    if (types) *types = EntriesOf(dialog, Fields::IDC_COMBO_TYPE);
    if (!name.isEmpty()) SetText(dialog, Fields::IDC_EDIT_NAME, name);
    Press(dialog, IDOK);
  };
}

struct Result {
  int code;
  Geo_string name;
  FeatureKind kind;
  std::vector<FieldDef> fields;
  bool changed;
};

// FeatureKindNone stands for the new form: SetEditForm is not called then and `fields` is ignored.
Result RunDialog(std::function<void(CDialog&)> drive, const wchar_t* name = L"数据字典1",
                 FeatureKind editKind = FeatureKindNone, std::vector<FieldDef> fields = {}) {
  ScriptDialog(Dlg::IDD, std::move(drive));
  Dlg dialog(nullptr);
  dialog.SetName(name);
  if (editKind != FeatureKindNone) dialog.SetEditForm(editKind, std::move(fields));
  const int code = dialog.DoModal();
  // Copies everything out before the dialog goes. The values are taken after a cancel too, so
  // tests look at the code first.
  return {code, dialog.GetName(), dialog.GetKind(), dialog.GetFields(), dialog.IsChanged()};
}

const std::vector<FieldDef> kRoadFields = {
    {L"名称", L"字符型", L"", L""},
    {L"等级", L"整型", L"1", L"3,2,1"},
    {L"长度", L"长度型", L"", L""},
};

// The store file in the program folder, made by the sqlite3 tool and gone
// after the test.
class StoreTest : public ::testing::Test {
 protected:
  // Removed before the test as well as after it, so that a file left by an aborted run cannot
  // change the outcome.
  void SetUp() override { std::remove(Path().c_str()); }
  void TearDown() override { std::remove(Path().c_str()); }

  static std::string Path() {
    return Geo_PathToNative(Geo_JoinPath(Geo_GetProgramFolder(), L"feather_sys.fd"));
  }
  static std::string Sqlite(const std::string& sql) {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram({"sqlite3", "-batch", Path(), sql});
    // A failure of the tool fails the test with its error text instead of passing as empty output.
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
  }
  // A store holding the type "道路" (its name in GBK bytes, its table
  // named in UTF-8).
  static void MakeStore() {
    // The casts take the hex bytes into the text columns unchanged. Written as plain characters
    // the names would be stored in the encoding of this command, not in GBK.
    Sqlite(
        "create table FeatherType(featherName text,featherType int);"
        "insert into FeatherType values(cast(x'B5C0C2B7' as text),3);"
        "create table \"道路\"(FieldName text,FieldType int,DefaultValue text,Domain text);"
        "insert into \"道路\" values(cast(x'C3FBB3C6' as text),5,'','');");
  }
  // Gives schema and rows as SQL text, so two equal dumps mean that neither tables nor contents
  // were changed in between.
  static std::string Dump() { return Sqlite(".dump"); }
};

TEST(DictionaryDialog, NewFormHasItsTemplateCaptionKindsAndColumns) {
  RunDialog([](CDialog& dialog) {
    EXPECT_EQ(dialog.GetTemplateId(), IDD_NEW_FEATHER);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("创建数据字典"));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), QStringLiteral("数据字典1"));
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_KIND), (QStringList{"点", "线", "面"}));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_KIND), QStringLiteral("点"));
    // A list to choose from, never typed.
    EXPECT_FALSE(Item<QComboBox>(dialog, Dlg::IDC_COMBO_KIND)->isEditable());
    EXPECT_TRUE(dialog.GetDlgItem(Dlg::IDC_EDIT_NAME)->isEnabled());
    // The two buttons exist as controls, but deleting and editing are offered by the row buttons
    // alone.
    for (const int hidden : {Dlg::IDC_BUTTON_DELETE_FIELD, Dlg::IDC_BUTTON_EDIT_FIELD}) {
      EXPECT_FALSE(dialog.GetDlgItem(hidden)->isVisible()) << hidden;
    }
    CListCtrlCl* list = ListOf(dialog);
    ASSERT_EQ(list->GetColumnCount(), 4);
    const char* headings[] = {"字段名", "类型", "默认值", "值域"};
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(list->horizontalHeaderItem(column)->text(), QString::fromUtf8(headings[column]));
      // Three columns nearly fill the list and the fourth is reached by scrolling.
      EXPECT_EQ(list->columnWidth(column), list->width() / 3 - 1);
    }
    EXPECT_EQ(list->GetRowHeight(), 18);
    EXPECT_EQ(list->GetItemCount(), 0);
  });
}

// The number is the row count plus one: 0 rows give "字段1", 1 row gives "字段2", and after a delete
// leaves 1 row the proposal is "字段2" again.
TEST(DictionaryDialog, NewFieldProposesTheNextNumberWhichMayRepeatAfterADelete) {
  QStringList proposed;
  FieldDialogScript fields(
      {Confirm({}, &proposed), Confirm({}, &proposed), Confirm({}, &proposed)});
  const Result result = RunDialog([&](CDialog& dialog) {
    Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
    Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
    EXPECT_EQ(Rows(dialog), L"字段1|整型||\n字段2|整型||\n");
    // Removes "字段1", so that the remaining row bears the number proposed next.
    RowButton(dialog, 0, 0);
    EXPECT_EQ(Rows(dialog), L"字段2|整型||\n");
    // "字段2" again: the duplicate test refuses it, the field dialog stays
    // open and is cancelled.
    Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
    // The third script confirms the proposal unchanged. Its run ends without IDOK, so OnNewField
    // adds neither a field nor a row.
    EXPECT_EQ(TakeMessages(), Messages{L"不能创建同名字段，请修改字段名称！"});
    EXPECT_EQ(Rows(dialog), L"字段2|整型||\n");
    Press(dialog, IDOK);
  });
  EXPECT_EQ(proposed, (QStringList{"字段1", "字段2", "字段2"}));
  ASSERT_EQ(result.code, IDOK);
  EXPECT_EQ(Rows(result.fields), L"字段2|整型||\n");
  EXPECT_TRUE(result.changed);
}

// The two names carry no number, so "字段3" can only come from the count of rows.
TEST(DictionaryDialog, WithTwoRowsTheProposalIsThree) {
  QStringList proposed;
  FieldDialogScript fields({Confirm("甲"), Confirm("乙"), Confirm({}, &proposed)});
  RunDialog([&](CDialog& dialog) {
    for (int i = 0; i < 3; ++i) Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
  });
  EXPECT_EQ(proposed, QStringList{"字段3"});
}

TEST(DictionaryDialog, TheFieldDialogOffersTheTypesOfTheChosenKind) {
  const struct {
    const char* kind;
    qsizetype types;
  } cases[] = {{"点", 5}, {"线", 6}, {"面", 7}};
  for (const auto& c : cases) {
    QStringList types;
    FieldDialogScript fields({Confirm({}, nullptr, &types)});
    RunDialog([&](CDialog& dialog) {
      // The kind changes after the dialog was initialised, so the count of types is right only if
      // OnNewField reads the kind box again before it opens the field dialog.
      Choose(dialog, Dlg::IDC_COMBO_KIND, QString::fromUtf8(c.kind));
      Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
    });
    EXPECT_EQ(types.size(), c.types) << c.kind;
  }
}

TEST(DictionaryDialog, OkMapsTheKindAndReturnsTheFieldsInOrder) {
  const struct {
    const char* kind;
    FeatureKind expected;
  } cases[] = {{"点", FeatureKindPoint}, {"线", FeatureKindLine}, {"面", FeatureKindPolygon}};
  // The values have a gap after 1, so the position in the box cannot serve as the kind: "线" is the
  // second item and must give 3.
  static_assert(FeatureKindPoint == 1 && FeatureKindLine == 3 && FeatureKindPolygon == 4);
  for (const auto& c : cases) {
    // Made anew for each kind, because a script counts its runs and does not start over.
    FieldDialogScript fields({Confirm("名称"), Confirm("备注")});
    const Result result = RunDialog(
        [&](CDialog& dialog) {
          Choose(dialog, Dlg::IDC_COMBO_KIND, QString::fromUtf8(c.kind));
          Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
          Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
          Press(dialog, IDOK);
        },
        L"河流");
    ASSERT_EQ(result.code, IDOK) << c.kind;
    EXPECT_EQ(result.kind, c.expected) << c.kind;
    EXPECT_EQ(result.name, L"河流");
    // The fields come back in the order they were added, each with the first type and empty texts.
    EXPECT_EQ(Rows(result.fields), L"名称|整型||\n备注|整型||\n");
  }
}

TEST_F(StoreTest, OkRefusesBadNamesNoFieldsAndAnExistingTypeAndWritesNothing) {
  MakeStore();
  // Compared again after all cases, accepted ones included, since confirming must leave the
  // writing to the caller.
  const std::string before = Dump();
  const struct {
    const char* name;
    bool withField;
    std::wstring message;  // empty: accepted
  } cases[] = {
      {"", true, L"请输入数据字典名称！"},
      {"3号线", true, L"数据字典首字母不能为数字"},
      {"河流", false, L"没有创建任何字段！"},
      {"道路", true, L"该数据字典已经存在！"},
      {"道路2", true, L""},
      {"线3", true, L""},
  };
  // Each refused case breaks one rule and meets the others, so the message shows which test fired.
  // "河流" is a new, valid name that lacks a field. "道路2" begins with a stored name and "线3"
  // contains a digit further on, and both are accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the case without a field this script is set but does not run.
    FieldDialogScript fields({Confirm()});
    const Result result = RunDialog([&](CDialog& dialog) {
      SetText(dialog, Dlg::IDC_EDIT_NAME, QString::fromUtf8(c.name));
      if (c.withField) Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
      Press(dialog, IDOK);
      EXPECT_EQ(dialog.isVisible(), !c.message.empty());
    });
    EXPECT_EQ(TakeMessages(), c.message.empty() ? Messages{} : Messages{c.message});
    // As in the field dialog's tests, a refused dialog ends with IDCANCEL when its script is over.
    EXPECT_EQ(result.code, c.message.empty() ? IDOK : IDCANCEL);
  }
  EXPECT_EQ(Dump(), before);
}

TEST_F(StoreTest, AStoreThatCannotBeOpenedLetsTheNameCheckPass) {
  // A file that is no database.
  FILE* file = std::fopen(Path().c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("no database here\n", file);
  std::fclose(file);
  FieldDialogScript fields({Confirm()});
  const Result result = RunDialog(
      [](CDialog& dialog) {
        Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
        Press(dialog, IDOK);
      },
      L"道路");
  // A store without readable types counts as having no clash, so the user can still finish the
  // dictionary.
  EXPECT_EQ(result.code, IDOK);
  // The store may report the bad file; the name is not called taken.
  for (const std::wstring& text : TakeMessages()) EXPECT_NE(text, L"该数据字典已经存在！");
}

TEST(DictionaryDialog, EditFormFixesNameAndKindAndListsTheFields) {
  const Result result = RunDialog(
      [](CDialog& dialog) {
        EXPECT_FALSE(dialog.GetDlgItem(Dlg::IDC_EDIT_NAME)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(Dlg::IDC_COMBO_KIND)->isEnabled());
        EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), QStringLiteral("道路"));
        EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_KIND), QStringLiteral("线"));
        // The rows must match the fields handed over in content and in order.
        EXPECT_EQ(Rows(dialog), Rows(kRoadFields));
        Press(dialog, IDOK);
      },
      L"道路", FeatureKindLine, kRoadFields);
  ASSERT_EQ(result.code, IDOK);
  EXPECT_EQ(result.kind, FeatureKindLine);
  EXPECT_EQ(Rows(result.fields), Rows(kRoadFields));
  // Confirming without a change leaves the flag false, so a caller that asks IsChanged can skip
  // rewriting the type.
  EXPECT_FALSE(result.changed);
}

// "道路" is in the store and would be refused in the new form. The edit form does not look it up, so
// it closes without a message.
TEST_F(StoreTest, EditFormLeavesTheStoreAloneEvenForAStoredName) {
  MakeStore();
  const std::string before = Dump();
  const Result result = RunDialog([](CDialog& dialog) { Press(dialog, IDOK); }, L"道路",
                                  FeatureKindLine, kRoadFields);
  EXPECT_EQ(result.code, IDOK);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Dump(), before);
}

TEST(DictionaryDialog, EditingAFieldKeepsItsPlaceInTheReturnedList) {
  FieldDialogScript fields({[](CDialog& field) {
    EXPECT_EQ(TextOf(field, Fields::IDC_EDIT_NAME), QStringLiteral("等级"));
    EXPECT_EQ(TextOf(field, Fields::IDC_COMBO_TYPE), QStringLiteral("整型"));
    EXPECT_EQ(TextOf(field, Fields::IDC_EDIT_DEFAULT), QStringLiteral("1"));
    EXPECT_EQ(TextOf(field, Fields::IDC_EDIT_DOMAIN), QStringLiteral("3,2,1"));
    // The kind of the type being edited decides the types offered.
    EXPECT_EQ(EntriesOf(field, Fields::IDC_COMBO_TYPE).size(), 6);
    SetText(field, Fields::IDC_EDIT_NAME, QStringLiteral("路级"));
    SetText(field, Fields::IDC_EDIT_DEFAULT, QStringLiteral("2"));
    Press(field, IDOK);
  }});
  const Result result = RunDialog(
      [](CDialog& dialog) {
        // Row 1, button 1: edits the second field, "等级".
        RowButton(dialog, 1, 1);
        // The row shows the new name and default value at its old place, and the domain "3,2,1",
        // which the script did not touch, is kept.
        EXPECT_EQ(Rows(dialog), L"名称|字符型||\n路级|整型|2|3,2,1\n长度|长度型||\n");
        Press(dialog, IDOK);
      },
      L"道路", FeatureKindLine, kRoadFields);
  ASSERT_EQ(result.code, IDOK);
  // The returned fields are compared apart from the rows, because OnEditField writes the list
  // control and m_fields in separate steps.
  EXPECT_EQ(Rows(result.fields), L"名称|字符型||\n路级|整型|2|3,2,1\n长度|长度型||\n");
  EXPECT_TRUE(result.changed);
}

TEST(DictionaryDialog, EditingRefusesTheNameOfAnotherFieldButKeepsItsOwn) {
  // Two runs for the same row: the first tries another field's name and is cancelled, the second
  // confirms the field as it is.
  FieldDialogScript fields({
      [](CDialog& field) {
        SetText(field, Fields::IDC_EDIT_NAME, QStringLiteral("长度"));
        Press(field, IDOK);
        // Taken here, so that the check for no messages at the end speaks for the second run
        // alone.
        EXPECT_EQ(TakeMessages(), Messages{L"不能创建同名字段，请修改字段名称！"});
        EXPECT_TRUE(field.isVisible());
        Press(field, IDCANCEL);
      },
      // Its own name is no clash.
      Confirm(),
  });
  const Result result = RunDialog(
      [](CDialog& dialog) {
        RowButton(dialog, 1, 1);
        // The refused name was neither shown nor kept.
        EXPECT_EQ(Rows(dialog), Rows(kRoadFields));
        RowButton(dialog, 1, 1);
        Press(dialog, IDOK);
      },
      L"道路", FeatureKindLine, kRoadFields);
  ASSERT_EQ(result.code, IDOK);
  EXPECT_EQ(Rows(result.fields), Rows(kRoadFields));
  EXPECT_TRUE(TakeMessages().empty());
}

TEST(DictionaryDialog, DeletingTheLastFieldHidesTheRowButtonsAndOkThenRefuses) {
  const Result result = RunDialog(
      [](CDialog& dialog) {
        // Deletes the last row and then the first, so the middle field "等级" must remain. It then
        // moves to row 0, and the third delete has to use that index.
        RowButton(dialog, 2, 0);
        RowButton(dialog, 0, 0);
        EXPECT_EQ(Rows(dialog), L"等级|整型|1|3,2,1\n");
        RowButton(dialog, 0, 0);
        EXPECT_EQ(Rows(dialog), L"");
        // Both buttons go with the last row, since no field is left for them.
        for (int button : {0, 1}) EXPECT_FALSE(ListOf(dialog)->GetRowButton(button)->isVisible());
        Press(dialog, IDOK);
        // The edit form too refuses a type without fields, even though it was opened with three.
        EXPECT_EQ(TakeMessages(), Messages{L"没有创建任何字段！"});
        EXPECT_TRUE(dialog.isVisible());
      },
      L"道路", FeatureKindLine, kRoadFields);
  EXPECT_EQ(result.code, IDCANCEL);
}

TEST(DictionaryDialog, CancelReturnsNothingAndTheFieldDialogsCancelChangesNothing) {
  // The first run belongs to the edit and the second to the new field. The name typed in the first
  // must be lost with the cancel.
  FieldDialogScript fields({[](CDialog& field) {
                              SetText(field, Fields::IDC_EDIT_NAME, QStringLiteral("改名"));
                              Press(field, IDCANCEL);
                            },
                            [](CDialog& field) { Press(field, IDCANCEL); }});
  const Result result = RunDialog(
      [](CDialog& dialog) {
        RowButton(dialog, 0, 1);
        Press(dialog, Dlg::IDC_BUTTON_NEW_FIELD);
        EXPECT_EQ(Rows(dialog), Rows(kRoadFields));
        // Presses the dialog's own cancel button, which OnCommand has to turn into a cancel.
        Press(dialog, Dlg::IDC_BUTTON_CANCEL);
      },
      L"道路", FeatureKindLine, kRoadFields);
  EXPECT_EQ(result.code, IDCANCEL);
  // The flag is set only after the field dialog returns IDOK, so two cancelled runs leave it
  // false.
  EXPECT_FALSE(result.changed);
}

TEST(DictionaryDialog, TappingTheNameRaisesTheSoftInputPanel) {
  RunDialog([](CDialog& dialog) {
    // Lowered first, so that only the tap can account for the panel being up.
    SipShowIM(SIPF_OFF);
    QTest::mouseClick(dialog.GetDlgItem(Dlg::IDC_EDIT_NAME), Qt::LeftButton);
    EXPECT_TRUE(SipIsShown());
  });
  // The panel is shared by all tests in the program, so it is lowered again for those that follow.
  SipShowIM(SIPF_OFF);
}

}  // namespace
