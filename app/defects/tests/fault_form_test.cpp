// The defect entry form over dictionaries "FAULTS.DIC" that the sqlite3
// tool makes in a temporary program folder: the cascade of the eight
// levels as the user chooses and types, loaded records, and the texts the
// form refuses to hand on. With OMBRIX_UI_PICTURES naming a folder the form
// is also saved there, on its tab as the defect tab shows it.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "defects/dlg_fill_fault_info.h"
#include "dialog_tidiness.h"
#include "geo_path.h"
#include "peer_program.h"
#include "program_folder.h"
#include "screen_mode.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace {

namespace fs = std::filesystem;
using Form = CDlgFillFaultInfo;
using Levels = std::vector<std::wstring>;

// Eight Chinese level names, one holding a double quote, and rows of
// several branches; one value holds an apostrophe. The first row is the
// one with rowid 1.
const char kDictionary[] =
    "create table DefectSTD(\"设备类型\" text,\"设备种类\" text,\"部件\" text,\"部件种类\" text,"
    "\"部件\"\"位置\" text,\"缺陷描述\" text,\"缺陷详情\" text,\"缺陷级别\" text);"
    "insert into DefectSTD values"
    "('线路','杆塔','横担','铁横担','左侧','锈蚀','轻微锈蚀','一般'),"
    "('线路','杆塔','横担','铁横担','左侧','歪斜','横担歪斜','严重'),"
    "('线路','杆塔','拉线','钢绞线','下部','断股','断股3股','危急'),"
    "('线路','导线','导线''s','钢芯铝绞线','档中','断股','断股2股','严重'),"
    "('线路','导线','导线''s','钢芯铝绞线','档中','舞动','导线舞动','一般'),"
    "('变电','主变','套管','瓷套','高压侧','渗油','轻微渗油','一般'),"
    "('变电','杆塔','基础','混凝土','底部','下沉','基础下沉','严重');";

const Levels kFirstChoices = {L"线路", L"杆塔", L"横担",     L"铁横担",
                              L"左侧", L"锈蚀", L"轻微锈蚀", L"一般"};

class FaultForm : public ::testing::Test {
 protected:
  fs::path Dictionary() const { return folder / "FAULTS.DIC"; }
  void Sql(const std::string& sql) const {
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", Dictionary().string(), sql});
    ASSERT_EQ(run.status, 0) << run.errors;
  }

  // The form shown as the tab shows it: auto-fill for a new defect.
  std::unique_ptr<Form> Open(bool autoFill = true) {
    auto form = std::make_unique<Form>(nullptr);
    form->SetAutoFill(autoFill);
    form->show();
    return form;
  }

  static QComboBox& Combo(Form& form, int level) { return *form.GetLevelCombo(level); }
  static Levels Shown(Form& form) {
    Levels texts;
    for (int level = 1; level <= Form::kLevels; ++level)
      texts.push_back(Combo(form, level).currentText().toStdWString());
    return texts;
  }
  static Levels Entries(Form& form, int level) {
    Levels entries;
    QComboBox& combo = Combo(form, level);
    for (int i = 0; i < combo.count(); ++i) entries.push_back(combo.itemText(i).toStdWString());
    return entries;
  }
  static Levels Recorded(Form& form) {
    FaultRecord record;
    EXPECT_TRUE(form.RecordFromForm(record));
    Levels texts;
    for (const Geo_string* level : record.Levels()) texts.push_back(*level);
    return texts;
  }
  // The user picks the entry of that text from the level's list.
  static void Choose(Form& form, int level, const wchar_t* text) {
    QComboBox& combo = Combo(form, level);
    const int entry = combo.findText(QString::fromWCharArray(text));
    ASSERT_GE(entry, 0) << level;
    combo.setCurrentIndex(entry);
    emit combo.activated(entry);
  }
  // The user replaces the level's text by typing it (as an input method
  // hands over a whole text).
  static void Type(Form& form, int level, const QString& text) {
    QLineEdit* edit = Combo(form, level).lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    ASSERT_EQ(edit->text(), text);
  }

  ombrix_test::ProgramFolder programFolder;
  const fs::path folder{Geo_PathToNative(Geo_GetProgramFolder())};
};

TEST_F(FaultForm, ANewDefectOpensAtTheFirstChoiceOfEveryLevelUnderTheEarlierOnes) {
  Sql(kDictionary);
  auto form = Open();
  EXPECT_EQ(Shown(*form), kFirstChoices);
  EXPECT_EQ(Recorded(*form), kFirstChoices);
  EXPECT_EQ(form->GetDictionary().GetLevelColumns()[4], L"部件\"位置");
  EXPECT_EQ(Entries(*form, 1), (Levels{L"线路", L"变电"}));
  EXPECT_EQ(Entries(*form, 2), (Levels{L"杆塔", L"导线"}));
  EXPECT_EQ(Entries(*form, 6), (Levels{L"锈蚀", L"歪斜"}));
  // Level 8 is handled by its text alone; 4, 5, 7 and 8 are hidden.
  EXPECT_EQ(Combo(*form, 8).count(), 0);
  for (int level = 1; level <= Form::kLevels; ++level)
    EXPECT_EQ(Combo(*form, level).isVisible(), level != 4 && level != 5 && level <= 6) << level;
}

// Each row: the level chosen and its entry, then every level as the
// cascade leaves it.
TEST_F(FaultForm, AChoiceKeepsTheLaterValuesStillAllowedAndTakesTheFirstAllowedForTheOthers) {
  const struct {
    int level;
    const wchar_t* choice;
    Levels after;
  } cases[] = {
      // 杆塔 is allowed under 变电 too; 横担 is not, nor anything after it.
      {1, L"变电", {L"变电", L"杆塔", L"基础", L"混凝土", L"底部", L"下沉", L"基础下沉", L"严重"}},
      // The value with an apostrophe narrows like any other.
      {2,
       L"导线",
       {L"线路", L"导线", L"导线's", L"钢芯铝绞线", L"档中", L"断股", L"断股2股", L"严重"}},
      {6, L"歪斜", {L"线路", L"杆塔", L"横担", L"铁横担", L"左侧", L"歪斜", L"横担歪斜", L"严重"}},
      {3, L"拉线", {L"线路", L"杆塔", L"拉线", L"钢绞线", L"下部", L"断股", L"断股3股", L"危急"}},
  };
  Sql(kDictionary);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    auto form = Open();
    Choose(*form, c.level, c.choice);
    EXPECT_EQ(Shown(*form), c.after);
    EXPECT_EQ(Recorded(*form), c.after);
  }
  auto form = Open();
  Choose(*form, 2, L"导线");
  EXPECT_EQ(Entries(*form, 3), (Levels{L"导线's"}));
  EXPECT_EQ(Entries(*form, 6), (Levels{L"断股", L"舞动"}));
  Choose(*form, 6, L"舞动");
  EXPECT_EQ(Shown(*form)[7], L"一般");
}

TEST_F(FaultForm, ATypedValueOutsideTheDictionaryEmptiesTheLaterLevels) {
  Sql(kDictionary);
  auto form = Open();
  Type(*form, 3, QStringLiteral("避雷器"));
  EXPECT_EQ(Shown(*form), (Levels{L"线路", L"杆塔", L"避雷器", L"", L"", L"", L"", L""}));
  EXPECT_EQ(Entries(*form, 4), Levels{});
  EXPECT_EQ(Recorded(*form), Shown(*form));
  // Typed back to a dictionary value, the later levels come back.
  Type(*form, 3, QStringLiteral("拉线"));
  EXPECT_EQ(Shown(*form)[3], L"钢绞线");
}

TEST_F(FaultForm, ALoadedRecordShowsTheDictionarysClassForItsLevels) {
  Sql(kDictionary);
  auto form = Open(false);
  EXPECT_EQ(Shown(*form), Levels(8));
  FaultRecord record;
  record.featureId = 57;
  record.pictureName = L"57_1370075415.jpg";
  const Levels loaded = {L"线路", L"杆塔", L"横担",     L"铁横担",
                         L"左侧", L"歪斜", L"横担歪斜", L"一般"};
  SetFaultLevels(record, std::vector<Geo_string>(loaded.begin(), loaded.end()));
  form->SetFormFromRecord(record);
  Levels shown = loaded;
  shown[7] = L"严重";
  EXPECT_EQ(Shown(*form), shown);
  EXPECT_EQ(Entries(*form, 6), (Levels{L"锈蚀", L"歪斜"}));
  FaultRecord back = record;
  ASSERT_TRUE(form->RecordFromForm(back));
  EXPECT_EQ(back.defectLevel, L"严重");
  EXPECT_EQ(back.featureId, 57);
  EXPECT_EQ(back.pictureName, L"57_1370075415.jpg");
  form->DisableFields();
  for (int level = 1; level <= Form::kLevels; ++level)
    EXPECT_FALSE(Combo(*form, level).isEnabled()) << level;
}

TEST_F(FaultForm, ASixColumnDictionaryOffersNoChoicesForLevelsSevenAndEight) {
  Sql("create table DefectSTD(a,b,c,d,e,f);"
      "insert into DefectSTD values('线路','杆塔','横担','铁横担','左侧','锈蚀');");
  auto form = Open();
  EXPECT_EQ(Shown(*form),
            (Levels{L"线路", L"杆塔", L"横担", L"铁横担", L"左侧", L"锈蚀", L"", L""}));
  EXPECT_EQ(Entries(*form, 6), (Levels{L"锈蚀"}));
  EXPECT_EQ(Entries(*form, 7), Levels{});
}

// Rows: how the dictionary is unusable. The form then narrows nothing and
// keeps every typed text, in whatever order it was typed.
TEST_F(FaultForm, WithoutAUsableDictionaryTypedTextsAreKeptAsTyped) {
  const struct {
    const char* name;
    const char* sql;  // null: no file at all
  } cases[] = {
      {"no file", nullptr},
      {"no table", "create table other(a);"},
      {"no row 1",
       "create table DefectSTD(a,b,c,d,e,f,g,h);"
       "insert into DefectSTD(rowid,a) values(2,'线路');"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Dictionary());
    if (c.sql) Sql(c.sql);
    auto form = Open();
    EXPECT_EQ(Shown(*form), Levels(8));
    EXPECT_EQ(Entries(*form, 1), Levels{});
    Type(*form, 2, QStringLiteral("杆塔"));
    Type(*form, 1, QStringLiteral("线路's"));
    Type(*form, 6, QStringLiteral("锈蚀"));
    EXPECT_EQ(Recorded(*form), (Levels{L"线路's", L"杆塔", L"", L"", L"", L"锈蚀", L"", L""}));
    // The form only reads the dictionary: it makes no file.
    EXPECT_EQ(fs::exists(Dictionary()), c.sql != nullptr);
  }
}

// A text holding the separator would come back as more levels; one
// without a GBK form would empty the whole defect text on its way to the
// server.
TEST_F(FaultForm, TextsThatWouldNotComeBackAsTypedAreRefused) {
  const struct {
    QString text;
    bool taken;
  } cases[] = {{QStringLiteral("a*#*b"), false},
               {QStringLiteral("한국"), false},
               {QStringLiteral("*#"), true},
               {QStringLiteral("断股'\"3股"), true}};
  auto form = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Type(*form, 6, c.text);
    FaultRecord record;
    record.deviceType = L"原值";
    EXPECT_EQ(form->RecordFromForm(record), c.taken);
    EXPECT_EQ(record.deviceType, c.taken ? L"" : L"原值");
    if (c.taken) {
      EXPECT_EQ(record.defectDescription, c.text.toStdWString());
    }
  }
}

class FaultFormLayout : public FaultForm, public ::testing::WithParamInterface<bool> {};

TEST_P(FaultFormLayout, TheFormFitsItsTabOnTheScreen) {
  const ScreenMode mode(GetParam());
  Sql(kDictionary);
  QWidget screen;
  screen.resize(AssumedScreenSize());
  auto* sheet = new CTabSheet(&screen);
  sheet->setGeometry(screen.rect());
  auto* form = new Form(nullptr);
  sheet->AddPage(L"故障描述", form, Form::IDD);
  sheet->Show();
  screen.show();
  ASSERT_TRUE(form->isVisible());
  Choose(*form, 2, L"导线");
  EXPECT_TRUE(screen.rect().contains(form->geometry()));
  ExpectTidy(*form, Form::IDC_FIRST_LEVEL);
  // The labels and the lists keep off the page's edges.
  const int margin = 3 * AssumedScreenScale();
  QWidget* area = form->GetDlgItem(Form::IDC_FIRST_LEVEL)->parentWidget();
  for (QWidget* shown : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!shown->isVisible() || !(qobject_cast<QLabel*>(shown) || qobject_cast<QComboBox*>(shown)))
      continue;
    EXPECT_GE(shown->x(), margin) << shown->property("text").toString().toStdString();
    EXPECT_LE(shown->geometry().right(), area->width() - 1 - margin);
  }
  SaveUiPicture(screen.grab().toImage(), "fault-entry-form-" + Resolution(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, FaultFormLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
