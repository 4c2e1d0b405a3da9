// The field dialog: the types each kind offers, the rule that greys the
// boxes of the types the program fills, "+", the name warning, the checks
// of "确定" and the soft input panel.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "dialog_driving.h"
#include "dicts/dlg_feather_fields.h"
#include "resources/resource_ids.h"
#include "ui/modal_run.h"
#include "ui/soft_input_panel.h"

namespace {

using Dlg = CDlgFeatherFields;

// The field is copied out whatever the result, so after a cancel it is not a confirmed one.
struct FieldRun {
  int result;
  FieldDef field;
};

// Runs the dialog for a new field "字段1" of a type of `kind`, worked by
// `drive`.
FieldRun RunNew(FeatureKind kind, std::function<void(CDialog&)> drive,
                std::vector<FieldDef> others = {}) {
  // The script has to be registered before DoModal, which returns only once the dialog has closed.
  // A script that leaves the dialog open gets IDCANCEL as the result, which the refusal tests
  // below rely on.
  ScriptDialog(Dlg::IDD, std::move(drive));
  Dlg dialog(nullptr);
  dialog.SetNewField(L"字段1");
  dialog.SetKind(kind);
  dialog.SetOtherFields(std::move(others));
  const int result = dialog.DoModal();
  return {result, dialog.GetField()};
}

// Sets no other fields, so no name can count as a repeat in these runs.
FieldRun RunEdit(FeatureKind kind, const FieldDef& field, std::function<void(CDialog&)> drive) {
  ScriptDialog(Dlg::IDD, std::move(drive));
  Dlg dialog(nullptr);
  dialog.SetEditedField(field);
  dialog.SetKind(kind);
  const int result = dialog.DoModal();
  return {result, dialog.GetField()};
}

bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }

TEST(FieldDialog, IsTemplate486WithItsCaptionAndTheProposedName) {
  RunNew(FeatureKindPoint, [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetTemplateId(), IDD_FEATHER_FIELDS);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("字段"));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), QStringLiteral("字段1"));
    // A new field starts on the first type of the kind.
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_TYPE), QStringLiteral("整型"));
    EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_ADD_VALUE)->text(), QStringLiteral("+"));
  });
}

// The list grows with the geometry: five types for a point, a length added for a line, and an area
// on top of that for a polygon.
TEST(FieldDialog, OffersTheTypesOfTheKind) {
  const QStringList common = {"整型", "浮点型", "字符型", "照片型", "日期型"};
  const struct {
    FeatureKind kind;
    QStringList types;
  } cases[] = {
      {FeatureKindPoint, common},
      {FeatureKindLine, common + QStringList{"长度型"}},
      {FeatureKindPolygon, common + QStringList{"长度型", "面积型"}},
  };
  for (const auto& c : cases) {
    QStringList offered;
    // The capture by reference works because the run is over before `offered` is compared.
    RunNew(c.kind, [&](CDialog& dialog) { offered = EntriesOf(dialog, Dlg::IDC_COMBO_TYPE); });
    EXPECT_EQ(offered, c.types) << c.kind;
  }
}

// Both ways of missing are covered: "面积型" exists but a point does not offer it, and "无此型" exists
// for no kind. Each falls back to "整型".
TEST(FieldDialog, EditingSelectsTheFieldsTypeOrTheFirstWhenTheKindLacksIt) {
  const struct {
    FeatureKind kind;
    const wchar_t* type;
    const char* selected;
  } cases[] = {
      {FeatureKindPolygon, L"面积型", "面积型"}, {FeatureKindPoint, L"面积型", "整型"},
      {FeatureKindLine, L"长度型", "长度型"},    {FeatureKindPoint, L"浮点型", "浮点型"},
      {FeatureKindPoint, L"无此型", "整型"},
  };
  for (const auto& c : cases) {
    const FieldRun run = RunEdit(c.kind, {L"面积", c.type, L"", L""}, [&](CDialog& dialog) {
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_TYPE), QString::fromUtf8(c.selected));
      Press(dialog, IDOK);
    });
    EXPECT_EQ(run.result, IDOK);
    // The field is confirmed untouched, so this shows that the type returned is the one on show,
    // not the one handed in.
    EXPECT_EQ(run.field.typeName, QString::fromUtf8(c.selected).toStdWString());
    EXPECT_EQ(TakeMessages(), Messages{});
  }
}

TEST(FieldDialog, FilledTypesEmptyAndGreyTheBoxesAndOtherTypesGiveThemBack) {
  const FieldDef field{L"类别", L"字符型", L"甲", L"甲,乙"};
  const int boxes[] = {Dlg::IDC_EDIT_DEFAULT, Dlg::IDC_EDIT_VALUE, Dlg::IDC_EDIT_DOMAIN,
                       Dlg::IDC_BUTTON_ADD_VALUE};
  // A polygon is used because it alone offers all four filled types tried below.
  const FieldRun run = RunEdit(FeatureKindPolygon, field, [&](CDialog& dialog) {
    for (const int id : boxes) EXPECT_TRUE(Enabled(dialog, id)) << id;
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_DEFAULT), QStringLiteral("甲"));
    // Typed so that the value box has something to lose; unlike the default value and the domain
    // it must not come back.
    SetText(dialog, Dlg::IDC_EDIT_VALUE, QStringLiteral("丙"));
    // Each round ends on "字符型" again, so every filled type is entered from a type whose boxes are
    // open, and the remembered texts must survive four round trips.
    for (const char* filled : {"日期型", "照片型", "长度型", "面积型"}) {
      SCOPED_TRACE(filled);
      Choose(dialog, Dlg::IDC_COMBO_TYPE, QString::fromUtf8(filled));
      for (const int id : boxes) EXPECT_FALSE(Enabled(dialog, id)) << id;
      for (const int id : {Dlg::IDC_EDIT_DEFAULT, Dlg::IDC_EDIT_VALUE, Dlg::IDC_EDIT_DOMAIN}) {
        EXPECT_TRUE(TextOf(dialog, id).isEmpty()) << id;
      }
      // Back to a typed type: the texts last read return, the value stays
      // empty, and the choice just made holds.
      Choose(dialog, Dlg::IDC_COMBO_TYPE, QStringLiteral("字符型"));
      for (const int id : boxes) EXPECT_TRUE(Enabled(dialog, id)) << id;
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_TYPE), QStringLiteral("字符型"));
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_NAME), QStringLiteral("类别"));
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_DEFAULT), QStringLiteral("甲"));
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_DOMAIN), QStringLiteral("甲,乙"));
      EXPECT_TRUE(TextOf(dialog, Dlg::IDC_EDIT_VALUE).isEmpty());
    }
    // Confirming on a filled type shows that the record takes the emptied boxes and not the
    // remembered "甲" and "甲,乙".
    Choose(dialog, Dlg::IDC_COMBO_TYPE, QStringLiteral("日期型"));
    Press(dialog, IDOK);
  });
  ASSERT_EQ(run.result, IDOK);
  EXPECT_EQ(run.field.typeName, L"日期型");
  EXPECT_EQ(run.field.defaultValue, L"");
  EXPECT_EQ(run.field.domain, L"");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST(FieldDialog, PlusPutsEachValueInFrontOfTheDomain) {
  const FieldRun run = RunNew(FeatureKindPoint, [](CDialog& dialog) {
    // Letters would break the number rule of "整型", the type selected at the start.
    Choose(dialog, Dlg::IDC_COMBO_TYPE, QStringLiteral("字符型"));
    // The domain grows as "a", "b,a", "c,b,a": the first value goes into an empty domain without a
    // separator. The value box is emptied and keeps the focus, so that the next value can be typed
    // at once.
    for (const char* value : {"a", "b", "c"}) {
      SetText(dialog, Dlg::IDC_EDIT_VALUE, QString::fromUtf8(value));
      Press(dialog, Dlg::IDC_BUTTON_ADD_VALUE);
      EXPECT_TRUE(TextOf(dialog, Dlg::IDC_EDIT_VALUE).isEmpty());
      EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(Dlg::IDC_EDIT_VALUE));
    }
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_DOMAIN), QStringLiteral("c,b,a"));
    // Repeats are not looked for.
    SetText(dialog, Dlg::IDC_EDIT_VALUE, QStringLiteral("a"));
    Press(dialog, Dlg::IDC_BUTTON_ADD_VALUE);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.field.domain, L"a,c,b,a");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST(FieldDialog, PlusRefusesAnEmptyValueAndANonNumberForANumberType) {
  RunNew(FeatureKindPoint, [](CDialog& dialog) {
    Press(dialog, Dlg::IDC_BUTTON_ADD_VALUE);
    // TakeMessages hands over the messages so far and clears them, so the next call reports only
    // what came after.
    EXPECT_EQ(TakeMessages(), Messages{L"请输入可选项！"});
    SetText(dialog, Dlg::IDC_EDIT_VALUE, QStringLiteral("1"));
    Press(dialog, Dlg::IDC_BUTTON_ADD_VALUE);
    SetText(dialog, Dlg::IDC_EDIT_VALUE, QStringLiteral("x"));
    Press(dialog, Dlg::IDC_BUTTON_ADD_VALUE);
    // A single message for two presses: "1" was added silently and only "x" was refused.
    EXPECT_EQ(TakeMessages(), Messages{L"该字段类型为整型，缺省值或值域也必须是整型"});
    // A refused value leaves the domain as it was and stays in its box to be corrected.
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_DOMAIN), QStringLiteral("1"));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_VALUE), QStringLiteral("x"));
  });
}

TEST(FieldDialog, PlusDropsTheTrailingSeparatorsOfATypedDomain) {
  RunNew(FeatureKindPoint, [](CDialog& dialog) {
    Choose(dialog, Dlg::IDC_COMBO_TYPE, QStringLiteral("字符型"));
    // Both commas at the end go before "甲" is put in front, so "乙,," becomes "甲,乙" and no empty
    // entry is left behind.
    Item<QPlainTextEdit>(dialog, Dlg::IDC_EDIT_DOMAIN)->setPlainText(QStringLiteral("乙,,"));
    SetText(dialog, Dlg::IDC_EDIT_VALUE, QStringLiteral("甲"));
    Press(dialog, Dlg::IDC_BUTTON_ADD_VALUE);
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_DOMAIN), QStringLiteral("甲,乙"));
  });
}

TEST(FieldDialog, ANameOverThirtyTwoCharactersBringsTheWarningOnEveryChange) {
  const FieldRun run = RunNew(FeatureKindPoint, [](CDialog& dialog) {
    auto* name = Item<QLineEdit>(dialog, Dlg::IDC_EDIT_NAME);
    // Exactly 32 characters is still within the limit.
    name->setText(QString(32, QChar(u'名')));
    EXPECT_TRUE(TakeMessages().empty());
    QTest::keyClicks(name, "ab");
    QTest::keyClick(name, Qt::Key_Backspace);
    const std::wstring warning = L"字段名称长度不能超过32个字符！";
    // Typing "a" and "b" makes 33 and 34 characters and the backspace makes 33 again: three
    // changes that end above 32, three warnings. The next backspace reaches 32 and is silent, and
    // "c" makes 33 and warns once more.
    EXPECT_EQ(TakeMessages(), Messages(3, warning));
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_TRUE(TakeMessages().empty());
    QTest::keyClicks(name, "c");
    EXPECT_EQ(TakeMessages(), Messages{warning});
    Press(dialog, IDOK);
  });
  // Neither cut nor refused.
  EXPECT_EQ(run.result, IDOK);
  // All 33 characters come back, since the length only warns.
  EXPECT_EQ(run.field.name, std::wstring(32, L'名') + L"c");
}

// What "确定" refuses, each time with its message, the dialog staying open.
TEST(FieldDialog, OkRefusesBadNamesAndValuesThatBreakTheNumberRule) {
  const std::wstring integerRule = L"该字段类型为整型，缺省值或值域也必须是整型";
  const std::wstring floatRule = L"该字段类型为浮点型，缺省值或值域也必须是浮点型";
  // In the domain column the commas separate values and each value is tested alone: "1,2,3" passes
  // for "整型" while "1,2.5" fails by its second entry. "1.2.3" passes for "浮点型" because the points
  // are not counted, and "字符型" takes "-1" in both places.
  const struct {
    const char* name;
    const char* type;
    const char* defaultValue;
    const char* domain;
    std::wstring message;  // empty: accepted
  } cases[] = {
      {"", "字符型", "", "", L"请输入字段名"},
      {"1号", "字符型", "", "", L"字段名首字母不能为数字"},
      {"编号", "字符型", "", "", L"不能创建同名字段，请修改字段名称！"},
      {"等级", "整型", "12", "1,2,3", L""},
      {"等级", "整型", "1.5", "", integerRule},
      {"等级", "整型", "", "1,2.5", integerRule},
      {"等级", "整型", "", "", L""},
      {"长", "浮点型", "1.5", "1.2.3,2", L""},
      {"长", "浮点型", "-1", "", floatRule},
      {"长", "浮点型", "", "-1", floatRule},
      {"说明", "字符型", "-1", "x,-1", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.type + " " + c.defaultValue + " " + c.domain);
    // The other fields are the same in each case. "编号" clashes although the type there is "整型" and
    // the new field's is "字符型", so the name alone decides.
    const FieldRun run =
        RunNew(FeatureKindPoint,
               [&](CDialog& dialog) {
                 SetText(dialog, Dlg::IDC_EDIT_NAME, QString::fromUtf8(c.name));
                 // The type is chosen before the default value and the domain are typed, because a
                 // change of type may rewrite those boxes.
                 Choose(dialog, Dlg::IDC_COMBO_TYPE, QString::fromUtf8(c.type));
                 SetText(dialog, Dlg::IDC_EDIT_DEFAULT, QString::fromUtf8(c.defaultValue));
                 Item<QPlainTextEdit>(dialog, Dlg::IDC_EDIT_DOMAIN)
                     ->setPlainText(QString::fromUtf8(c.domain));
                 Press(dialog, IDOK);
                 // Tested inside the script, right after the press: a refusal leaves the dialog on
                 // screen, an acceptance has closed it.
                 EXPECT_EQ(dialog.isVisible(), !c.message.empty());
               },
               {{L"编号", L"整型", L"", L""}, {L"名称", L"字符型", L"", L""}});
    EXPECT_EQ(TakeMessages(), c.message.empty() ? Messages{} : Messages{c.message});
    // IDCANCEL here does not come from a button; it is what a dialog still open at the end of its
    // script returns.
    EXPECT_EQ(run.result, c.message.empty() ? IDOK : IDCANCEL);
    if (c.message.empty()) {
      const FieldDef expected{QString::fromUtf8(c.name).toStdWString(),
                              QString::fromUtf8(c.type).toStdWString(),
                              QString::fromUtf8(c.defaultValue).toStdWString(),
                              QString::fromUtf8(c.domain).toStdWString()};
      // An accepted field must come back in all four texts just as typed.
      EXPECT_EQ(run.field.name, expected.name);
      EXPECT_EQ(run.field.typeName, expected.typeName);
      EXPECT_EQ(run.field.defaultValue, expected.defaultValue);
      EXPECT_EQ(run.field.domain, expected.domain);
    }
  }
}

TEST(FieldDialog, TheSoftInputPanelIsUpWhileTheDialogLivesAndRisesOnATap) {
  // Lowers the panel first, so that one left up by an earlier test cannot pass for one raised by
  // the dialog.
  SipShowIM(SIPF_OFF);
  bool upAtOpening = false;
  {
    ScriptDialog(Dlg::IDD, [&](CDialog& dialog) {
      // Recorded before the loop lowers the panel, so it tells the raising at initialisation apart
      // from the raising by a tap.
      upAtOpening = SipIsShown();
      for (const int id : {Dlg::IDC_EDIT_NAME, Dlg::IDC_EDIT_DEFAULT, Dlg::IDC_EDIT_VALUE}) {
        // Lowered before each click, so that each box has to raise the panel itself.
        SipShowIM(SIPF_OFF);
        QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
        EXPECT_TRUE(SipIsShown()) << id;
      }
      Press(dialog, IDCANCEL);
    });
    // The dialog lives in the inner block, so its destructor has run before the last check, which
    // expects the panel down.
    Dlg dialog(nullptr);
    dialog.SetNewField(L"字段1");
    dialog.SetKind(FeatureKindPoint);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_TRUE(upAtOpening);
  EXPECT_FALSE(SipIsShown());
}

}  // namespace
