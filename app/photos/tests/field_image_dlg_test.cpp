// The feature photo dialog off screen, taking photos through the built
// camera helper in a temporary program folder, its outcome scripted
// (OMBRIX_CAMERA_SCRIPT): the name rules, what a saved, cancelled or failed
// photo leaves behind, the stamp list and its preview, and OK handing the
// list to the frame's photo queue with the timed message. The picture
// control shows the photo, its stamp preview, or "照片处理中..." while the
// photo is being stamped. Pictures of the dialog on both screens go to
// OMBRIX_UI_PICTURES.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "dialog_tidiness.h"
#include "frame/dlg_process_msg.h"
#include "geo_path.h"
#include "photos/field_image_dlg.h"
#include "photos/photo_stamping.h"
#include "photos/pic_static.h"
#include "program_folder.h"
#include "screen_mode.h"
#include "temp_folder.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui_pictures.h"

namespace {

namespace fs = std::filesystem;
using Dialog = CFieldImageDlg;

constexpr const wchar_t* kCoordText = L"坐标:\n横坐标:501234.5000000\n纵坐标:3001234.2500000";
constexpr const wchar_t* kTimeText = L"2026年 3月 7日 9时 5分";

// The frame's side as the dialog sees it: a real timed message window; the
// photos handed over and the pending photo recorded.
class FrameSide : public IPhotoStamping {
 public:
  bool IsPhotoPending(const std::wstring& path) const override { return path == pending; }
  void QueuePhotos(const std::map<std::wstring, std::vector<std::wstring>>& photos) override {
    queued.push_back(photos);
  }
  CDlgProcessMsg* GetProcessMsg() const override { return message.get(); }

  std::wstring pending;
  std::vector<Dialog::StampList> queued;
  std::unique_ptr<CDlgProcessMsg> message = std::make_unique<CDlgProcessMsg>();
};

class FieldImageDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { Script("save"); }
  void TearDown() override {
    unsetenv("OMBRIX_CAMERA_SCRIPT");
    ClearDialogScripts();
    ClearMessageBoxScript();
  }

  static void Script(const char* outcome) { setenv("OMBRIX_CAMERA_SCRIPT", outcome, 1); }
  void InstallCapture() const {
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "Capture", fs::path(program.path()) / "Capture");
  }
  Geo_string Folder() const { return Geo_PathFromNative(photos.path()); }
  fs::path FileOf(const char* name) const { return fs::path(photos.path()) / name; }
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs the dialog opened for `fileName`, with `work` done on it.
  void Run(const Geo_string& fileName, const std::function<void(Dialog&)>& work,
           IPhotoStamping* frame = nullptr) {
    ScriptDialog(Dialog::IDD, [&work](CDialog& dialog) { work(static_cast<Dialog&>(dialog)); });
    dialog = std::make_unique<Dialog>(nullptr, frame);
    dialog->SetPhotoFolder(Folder());
    dialog->SetLayerName(L"道路");
    dialog->SetStampTexts(kCoordText, kTimeText);
    dialog->SetFileName(fileName);
    result = dialog->DoModal();
  }

  const ombrix_test::ProgramFolder program;
  const ombrix_test::TempFolder photos;
  std::unique_ptr<Dialog> dialog;
  int result = 0;
};

QLineEdit* NameEdit(Dialog& dialog) {
  return qobject_cast<QLineEdit*>(dialog.GetDlgItem(Dialog::IDC_EDIT_NAME));
}
QComboBox* Formats(Dialog& dialog) {
  return qobject_cast<QComboBox*>(dialog.GetDlgItem(Dialog::IDC_COMBO_FORMAT));
}
QCheckBox* StampBox(Dialog& dialog) {
  return qobject_cast<QCheckBox*>(dialog.GetDlgItem(Dialog::IDC_CHECK_STAMP));
}
// Types the name, picks the format and presses "拍照".
void TakePhoto(Dialog& dialog, const QString& name, int format = 0) {
  NameEdit(dialog)->setText(name);
  Formats(dialog)->setCurrentIndex(format);
  qobject_cast<QPushButton*>(dialog.GetDlgItem(Dialog::IDC_BUTTON_TAKE))->click();
}
std::vector<std::wstring> BoxTexts() {
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
  return texts;
}

TEST(PhotoFileName, TheFormatsExtensionIsAppendedOrReplacesTheNamesOwn) {
  const struct {
    const wchar_t* name;
    const wchar_t* extension;
    const wchar_t* file;
  } cases[] = {{L"p1", L"bmp", L"p1.bmp"},
               {L"p1.jpg", L"bmp", L"p1.bmp"},
               {L"杆塔.v2.JPG", L"jpg", L"杆塔.v2.jpg"},
               {L"p1.", L"jpg", L"p1.jpg"}};
  for (const auto& c : cases)
    EXPECT_EQ(Dialog::PhotoFileName(c.name, c.extension), c.file) << Geo_ToUTF8(c.name);
}

TEST_F(FieldImageDlgTest, OpensOnTheGivenNameWithTheFormatsAndControls) {
  InstallCapture();
  Run(L"道路_1_照片.jpg", [](Dialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "照相");
    EXPECT_EQ(NameEdit(dialog)->text(), "道路_1_照片.jpg");
    ASSERT_EQ(Formats(dialog)->count(), 2);
    EXPECT_EQ(Formats(dialog)->itemText(0), "jpg");
    EXPECT_EQ(Formats(dialog)->itemText(1), "bmp");
    EXPECT_EQ(Formats(dialog)->currentIndex(), 0);
    EXPECT_EQ(StampBox(dialog)->text(), "是否标记坐标");
    EXPECT_FALSE(StampBox(dialog)->isChecked());
    EXPECT_NE(dialog.GetDlgItem(Dialog::IDC_BUTTON_SETTINGS), nullptr);
    EXPECT_NE(dialog.GetPicture(), nullptr);
  });
  EXPECT_EQ(dialog->GetPicture()->GetPhotoPath(), Geo_JoinPath(Folder(), L"道路_1_照片.jpg"));
}

// A name that is not one plain path component, or that the system code
// page cannot hold, never reaches the camera helper or the folder.
TEST_F(FieldImageDlgTest, NamesThatAreNoPlainFileNameAreRefused) {
  InstallCapture();
  for (const char* name : {"../p1", "a/b", "", "..", "a\\b", "照片\xF0\x9F\x98\x80"}) {
    SCOPED_TRACE(name);
    ClearMessageBoxScript();
    Run(L"old.jpg", [name](Dialog& dialog) { TakePhoto(dialog, QString::fromUtf8(name)); });
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"请输入照片名称！"});
    EXPECT_FALSE(dialog->HasNewPhoto());
    EXPECT_EQ(dialog->GetFileName(), L"old.jpg");
    EXPECT_TRUE(fs::is_empty(photos.path()));
    EXPECT_FALSE(fs::exists(fs::path(photos.path()).parent_path() / "p1.jpg"));
  }
}

TEST_F(FieldImageDlgTest, ASavedPhotoGivesTheDialogItsName) {
  InstallCapture();
  Run(L"old.jpg", [](Dialog& dialog) {
    TakePhoto(dialog, "p1.jpg", 1);
    EXPECT_EQ(NameEdit(dialog)->text(), "p1.bmp");
    dialog.OnOK();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(dialog->HasNewPhoto());
  EXPECT_EQ(dialog->GetFileName(), L"p1.bmp");
  EXPECT_TRUE(Bytes(FileOf("p1.bmp")).starts_with("BM"));
  EXPECT_EQ(dialog->GetPicture()->GetPhotoPath(), Geo_JoinPath(Folder(), L"p1.bmp"));
  EXPECT_TRUE(dialog->GetStampList().empty());
}

// A cancelled or failed camera, or none at all, leaves the photo of that
// name and the dialog's name as they were.
TEST_F(FieldImageDlgTest, WithoutASavedPhotoTheOldOneStays) {
  const struct {
    const char* script;
    bool capture;
    std::vector<std::wstring> messages;
  } cases[] = {
      {"cancel", true, {}}, {"fail", true, {L"拍照失败！"}}, {"save", false, {L"拍照失败！"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.capture ? "" : " without Capture"));
    ClearMessageBoxScript();
    fs::remove(fs::path(program.path()) / "Capture");
    if (c.capture) InstallCapture();
    Script(c.script);
    std::ofstream(FileOf("p1.jpg"), std::ios::binary) << "the old photo";
    Run(L"old.jpg", [](Dialog& dialog) { TakePhoto(dialog, "p1"); });
    EXPECT_EQ(BoxTexts(), c.messages);
    EXPECT_FALSE(dialog->HasNewPhoto());
    EXPECT_EQ(dialog->GetFileName(), L"old.jpg");
    EXPECT_EQ(Bytes(FileOf("p1.jpg")), "the old photo");
  }
}

// Taken twice under one name with 1343 checked, the photo is listed once,
// previewed with its stamp, and OK queues it with the timed message.
TEST_F(FieldImageDlgTest, StampedPhotosAreListedOnceAndQueuedOnOk) {
  InstallCapture();
  FrameSide frame;
  Run(
      L"p1.jpg",
      [](Dialog& dialog) {
        StampBox(dialog)->setChecked(true);
        TakePhoto(dialog, "p1.jpg");
        TakePhoto(dialog, "p1.jpg");
        dialog.OnOK();
      },
      &frame);
  const std::wstring path = Geo_JoinPath(Folder(), L"p1.jpg").toWString();
  const Dialog::StampList expected{{path, {kTimeText, kCoordText}}};
  EXPECT_EQ(dialog->GetStampList(), expected);
  EXPECT_EQ(dialog->GetPicture()->GetStampTextA(), kCoordText);
  EXPECT_EQ(dialog->GetPicture()->GetStampTextB(), kTimeText);
  EXPECT_EQ(frame.queued, std::vector<Dialog::StampList>{expected});
  EXPECT_EQ(frame.message->GetText(), L"正在处理照片，请稍后！");
  EXPECT_EQ(frame.message->GetDuration(), 6000u);
}

TEST_F(FieldImageDlgTest, UnstampedPhotosAreNeitherQueuedNorPreviewedWithAStamp) {
  InstallCapture();
  FrameSide frame;
  Run(
      L"p1.jpg",
      [](Dialog& dialog) {
        TakePhoto(dialog, "p2");
        dialog.OnOK();
      },
      &frame);
  EXPECT_TRUE(dialog->HasNewPhoto());
  EXPECT_TRUE(dialog->GetStampList().empty());
  EXPECT_TRUE(dialog->GetPicture()->GetStampTextA().empty());
  EXPECT_TRUE(dialog->GetPicture()->GetStampTextB().empty());
  EXPECT_TRUE(frame.queued.empty());
  EXPECT_TRUE(frame.message->GetText().empty());
}

// The control paints the photo, its stamp preview in red, or only the
// "being stamped" text while the photo's file is about to be replaced.
TEST_F(FieldImageDlgTest, ThePictureShowsThePhotoOrThatItIsBeingStamped) {
  QImage photo(200, 150, QImage::Format_RGB32);
  photo.fill(QColor(0, 160, 0));
  const Geo_string path = Geo_JoinPath(Folder(), L"p.png");
  ASSERT_TRUE(photo.save(QString::fromStdString(Geo_PathToNative(path))));
  CPicStatic picture;
  picture.resize(200, 150);
  bool pending = false;
  picture.SetPendingCheck([&pending](const Geo_string&) { return pending; });
  const auto count = [](const QImage& image, const std::function<bool(QRgb)>& is) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += is(image.pixel(x, y));
    return n;
  };
  const auto green = [](QRgb p) { return (p & 0xFFFFFF) == 0x00A000; };
  const auto red = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 100 && qBlue(p) < 100; };
  const auto slate = [](QRgb p) { return (p & 0xFFFFFF) == 0x6D7A86; };

  picture.SetPhoto(path, 1, kCoordText, kTimeText);
  QImage shown = picture.Snapshot();
  EXPECT_GT(count(shown, green), 200 * 150 / 2);
  EXPECT_GT(count(shown.copy(0, 0, 100, 30), red), 0);     // the time, top-left
  EXPECT_GT(count(shown.copy(0, 90, 100, 60), red), 0);    // the coordinates, bottom-left
  EXPECT_EQ(count(shown.copy(100, 35, 100, 40), red), 0);  // nowhere else
  SaveUiPicture(shown, "photo-picture-stamped");

  pending = true;
  shown = picture.Snapshot();
  EXPECT_EQ(count(shown, green), 0);
  const int text = 200 * 150 - count(shown, slate);
  EXPECT_GT(text, 0);
  EXPECT_EQ(count(shown.copy(0, 0, 200, 50), [&](QRgb p) { return !slate(p); }), 0);
  SaveUiPicture(shown, "photo-picture-pending");

  pending = false;
  picture.SetPhoto(L"", 3, L"", L"");
  EXPECT_EQ(count(picture.Snapshot(), slate), 200 * 150);
}

class FieldImageDlgPictures : public FieldImageDlgTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(FieldImageDlgPictures, EveryControlFitsTheScreen) {
  ScreenMode mode(GetParam());
  InstallCapture();
  Run(L"道路_1_照片.jpg", [](Dialog& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    ExpectTidy(dialog, Dialog::IDC_EDIT_NAME);
    SaveUiPicture(OnScreen(dialog), "photo-empty-" + Resolution(GetParam()));
    StampBox(dialog)->setChecked(true);
    TakePhoto(dialog, "杆塔照片");
    SaveUiPicture(OnScreen(dialog), "photo-taken-" + Resolution(GetParam()));
  });
}

INSTANTIATE_TEST_SUITE_P(BothScreens, FieldImageDlgPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
