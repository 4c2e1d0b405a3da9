// The attribute value page on a real project, hosted by a plain window as
// its owner: pages of six fields, turning them, editing a row through the
// value editor and taking a photo through a double of the photo dialog
// registered for its template.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "attributes/dlg_attri_value.h"
#include "attributes/dlg_edit_value.h"
#include "attributes_fixture.h"
#include "geo_mercator.h"
#include "geo_path.h"
#include "photos/field_image_dlg.h"
#include "settings/global_data.h"
#include "ui/ce_button_st.h"
#include "ui/dialog_registry.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui/screen_metrics.h"
#include "ui/spin_button_ctrl.h"
#include "workspace/photo_file_name.h"

namespace attributes_test {
namespace {

using Page = CDlgAttriValue;

// What the photo dialog was given, and what it answers.
struct PhotoRun {
  // Stays false unless the double's OnInitDialog ran, so a test can tell a photo dialog that was
  // not opened from one that was opened and cancelled.
  bool ran = false;
  Feature feature;
  Geo_string folder, layer, coordText, timeText, fileName;
};
// The result code and the new-photo flag are set apart, because a dialog may be confirmed without
// a new picture. The defaults stand for a confirmed new photo.
struct PhotoAnswer {
  int result = IDOK;
  bool newPhoto = true;
};

// Ends itself inside OnInitDialog, so the modal run returns without a driver. What the page passed
// in is copied to a PhotoRun outside the dialog, since the dialog is gone by the time a test
// looks.
class PhotoDialogDouble : public CFieldImageDlg {
 public:
  PhotoDialogDouble(QWidget* parent, PhotoRun& run, PhotoAnswer answer)
      : CFieldImageDlg(parent), m_run(run), m_answer(answer) {}
  BOOL OnInitDialog() override {
    CFieldImageDlg::OnInitDialog();
    // The values must follow the order of PhotoRun's members. Five of them are Geo_strings, so two
    // swapped ones would still compile.
    m_run = {true,           GetFeature(),  GetPhotoFolder(), GetLayerName(),
             GetCoordText(), GetTimeText(), GetFileName()};
    m_newPhoto = m_answer.newPhoto;
    EndDialog(m_answer.result);
    return TRUE;
  }

 private:
  PhotoRun& m_run;
  PhotoAnswer m_answer;
};

// Keeps the page and its owner window for one test, and feeds the page's two outside dependencies
// from members: the pending-photo check reads stampingPhoto, and the photo double writes to photo.
class AttriValueTest : public AttributeTest {
 protected:
  void SetUp() override {
    AttributeTest::SetUp();
    owner.resize(AssumedScreenSize());
  }
  void TearDown() override {
    // The registered factory may hold this fixture's address, so it is dropped before the fixture
    // goes away.
    RegisterDialog(CFieldImageDlg::IDD, nullptr);
    // The page was given a bare pointer to the manager, so it goes before the base class tears
    // down.
    page.reset();
    AttributeTest::TearDown();
  }

  // The page as the attribute dialog makes it, shown in its owner, with
  // the fields of the layer `fieldsOf` (the page's own layer by default).
  Page& ShowPage(const Feature& feature, const Geo_string& layer,
                 const wchar_t* fieldsOf = nullptr) {
    // A second call in the same test replaces the page, which puts it back on page 1 with its
    // modified flag cleared.
    page = std::make_unique<Page>(&owner);
    page->SetFeature(feature);
    std::vector<FieldDef> fields;
    EXPECT_TRUE(manager->GetLayerFields(fieldsOf ? fieldsOf : layer, fields));
    page->SetFields(fields);
    page->SetLayerName(layer);
    page->SetPhotoFolder(PhotoFolder());
    page->SetWorkspace(manager.get());
    // The path is compared when the page asks, not now, so a test may set stampingPhoto after
    // ShowPage. While it is empty, no photo path matches.
    page->SetPhotoPendingCheck(
        [this](const Geo_string& path) { return path.toWString() == stampingPhoto; });
    // Qt::Widget makes the dialog a plain child drawn inside the owner instead of a window of its
    // own. setParent also hides the widget, so show() has to come after it.
    page->setParent(&owner, Qt::Widget);
    owner.show();
    page->show();
    return *page;
  }

  Geo_string PhotoFolder() const { return Geo_JoinPath(PathText(folder), L"照片"); }
  CListCtrlCl* List() const { return Item<CListCtrlCl>(*page, Page::IDC_LIST); }
  QString PageText() const { return TextOf(*page, Page::IDC_EDIT_PAGE); }
  std::vector<std::wstring> Column(int column) const {
    std::vector<std::wstring> cells;
    for (int row = 0; row < List()->GetItemCount(); ++row) {
      cells.push_back(List()->GetItemText(row, column));
    }
    return cells;
  }
  // A press on the up (+1) or down (-1) arrow of the up-down control.
  void Step(int direction) {
    // The control is one widget with two arrows, so the click position picks the arrow: one pixel
    // below the top edge for up, just above the bottom edge for down.
    QWidget* spin = Item(*page, Page::IDC_SPIN_PAGE);
    QTest::mouseClick(spin, Qt::LeftButton, {},
                      QPoint(spin->width() / 2, direction > 0 ? 1 : spin->height() - 2));
  }
  // Selects the row and presses its row button.
  void RowButton(int row) {
    List()->SelectRow(row);
    CCeButtonST* button = List()->GetRowButton(1);
    // A failed ASSERT leaves this helper but not the test that called it, so the checks after the
    // call still run.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // The click returns after the modal dialog it opens has closed. The dialog's script or double
    // must therefore be registered before this call.
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The photo field "照片" (index 6) is the first row of page 2.
  void PhotoRowButton() {
    // Counts on the page being at page 1, as ShowPage leaves it: one step down shows fields 6 and
    // up, and 6 % 6 gives row 0. A second call on the same page would turn one page too far.
    Step(-1);
    RowButton(6 % Page::kRowsPerPage);
  }
  void RegisterPhotoDialog(PhotoAnswer answer = {}) {
    // The answer is captured by value because the factory outlives this call; the record is
    // reached through the fixture.
    RegisterDialog(CFieldImageDlg::IDD, [this, answer](QWidget* parent) {
      return std::make_unique<PhotoDialogDouble>(parent, photo, answer);
    });
  }
  Geo_string DefaultPhotoName(const Feature& feature, int index) const {
    Geo_string name;
    EXPECT_TRUE(MakePhotoFileName(*manager, feature, index, name));
    return name;
  }

  // Declared before page so that it is destroyed after it. The other way round the owner would
  // delete its child page, and the unique_ptr would delete it again.
  QWidget owner;
  std::unique_ptr<Page> page;
  std::wstring stampingPhoto;  // the photo the frame's queue is stamping
  PhotoRun photo;
};

// Thirteen fields at six a page give pages of 6, 6 and 1 rows, so the last page also shows that
// rows of the page before do not linger.
TEST_F(AttriValueTest, ThirteenFieldsMakeThreePagesOfSixRows) {
  std::vector<Geo_string> values;
  // Values count from 0 and field names from 1, so "字段13" holds "值12".
  for (int i = 0; i < 13; ++i) values.push_back(L"值" + std::to_wstring(i));
  const Feature feature = NewFeature(L"长表", values);
  ShowPage(feature, L"长表");
  EXPECT_EQ(page->GetPageCount(), 3);
  EXPECT_EQ(page->GetCurrentPage(), 1);
  EXPECT_EQ(PageText(), "第1页（共3页）");
  EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"字段1", L"字段2", L"字段3", L"字段4", L"字段5",
                                                  L"字段6"}));
  EXPECT_EQ(Column(1), std::vector<std::wstring>(6, L"字符型"));
  EXPECT_EQ(Column(2), (std::vector<std::wstring>{L"值0", L"值1", L"值2", L"值3", L"值4", L"值5"}));

  // Down turns to the next page, up to the previous one; past either end
  // nothing changes.
  const struct {
    int direction;
    int page;
    QString text;
    std::vector<std::wstring> names;
  } steps[] = {
      {+1, 1, "第1页（共3页）", {L"字段1", L"字段2", L"字段3", L"字段4", L"字段5", L"字段6"}},
      {-1, 2, "第2页（共3页）", {L"字段7", L"字段8", L"字段9", L"字段10", L"字段11", L"字段12"}},
      {-1, 3, "第3页（共3页）", {L"字段13"}},
      {-1, 3, "第3页（共3页）", {L"字段13"}},
      {+1, 2, "第2页（共3页）", {L"字段7", L"字段8", L"字段9", L"字段10", L"字段11", L"字段12"}},
      {+1, 1, "第1页（共3页）", {L"字段1", L"字段2", L"字段3", L"字段4", L"字段5", L"字段6"}},
  };
  for (const auto& s : steps) {
    Step(s.direction);
    EXPECT_EQ(page->GetCurrentPage(), s.page);
    EXPECT_EQ(PageText(), s.text);
    EXPECT_EQ(Column(0), s.names);
  }
  // The steps above end on page 1, so two more presses reach page 3 and its single row.
  Step(-1);
  Step(-1);
  EXPECT_EQ(Column(2), std::vector<std::wstring>{L"值12"});
}

TEST_F(AttriValueTest, ALayerWithoutFieldsShowsPageZeroOfZero) {
  ShowPage(road, L"道路");
  // The page just shown had the fields of "道路". The new one gets no SetFields call, which is what
  // leaves it with zero pages.
  page.reset();
  page = std::make_unique<Page>(&owner);
  page->SetWorkspace(manager.get());
  page->show();
  EXPECT_EQ(page->GetPageCount(), 0);
  EXPECT_EQ(PageText(), "第0页（共0页）");
  EXPECT_EQ(List()->GetItemCount(), 0);
  // Neither arrow may move off page 0, either to a page 1 that does not exist or below zero.
  Step(-1);
  Step(+1);
  EXPECT_EQ(PageText(), "第0页（共0页）");
}

// Row 1 of page 2 is field index 6 + 1 = 7, whose name is "字段8" because names start at 1. An
// editor opened with the row number alone would write index 1.
TEST_F(AttriValueTest, EditingTheSecondRowOfPageTwoWritesFieldSeven) {
  const Feature feature = NewFeature(L"长表", {});
  ShowPage(feature, L"长表");
  Step(-1);
  Geo_string edited;
  int index = -1;
  // The script runs inside RowButton below, so the locals it captures by reference are still
  // alive.
  ScriptDialog(CDlgEditValue::IDD, [&](CDialog& dialog) {
    edited = Item<QLabel>(dialog, CDlgEditValue::IDC_NAME)->text().toStdWString();
    SetText(dialog, CDlgEditValue::IDC_EDIT_VALUE, "第八");
    Press(dialog, IDOK);
  });
  RowButton(1);
  EXPECT_EQ(edited, L"字段8");
  // Goes over the whole feature, so a value written to a second field would show up too.
  for (index = 0; index < 13; ++index) {
    EXPECT_EQ(ValueOf(feature, index), index == 7 ? L"第八" : L"") << index;
  }
  // The row shows the new value without the page being turned or made again.
  EXPECT_EQ(Column(2)[1], L"第八");
  EXPECT_TRUE(page->IsModified());
}

TEST_F(AttriValueTest, ACancelledEditChangesNothing) {
  ShowPage(road, L"道路");
  ScriptDialog(CDlgEditValue::IDD, [](CDialog& dialog) {
    SetText(dialog, CDlgEditValue::IDC_EDIT_VALUE, "不要");
    Press(dialog, IDCANCEL);
  });
  RowButton(2);
  EXPECT_EQ(ValueOf(road, 2), L"");
  EXPECT_EQ(Column(2)[2], L"");
  EXPECT_FALSE(page->IsModified());
}

// Row buttons only on work layers of collection projects.
TEST_F(AttriValueTest, BaseMapLayersAndOtherTasksShowNoRowButtons) {
  // Takes the fields of "道路" under the layer name "底图", so the list has rows to select and the
  // layer name alone decides about the button.
  ShowPage(road, L"底图", L"道路");
  int row = 0;
  List()->SelectRow(row);
  EXPECT_TRUE(List()->GetRowButton(1) == nullptr || !List()->GetRowButton(1)->isVisible());

  // The project is closed before its file is edited and opened again afterwards, so that the new
  // task type is read from the file.
  manager->CloseProject();
  EditProjectFile("task_type", "2");
  ASSERT_TRUE(Open(L"P1"));
  ASSERT_EQ(manager->GetTaskType(), 2);
  const Feature feature = NewFeature(L"道路", {L"a"});
  ShowPage(feature, L"道路");
  List()->SelectRow(row);
  // Stricter than the check above: here no button may exist in either column, while a base map
  // layer may have a hidden one.
  EXPECT_EQ(List()->GetRowButton(0), nullptr);
  EXPECT_EQ(List()->GetRowButton(1), nullptr);
}

// The extension is matched without regard to case. Path separators, "..", an unlisted extension, a
// bare "jpg" and an empty value lead to the default name. The double cancels, so the odd value
// itself must stay in the field.
TEST_F(AttriValueTest, APhotoValueNamesThePhotoOnlyWhenItIsOnePlainPhotoName) {
  RegisterPhotoDialog({IDCANCEL, false});
  const Geo_string fallback = L"<default>";
  const struct {
    const wchar_t* value;
    const wchar_t* offered;  // the default name when it is fallback
  } cases[] = {
      {L"杆塔.JPG", L"杆塔.JPG"}, {L"a.Png", L"a.Png"},
      {L"b.bmp", L"b.bmp"},       {L"../x.jpg", nullptr},
      {L"a/b.png", nullptr},      {L"a\\b.png", nullptr},
      {L"..", nullptr},           {L"c.gif", nullptr},
      {L"jpg", nullptr},          {L"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.value));
    const Feature feature = NewFeature(L"道路", {L"", L"", L"", L"", L"", L"", c.value});
    ShowPage(feature, L"道路");
    // Clears the record of the round before, which could otherwise satisfy the checks below.
    photo = {};
    PhotoRowButton();
    ASSERT_TRUE(photo.ran);
    EXPECT_EQ(photo.fileName, c.offered ? Geo_string(c.offered) : DefaultPhotoName(feature, 6));
    EXPECT_EQ(photo.folder, PhotoFolder());
    EXPECT_EQ(photo.layer, L"道路");
    // Compares the pointers: the dialog works on the same feature object, not on an equal one.
    EXPECT_EQ(photo.feature.get(), feature.get());
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(ValueOf(feature, 6), c.value);
  }
}

TEST_F(AttriValueTest, ThePhotoDialogGetsTheStampTexts) {
  CDataGPGGA gga;
  gga.quality = 1;
  CGlobalData::GetInstance()->SetGga(gga);
  CDataGPRMC rmc;
  rmc.year = 2026;
  rmc.month = 3;
  rmc.day = 7;
  rmc.hour = 9;
  rmc.minute = 5;
  // Shows that seconds are cut off and not rounded: 9:05:59 is stamped as "9时 5分".
  rmc.second = 59;
  CGlobalData::GetInstance()->SetRmc(rmc);
  RegisterPhotoDialog({IDCANCEL, false});
  ShowPage(road, L"道路");
  PhotoRowButton();
  EXPECT_EQ(photo.coordText, L"坐标:\n横坐标:501234.5000000\n纵坐标:3001234.2500000");
  EXPECT_EQ(photo.timeText, L"2026年 3月 7日 9时 5分");
}

// A project on the web base map draws in Mercator metres; the stamp shows
// the project's own plane coordinates of the feature's centre.
TEST_F(AttriValueTest, TheCoordinateStampOfAWebMapProjectIsInThePlane) {
  ASSERT_TRUE(Create(L"P2", {Item(L"道路", 1, kRoadFields)}, {}, 1));
  const double lon = 116.391234, lat = 39.907654;
  double mx = 0, my = 0;
  // Places the feature at the Mercator form of a known longitude and latitude, so the expected
  // plane position can be worked out below from the degrees, independently of the page.
  LonLatToMercator(lon, lat, mx, my);
  const Feature feature = NewFeature(L"道路", {}, mx, my);
  ASSERT_TRUE(feature);
  RegisterPhotoDialog({IDCANCEL, false});
  ShowPage(feature, L"道路");
  PhotoRowButton();
  double east = 0, north = 0, height = 0, x = 0, y = 0;
  ASSERT_TRUE(manager->GeoToPlane(lon, lat, 0, east, north, height));
  // swscanf returns 2 if both numbers were read, which also requires the labels and line breaks to
  // match.
  ASSERT_EQ(swscanf(photo.coordText.c_str(), L"坐标:\n横坐标:%lf\n纵坐标:%lf", &x, &y), 2)
      << Utf8(photo.coordText);
  EXPECT_NEAR(x, east, 0.01);
  EXPECT_NEAR(y, north, 0.01);
  // Makes sure the two systems are far apart here. Mercator x is about 12.96 million metres, so a
  // stamp left in Mercator could not pass.
  EXPECT_GT(std::abs(x - mx), 1000.0);
}

TEST_F(AttriValueTest, APhotoTheQueueStillHoldsIsNotTakenAgain) {
  RegisterPhotoDialog();
  ShowPage(road, L"道路");
  // The field is empty, so the default name is the one the page would give the photo, and the one
  // the queue must be holding for the page to refuse.
  const Geo_string name = DefaultPhotoName(road, 6);
  stampingPhoto = Geo_JoinPath(PhotoFolder(), name).toWString();
  PhotoRowButton();
  EXPECT_EQ(TakeMessages(), Messages{L"照片正在处理中，请稍后！"});
  EXPECT_FALSE(photo.ran);
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(ValueOf(road, 6), L"");
}

TEST_F(AttriValueTest, AConfirmedNewPhotoBecomesTheFieldsValue) {
  // Of the three answers just the confirmed one with a new photo counts. The other two each miss
  // one half of that condition.
  const struct {
    PhotoAnswer answer;
    bool taken;
  } cases[] = {{{IDOK, true}, true}, {{IDOK, false}, false}, {{IDCANCEL, true}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.result * 10 + c.answer.newPhoto);
    // A fresh feature for each round, so the name stored by the first case cannot pass for a
    // result of the later ones.
    const Feature feature = NewFeature(L"道路", {});
    RegisterPhotoDialog(c.answer);
    ShowPage(feature, L"道路");
    const Geo_string name = DefaultPhotoName(feature, 6);
    PhotoRowButton();
    EXPECT_EQ(page->IsModified(), c.taken);
    EXPECT_EQ(ValueOf(feature, 6), c.taken ? name : L"");
    EXPECT_EQ(Column(2)[6 % Page::kRowsPerPage], c.taken ? name : L"");
  }
}

// The real photo dialog over the built camera helper in the program
// folder, its outcome scripted: a saved photo lands in the project's photo
// folder and its name, as typed and formatted in the dialog, in the field;
// a cancelled one leaves the old photo and the field alone.
TEST_F(AttriValueTest, ThePhotoTakenThroughTheCameraHelperNamesTheField) {
  fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "Capture", folder / "Capture");
  const fs::path photos = folder / "照片";
  fs::create_directories(photos);
  std::ofstream(photos / "杆塔.bmp", std::ios::binary) << "the old photo";
  RegisterDialog(CFieldImageDlg::IDD,
                 [](QWidget* parent) { return std::make_unique<CFieldImageDlg>(parent); });
  ScriptDialog(CFieldImageDlg::IDD, [](CDialog& dialog) {
    // The controls are found by object name, which is the control id written as a number.
    dialog.findChild<QLineEdit*>(QString::number(CFieldImageDlg::IDC_EDIT_NAME))->setText("杆塔");
    dialog.findChild<QComboBox*>(QString::number(CFieldImageDlg::IDC_COMBO_FORMAT))
        ->setCurrentIndex(1);
    dialog.findChild<QPushButton*>(QString::number(CFieldImageDlg::IDC_BUTTON_TAKE))->click();
    // OK is pressed in both rounds, so in the "cancel" round it is the lack of a picture, not the
    // dialog's result, that keeps the old name.
    dialog.OnOK();
  });
  const struct {
    const char* script;
    const wchar_t* value;
    // The order matters: "cancel" comes first, while the old file is still there to be found
    // untouched, and "save" then replaces it.
    bool replaced;
  } cases[] = {{"cancel", L"旧.jpg", false}, {"save", L"杆塔.bmp", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Set just around the press, so that the chosen outcome does not reach a helper started later.
    setenv("OMBRIX_CAMERA_SCRIPT", c.script, 1);
    const Feature feature = NewFeature(L"道路", {L"", L"", L"", L"", L"", L"", L"旧.jpg"});
    ShowPage(feature, L"道路");
    PhotoRowButton();
    unsetenv("OMBRIX_CAMERA_SCRIPT");
    EXPECT_EQ(ValueOf(feature, 6), c.value);
    std::ifstream in(photos / "杆塔.bmp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes == "the old photo", !c.replaced);
    // "BM" are the first two bytes of a BMP file, so the format chosen in the dialog is checked in
    // the contents and not just in the name.
    EXPECT_EQ(bytes.starts_with("BM"), c.replaced);
  }
  // The script served both rounds and is still registered, so it is removed before it can drive a
  // dialog of another test.
  ClearDialogScripts();
}

}  // namespace
}  // namespace attributes_test
