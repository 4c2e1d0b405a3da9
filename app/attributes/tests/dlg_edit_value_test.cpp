// The value editor on a real project: the domain read from the project
// file, the checked values taken into the value box, values added to the
// domain (the file read back by xmllint), and the value written into the
// feature on "确定" only.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <functional>

#include "attributes/dlg_edit_value.h"
#include "attributes_fixture.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui/soft_input_panel.h"

namespace attributes_test {
namespace {

using Dlg = CDlgEditValue;

CListCtrlCl* ListOf(CDialog& dialog) { return Item<CListCtrlCl>(dialog, Dlg::IDC_LIST_DOMAIN); }
QComboBox* ComboOf(CDialog& dialog) { return Item<QComboBox>(dialog, Dlg::IDC_COMBO_VALUE); }

// The texts in list order, which is also the order in which checked values are joined on submit.
std::vector<std::wstring> Rows(CDialog& dialog) {
  std::vector<std::wstring> rows;
  CListCtrlCl* list = ListOf(dialog);
  for (int row = 0; row < list->GetItemCount(); ++row) rows.push_back(list->GetItemText(row, 0));
  return rows;
}

// A tap on the row's check box.
void TapBox(CDialog& dialog, int row) {
  CListCtrlCl* list = ListOf(dialog);
  // The rectangle is in viewport coordinates, hence the click on the viewport. Five pixels from
  // the left edge at half height lands on the box and not on the text.
  const QRect cell = list->visualItemRect(list->item(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    cell.topLeft() + QPoint(5, cell.height() / 2));
}

// Types into whichever value box the field uses: the combo box with a domain, the edit without
// one. It must be called in value mode, as in domain mode both are hidden and the text would go to
// the edit.
void TypeValue(CDialog& dialog, const QString& text) {
  if (ComboOf(dialog)->isVisible()) {
    ComboOf(dialog)->setEditText(text);
  } else {
    SetText(dialog, Dlg::IDC_EDIT_VALUE, text);
  }
}

// Messages raised by the press are left for the caller to take with TakeMessages.
void AddToDomain(CDialog& dialog, const QString& text) {
  SetText(dialog, Dlg::IDC_EDIT_NEW_VALUE, text);
  Press(dialog, Dlg::IDC_BUTTON_ADD);
}

// The list is visible in domain mode and hidden in value mode, so its visibility serves as the
// mark of the mode.
bool InDomainMode(CDialog& dialog) { return ListOf(dialog)->isVisible(); }

// The title strip is red in domain mode and green in value mode.
bool TitleIsRed(CDialog& dialog) {
  // Samples one pixel near the left end and compares two channels, so the check does not hang on
  // the exact shade.
  const QImage strip = Item(dialog, Dlg::IDC_TITLE)->grab().toImage();
  const QColor colour = strip.pixelColor(6, strip.height() / 2);
  return colour.red() > colour.green();
}

// Each run builds a new editor on the same feature and project file, so what one run writes is
// there for the next run of the same test.
class EditValueTest : public AttributeTest {
 protected:
  // Runs the editor for field `index` of "道路" (or a field of that name
  // the file does not describe) with `value`; the driver works it.
  int Run(int index, const Geo_string& value, std::function<void(CDialog&)> driver,
          const wchar_t* fieldName = nullptr) {
    const FieldDef& field = kRoadFields[size_t(index)];
    // Registered before DoModal, which does not return until the dialog has ended.
    ScriptDialog(Dlg::IDD, std::move(driver));
    CDlgEditValue editor(nullptr);
    editor.SetWorkspace(manager.get());
    editor.SetField(fieldName ? fieldName : field.name, field.typeName, value, index);
    editor.SetFeature(road);
    editor.SetLayerName(L"道路");
    // The numeric flag is derived from the type name here, because the editor is told of it
    // separately from SetField.
    editor.SetNumeric(field.typeName == L"整型" || field.typeName == L"浮点型");
    const int result = editor.DoModal();
    // Read whatever the result was, so a test should look at the result before it relies on this
    // value.
    confirmed = editor.GetValue();
    return result;
  }
  Geo_string confirmed;
};

// An empty entry in the middle of a domain is kept as a row of its own. A field without a domain,
// or one the file does not describe, gets the plain edit instead of the combo box.
TEST_F(EditValueTest, TheDomainComesFromTheProjectFile) {
  const struct {
    int index;
    const wchar_t* otherName;  // a field the file does not describe
    std::vector<std::wstring> rows;
    QStringList items;  // of the combo box; none: the edit is used
  } cases[] = {
      {0, nullptr, {L"a", L"b"}, {"a", "b"}},
      {1, nullptr, {L"a", L"", L"b"}, {"a", "", "b"}},
      {2, nullptr, {}, {}},
      {3, nullptr, {L"1", L"2"}, {"1", "2"}},
      {0, L"不存在", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // The driver presses nothing, and a dialog still open when its driver ends is closed with
    // IDCANCEL.
    EXPECT_EQ(Run(
                  c.index, L"a",
                  [&](CDialog& dialog) {
                    EXPECT_EQ(Rows(dialog), c.rows);
                    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_VALUE), c.items);
                    const bool domain = !c.items.isEmpty();
                    EXPECT_EQ(ComboOf(dialog)->isVisible(), domain);
                    EXPECT_EQ(Item(dialog, Dlg::IDC_EDIT_VALUE)->isVisible(), !domain);
                    // The present value is shown even if the domain lacks it, as with "a" against
                    // the domain 1, 2.
                    EXPECT_EQ(TextOf(dialog, domain ? Dlg::IDC_COMBO_VALUE : Dlg::IDC_EDIT_VALUE),
                              "a");
                    EXPECT_FALSE(InDomainMode(dialog));
                  },
                  c.otherName),
              IDCANCEL);
  }
}

TEST_F(EditValueTest, SubmitTakesTheCheckedValues) {
  // For text fields the checked values are appended to the present one: "a" with rows 1 and 2
  // checked gives "a,b,c", and an empty value gives "b,c" with no leading comma. A numeric field
  // holds one number, so tapping rows 0 and 1 leaves "2" checked and "2" replaces "1".
  const struct {
    int index;
    const wchar_t* value;
    std::vector<int> taps;
    QString checked;
    QString result;
  } cases[] = {
      {5, L"a", {1, 2}, "b,c", "a,b,c"}, {5, L"", {1, 2}, "b,c", "b,c"},
      {5, L"a", {2, 1}, "b,c", "a,b,c"},  // list order, not tap order
      {5, L"a", {0, 1, 0}, "b", "a,b"},   // a second tap unchecks
      {3, L"1", {0, 1}, "2", "2"},        // numeric: one checked value replaces
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.toStdString());
    Run(c.index, c.value, [&](CDialog& dialog) {
      Press(dialog, Dlg::IDC_BUTTON_DOMAIN);
      ASSERT_TRUE(InDomainMode(dialog));
      for (const int row : c.taps) TapBox(dialog, row);
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_CHECKED), c.checked);
      Press(dialog, Dlg::IDC_BUTTON_SUBMIT);
      EXPECT_FALSE(InDomainMode(dialog));
      EXPECT_EQ(ComboOf(dialog)->currentText(), c.result);
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_CHECKED), "");
      // Submit also clears the boxes, so the next visit to the domain part starts with nothing
      // checked.
      for (int row = 0; row < ListOf(dialog)->GetItemCount(); ++row) {
        EXPECT_FALSE(ListOf(dialog)->GetCheck(row));
      }
      EXPECT_TRUE(TakeMessages().empty());
    });
  }
}

TEST_F(EditValueTest, SubmitWithNothingCheckedAsksForAValue) {
  Run(5, L"a", [](CDialog& dialog) {
    Press(dialog, Dlg::IDC_BUTTON_DOMAIN);
    Press(dialog, Dlg::IDC_BUTTON_SUBMIT);
    EXPECT_EQ(TakeMessages(), Messages{L"请选择值域！"});
    EXPECT_TRUE(InDomainMode(dialog));
    // Cancel of the domain part goes back without a change.
    Press(dialog, Dlg::IDC_BUTTON_DOMAIN_CANCEL);
    EXPECT_FALSE(InDomainMode(dialog));
    EXPECT_EQ(ComboOf(dialog)->currentText(), "a");
  });
}

TEST_F(EditValueTest, AddingToANumericDomainWritesTheFile) {
  Run(3, L"1", [&](CDialog& dialog) {
    Press(dialog, Dlg::IDC_BUTTON_DOMAIN);
    AddToDomain(dialog, "5");
    EXPECT_TRUE(TakeMessages().empty());
    // The file is written at the press of the add button, without waiting for the editor to be
    // confirmed.
    EXPECT_EQ(DomainInFile("等级"), "1,2,5");
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"1", L"2", L"5"}));
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_VALUE), (QStringList{"1", "2", "5"}));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NEW_VALUE), "");
    // Both value boxes stay hidden in domain mode.
    EXPECT_TRUE(InDomainMode(dialog));
    EXPECT_FALSE(ComboOf(dialog)->isVisible());
    EXPECT_FALSE(Item(dialog, Dlg::IDC_EDIT_VALUE)->isVisible());

    // Refused values leave the new-value box empty and focused, ready for another try. The minus
    // sign counts as not numeric here, so "-1" gets the same message as "x".
    const struct {
      QString text;
      const wchar_t* message;
    } refused[] = {
        {"x", L"请输入数值型值域！"}, {"2", L"值域已经存在！"}, {"-1", L"请输入数值型值域！"}};
    for (const auto& r : refused) {
      AddToDomain(dialog, r.text);
      EXPECT_EQ(TakeMessages(), Messages{r.message}) << r.text.toStdString();
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NEW_VALUE), "");
      EXPECT_EQ(Item(dialog, Dlg::IDC_EDIT_NEW_VALUE), dialog.focusWidget());
    }
    // Adding an empty text is passed over in silence: no message and no empty row.
    AddToDomain(dialog, "");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"1", L"2", L"5"}));
  });
  // The driver ended without OK, so the new domain entry outlasts a cancelled editor, unlike the
  // field value.
  EXPECT_EQ(DomainInFile("等级"), "1,2,5");
}

// A value the file cannot take is never shown as part of the domain: one
// without a GBK form, one holding the separator, and any value while the
// file cannot be saved.
TEST_F(EditValueTest, ADomainValueTheFileCannotTakeLeavesListAndFileAsTheyWere) {
  // The whole file is compared byte by byte, so a half-written save would show even if the domain
  // still read the same.
  const std::string before = ReadBytes(ProjectFile());
  Run(0, L"a", [&](CDialog& dialog) {
    Press(dialog, Dlg::IDC_BUTTON_DOMAIN);
    const struct {
      QString text;
      const wchar_t* message;
      bool full;
    } cases[] = {
        {"한", L"值域保存失败！", false},
        {"a,b", L"值域不能包含逗号！", false},
        {"c", L"值域保存失败！", true},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text.toStdString());
      {
        // In the full case a limit of 64 bytes makes the save fail although "c" itself is a fine
        // value. The inner block lifts the limit again before the file is read and the next case
        // starts.
        FileSizeLimit limit(c.full ? 64 : RLIM_INFINITY);
        AddToDomain(dialog, c.text);
      }
      EXPECT_EQ(TakeMessages(), Messages{c.message});
      EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"a", L"b"}));
      EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_VALUE), (QStringList{"a", "b"}));
      EXPECT_EQ(ReadBytes(ProjectFile()), before);
    }
    // The next value that the file takes is written as usual.
    AddToDomain(dialog, "中");
    EXPECT_TRUE(TakeMessages().empty());
  });
  // Neither "c" nor another refused value slipped in with this later save.
  EXPECT_EQ(DomainInFile("类别"), "a,b,中");
}

TEST_F(EditValueTest, ConfirmWritesTheValueIntoTheFeature) {
  // The float case shows two forms of one value: the editor returns "1.5" as typed, while the
  // feature gives back "1.500000".
  const struct {
    int index;
    QString typed;
    const wchar_t* message;  // null: accepted
    const wchar_t* stored;   // as the engine shows it afterwards
  } cases[] = {
      {3, "12a", L"请输入数字！", nullptr}, {3, "12", nullptr, L"12"},
      {4, "1.5", nullptr, L"1.500000"},     {4, "1,5", L"请输入数字！", nullptr},
      {2, "路口东", nullptr, L"路口东"},    {2, "한", L"字段值含有无法保存的字符！", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Read anew in each round, since an accepted case changes the field for the next: "1,5" is
    // refused while the field already holds "1.500000", and that must stay.
    const Geo_string before = ValueOf(road, c.index);
    bool stayed = false;
    const int result = Run(c.index, before, [&](CDialog& dialog) {
      TypeValue(dialog, c.typed);
      Press(dialog, IDOK);
      // A dialog still visible after OK has refused the value. The driver then ends, and the run
      // comes back with IDCANCEL.
      stayed = dialog.isVisible();
      if (stayed) {
        EXPECT_EQ(ValueOf(road, c.index), before);
      }
    });
    EXPECT_EQ(TakeMessages(), c.message ? Messages{c.message} : Messages{});
    EXPECT_EQ(stayed, c.message != nullptr);
    EXPECT_EQ(result, c.message ? IDCANCEL : IDOK);
    if (!c.message) {
      EXPECT_EQ(confirmed, Geo_string(c.typed.toStdWString()));
    }
    EXPECT_EQ(ValueOf(road, c.index), c.stored ? Geo_string(c.stored) : before);
  }
}

// The refusal empties the box, so a second OK confirms an empty value, which a numeric field
// accepts.
TEST_F(EditValueTest, ANumericFieldRefusingItsValueEmptiesTheBoxAndAcceptsAnEmptyOne) {
  EXPECT_EQ(Run(3, L"1",
                [](CDialog& dialog) {
                  TypeValue(dialog, "12a");
                  Press(dialog, IDOK);
                  EXPECT_EQ(TakeMessages(), Messages{L"请输入数字！"});
                  EXPECT_EQ(ComboOf(dialog)->currentText(), "");
                  EXPECT_TRUE(dialog.isVisible());
                  Press(dialog, IDOK);
                  EXPECT_TRUE(TakeMessages().empty());
                }),
            IDOK);
  EXPECT_EQ(confirmed, L"");
}

TEST_F(EditValueTest, CancelWritesNothing) {
  const std::string file = ReadBytes(ProjectFile());
  EXPECT_EQ(Run(2, L"",
                [](CDialog& dialog) {
                  TypeValue(dialog, "改了");
                  Press(dialog, IDCANCEL);
                }),
            IDCANCEL);
  EXPECT_EQ(ValueOf(road, 2), L"");
  EXPECT_EQ(ReadBytes(ProjectFile()), file);
}

// The panel comes up for the boxes that take typed text, goes down for
// any other tap, and goes down with the dialog.
TEST_F(EditValueTest, TapsRaiseAndLowerTheInputPanel) {
  // Index 2 has no domain and uses the edit, index 5 has one and uses the combo box, so both kinds
  // of value box are tapped.
  for (const int index : {2, 5}) {
    SCOPED_TRACE(index);
    Run(index, L"a", [](CDialog& dialog) {
      // The panel is already up when the editor opens, before any tap.
      EXPECT_TRUE(SipIsShown());
      const int valueBox =
          ComboOf(dialog)->isVisible() ? Dlg::IDC_COMBO_VALUE : Dlg::IDC_EDIT_VALUE;
      // The order counts. Taps that lower the panel alternate with taps that raise it, so each one
      // has to change its state. The tap on the domain button also switches the mode, which makes
      // the controls after it visible.
      const struct {
        int id;
        bool shown;
      } taps[] = {{Dlg::IDC_NAME, false},          {valueBox, true},
                  {Dlg::IDC_GROUP_VALUE, false},   {valueBox, true},
                  {Dlg::IDC_BUTTON_DOMAIN, false}, {Dlg::IDC_EDIT_NEW_VALUE, true},
                  {Dlg::IDC_LIST_DOMAIN, false},   {Dlg::IDC_EDIT_NEW_VALUE, true},
                  {Dlg::IDC_EDIT_CHECKED, false}};
      for (const auto& tap : taps) {
        QWidget* control = Item(dialog, tap.id);
        // Scrolling widgets take mouse events on their viewport, and an editable combo box takes
        // them on its line edit, so the click is sent to that inner widget.
        if (auto* list = dynamic_cast<CListCtrlCl*>(control)) control = list->viewport();
        if (auto* combo = qobject_cast<QComboBox*>(control)) control = combo->lineEdit();
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(SipIsShown(), tap.shown) << tap.id;
      }
    });
    // Checked after the editor has closed. The last tap had lowered the panel already, so this
    // holds the end state for both kinds of value box.
    EXPECT_FALSE(SipIsShown());
  }
}

TEST_F(EditValueTest, TheModesSwapTheControlsAndTheTitle) {
  Run(5, L"a", [](CDialog& dialog) {
    // The plain value edit is not in this list, because field 5 has a domain and shows the combo
    // box in its place.
    const int valueIds[] = {
        Dlg::IDC_GROUP_VALUE,   Dlg::IDC_TYPE, Dlg::IDC_NAME, Dlg::IDC_COMBO_VALUE,
        Dlg::IDC_BUTTON_DOMAIN, IDOK,          IDCANCEL};
    const int domainIds[] = {Dlg::IDC_GROUP_DOMAIN,        Dlg::IDC_LIST_DOMAIN,
                             Dlg::IDC_EDIT_CHECKED,        Dlg::IDC_EDIT_NEW_VALUE,
                             Dlg::IDC_BUTTON_ADD,          Dlg::IDC_BUTTON_SUBMIT,
                             Dlg::IDC_BUTTON_DOMAIN_CANCEL};
    // Value mode comes twice, so that the way back from domain mode is checked as well as the
    // state at opening.
    for (const bool domain : {false, true, false}) {
      if (domain) Press(dialog, Dlg::IDC_BUTTON_DOMAIN);
      // In the first round the editor is already in value mode and the hidden cancel button is not
      // pressed.
      if (!domain && InDomainMode(dialog)) Press(dialog, Dlg::IDC_BUTTON_DOMAIN_CANCEL);
      for (const int id : valueIds) EXPECT_EQ(Item(dialog, id)->isVisible(), !domain) << id;
      for (const int id : domainIds) EXPECT_EQ(Item(dialog, id)->isVisible(), domain) << id;
      EXPECT_EQ(TitleIsRed(dialog), domain);
    }
  });
}

}  // namespace
}  // namespace attributes_test
