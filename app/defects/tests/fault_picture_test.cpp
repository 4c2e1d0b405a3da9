// The defect tab's photo page: photo names from the GNSS time, photos taken
// through the built camera helper in the program folder (its outcome
// scripted, OMBRIX_CAMERA_SCRIPT) into the project folder, and what an
// edited defect keeps when the camera saves nothing.

#include <cstdlib>

#include "fault_work_fixture.h"
#include "photos/pic_static.h"

namespace fault_test {
namespace {

TEST(FaultPhotoName, ThePrefixAndTheSecondsOfTheTimeAsGiven) {
  const struct {
    const wchar_t* prefix;
    int time[6];
    const wchar_t* name;
  } cases[] = {
      {L"57", {2013, 6, 1, 8, 30, 15}, L"57_1370075415.jpg"},
      {L"3", {1970, 1, 1, 0, 0, 0}, L"3_0.jpg"},
      {L"", {2013, 6, 1, 8, 30, 15}, L"_1370075415.jpg"},
  };
  for (const auto& c : cases) {
    const int* t = c.time;
    EXPECT_EQ(CDlgFaultPicture::PhotoName(c.prefix, t[0], t[1], t[2], t[3], t[4], t[5]), c.name);
  }
}

class FaultPhotos : public FaultWorkTest {
 protected:
  void TearDown() override {
    unsetenv("OMBRIX_CAMERA_SCRIPT");
    FaultWorkTest::TearDown();
  }
  void InstallCapture() const {
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "Capture", Path("Capture"));
  }
  // The fix's date and time: 2013-06-01 08:30:15.
  void SetFixTime() {
    CDataGPRMC rmc = Global().GetRmc();
    rmc.year = 2013;
    rmc.month = 6;
    rmc.day = 1;
    rmc.hour = 8;
    rmc.minute = 30;
    rmc.second = 15;
    Global().SetRmc(rmc);
  }
};

// A defect edited with its earlier photo: only a photo the camera saved
// takes its place, and the stored and queued defect names that one.
TEST_F(FaultPhotos, OnlyASavedPhotoReplacesTheEarlierOne) {
  StartInTask(CKel_MapperView::kInspectionTask);
  SetFixTime();
  const std::wstring taken = std::to_wstring(pole) + L"_1370075415.jpg";
  const struct {
    const char* script;
    bool capture;  // the helper in the program folder
    std::wstring photo;
    std::vector<std::wstring> boxes;
  } cases[] = {
      {"save", false, L"old.jpg", {L"拍照失败！"}},
      {"cancel", true, L"old.jpg", {}},
      {"fail", true, L"old.jpg", {L"拍照失败！"}},
      {"save", true, taken, {}},
  };
  const fs::path old = WritePhoto("old.jpg", 500);
  Sql(FaultDb(), "insert into \"杆塔\"(featureID, faultInfo, picture_name) values(" +
                     std::to_string(pole) + ", 'a*#*b*#*c*#*d*#*e*#*f*#*g*#*h', 'old.jpg')");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.capture ? "" : ", no helper"));
    setenv("OMBRIX_CAMERA_SCRIPT", c.script, 1);
    if (c.capture && !fs::exists(Path("Capture"))) InstallCapture();
    ClearMessageBoxScript();
    std::vector<std::wstring> boxes;
    ScriptTab([&](CDlgTabFaultsInfo& tab) {
      CDlgFaultPicture& page = *tab.GetPhotoPage();
      EXPECT_EQ(page.GetFileName(), L"old.jpg");
      Press(page, CDlgFaultPicture::IDC_TAKE_PHOTO);
      boxes = Boxes();
      EXPECT_EQ(page.GetFileName(), c.photo);
      EXPECT_EQ(page.GetDlgItem(CDlgFaultPicture::IDC_FILE_NAME)->property("text").toString(),
                QString::fromStdWString(c.photo));
      EXPECT_EQ(page.GetPicture()->GetPhotoPath(),
                Geo_string((ProjectFolder() / c.photo).wstring()));
      Press(tab, CDlgTabFaultsInfo::IDC_SUBMIT);
    });
    CDlgTabFaultsInfo tab;
    tab.SetMode(CDlgTabFaultsInfo::kEdit);
    tab.SetLayerName(kPoleLayer);
    tab.SetFeatureId(pole);
    tab.SetFaultId(1);
    FaultRecord record;
    record.featureId = pole;
    record.pictureName = L"old.jpg";
    tab.SetRecord(record);
    ASSERT_EQ(tab.DoModal(), IDOK);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(fs::exists(old));
    EXPECT_TRUE(fs::exists(ProjectFolder() / c.photo));
    EXPECT_EQ(Sql(FaultDb(), "select picture_name from \"杆塔\""), Geo_ToUTF8(c.photo));
    // Each change is queued with the photo it names.
    EXPECT_EQ(Sql(BackupDb(), "select picturenames from BACKUP_INSPECT"), Geo_ToUTF8(c.photo));
    Sql(BackupDb(), "delete from BACKUP_INSPECT");
  }
}

}  // namespace
}  // namespace fault_test
