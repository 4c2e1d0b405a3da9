// The RFID tag dialog off screen, on the simulated reader library: reading a
// card fills the type, the hardware number and the user number; writing
// tells its outcome; without the library, or with one that lacks a
// function, it shows nothing read and refuses every write. Pictures of the
// dialog on both screens go to OMBRIX_UI_PICTURES.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "devices/device_dialogs.h"
#include "devices/dlg_elec_compass.h"
#include "devices/dlg_rfid.h"
#include "devices/rfid_reader.h"
#include "dialog_tidiness.h"
#include "rfid_fixture.h"
#include "screen_mode.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui_pictures.h"

namespace {

using rfid_test::Library;

// Every test runs against the full simulated library that the base fixture installs, unless it
// installs another. The usual path is to write a field of tags, let Run script the work and open
// the dialog, and then compare the controls, the message boxes and the scenario file, which shows
// what really reached the tag.
class DlgRfidTest : public rfid_test::RfidTest {
 protected:
  void TearDown() override {
    // Scripts and message box records belong to no single dialog, so left in place they would
    // carry over into the next test.
    ClearDialogScripts();
    ClearMessageBoxScript();
    rfid_test::RfidTest::TearDown();
  }

  // Runs the dialog, on a reader of its own, with `work` done on it.
  void Run(const std::function<void(CDlgRFID&)>& work) {
    // The script is found by template id when the dialog runs, so it has to be set before DoModal.
    // Holding `work` by reference is enough because DoModal returns before Run does.
    ScriptDialog(CDlgRFID::IDD, [&work](CDialog& dialog) { work(static_cast<CDlgRFID&>(dialog)); });
    CDlgRFID dialog(nullptr, nullptr);
    dialog.DoModal();
  }
};

void Click(CDialog& dialog, int id) {
  auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
  // A missing control or one that is no push button gives null here. The assertion leaves only
  // Click; the calling test goes on.
  ASSERT_NE(button, nullptr);
  button->click();
}

QComboBox* Types(CDialog& dialog) {
  return qobject_cast<QComboBox*>(dialog.GetDlgItem(CDlgRFID::IDC_COMBO_TYPE));
}
QString Uid(CDialog& dialog) {
  return qobject_cast<QLabel*>(dialog.GetDlgItem(CDlgRFID::IDC_STATIC_UID))->text();
}
QLineEdit* UserNumber(CDialog& dialog) {
  return qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDlgRFID::IDC_EDIT_USER_NUMBER));
}

// The texts stand in the order shown since the last clearing, so comparing the whole list also
// proves that no other box appeared.
std::vector<std::wstring> BoxTexts() {
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
  return texts;
}

TEST_F(DlgRfidTest, ReadsACardAndWritesItsUserNumber) {
  // The bytes 41 42 31 32 are the characters A, B, 1 and 2; the zeros fill the block to its 16
  // bytes and are not part of the number.
  WriteField("tag 14443A 1A2B3C4D\nblock 1 41423132000000000000000000000000\n");
  Run([](CDlgRFID& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "RFID工具箱");
    ASSERT_EQ(Types(dialog)->count(), 2);
    EXPECT_EQ(Types(dialog)->itemText(0), "15693");
    EXPECT_EQ(Types(dialog)->itemText(1), "14443A");
    Click(dialog, CDlgRFID::IDC_BUTTON_READ);
    EXPECT_EQ(Types(dialog)->currentText(), "14443A");
    EXPECT_EQ(Uid(dialog), "1A2B3C4D");
    EXPECT_EQ(UserNumber(dialog)->text(), "AB12");

    UserNumber(dialog)->setText("CD34");
    Click(dialog, CDlgRFID::IDC_BUTTON_WRITE);
    UserNumber(dialog)->setText("水表");
    Click(dialog, CDlgRFID::IDC_BUTTON_WRITE);
    // An empty box writes nothing and says nothing.
    UserNumber(dialog)->clear();
    Click(dialog, CDlgRFID::IDC_BUTTON_WRITE);
  });
  // Three clicks leave two boxes: "CD34" succeeds, the Chinese text is refused, and the empty box
  // adds none.
  EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"写入编号成功！", L"写入编号失败！"}));
  // 43 44 33 34 is "CD34", so neither of the two later clicks changed the block.
  EXPECT_EQ(Field(), "tag 14443A 1A2B3C4D\nblock 1 43443334000000000000000000000000\n");
}

TEST_F(DlgRfidTest, AnIso15693TagSelectsItsType) {
  WriteField("tag 15693 E004010012345678\nblock 20 30303132\n");
  Run([](CDlgRFID& dialog) {
    // Selecting the other type first makes the check below prove that the read moved the selection
    // to 15693.
    Types(dialog)->setCurrentIndex(1);
    Click(dialog, CDlgRFID::IDC_BUTTON_READ);
    EXPECT_EQ(Types(dialog)->currentText(), "15693");
    EXPECT_EQ(Uid(dialog), "E004010012345678");
    EXPECT_EQ(UserNumber(dialog)->text(), "0012");
  });
}

TEST_F(DlgRfidTest, WithoutAWholeLibraryReadsNothingAndRefusesWrites) {
  WriteField("tag 14443A 1A2B3C4D\nblock 1 41423132000000000000000000000000\n");
  // The field holds a readable card, so an empty dialog can only come from the library. One
  // missing function must look the same as no library at all.
  for (Library library : {Library::None, Library::WithoutPowerOff}) {
    SCOPED_TRACE(library == Library::None ? "no library" : "no RFID_PowerOff");
    Install(library);
    // Without this the box of the first pass would still be counted in the second.
    ClearMessageBoxScript();
    Run([](CDlgRFID& dialog) {
      Click(dialog, CDlgRFID::IDC_BUTTON_READ);
      EXPECT_EQ(Types(dialog)->currentIndex(), 0);
      EXPECT_EQ(Uid(dialog), "");
      EXPECT_EQ(UserNumber(dialog)->text(), "");
      UserNumber(dialog)->setText("12");
      Click(dialog, CDlgRFID::IDC_BUTTON_WRITE);
    });
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"写入编号失败！"});
    // Even the library that does load gets no call, so the reader is never powered on when it
    // could not be powered off.
    EXPECT_EQ(TakeCalls(), std::vector<std::string>());
  }
}

// The tools page runs both device dialogs by template id.
TEST_F(DlgRfidTest, BothDeviceDialogsAreRegistered) {
  RegisterDeviceDialogs();
  EXPECT_NE(dynamic_cast<CDlgRFID*>(MakeDialog(CDlgRFID::IDD, nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<CDlgElecCompass*>(MakeDialog(CDlgElecCompass::IDD, nullptr).get()),
            nullptr);
  // Without a map view the tag dialog works a reader of its own.
  WriteField("tag 15693 E004010012345678\nblock 20 30303132\n");
  ScriptDialog(CDlgRFID::IDD, [](CDialog& dialog) {
    Click(dialog, CDlgRFID::IDC_BUTTON_READ);
    EXPECT_EQ(UserNumber(dialog)->text(), "0012");
  });
  // The script presses neither OK nor Cancel, and such a run ends with IDCANCEL.
  EXPECT_EQ(RunDialog(CDlgRFID::IDD, nullptr), IDCANCEL);
  // Registrations outlast the test, so both are replaced by null here.
  RegisterDialog(CDlgRFID::IDD, nullptr);
  RegisterDialog(CDlgElecCompass::IDD, nullptr);
}

class DlgRfidPictures : public DlgRfidTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DlgRfidPictures, EveryControlFitsTheScreen) {
  // The mode is set before Run makes the dialog, whose size is checked against the screen, and it
  // stays in force until the test ends.
  ScreenMode mode(GetParam());
  WriteField("tag 15693 E004010012345678\nblock 20 30303132\n");
  Run([](CDlgRFID& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    SaveUiPicture(OnScreen(dialog), "rfid-empty-" + Resolution(GetParam()));
    Click(dialog, CDlgRFID::IDC_BUTTON_READ);
    // The layout is checked after the read, when the 16 digits of the hardware number and the user
    // number fill their controls.
    ExpectTidy(dialog, CDlgRFID::IDC_COMBO_TYPE);
    SaveUiPicture(OnScreen(dialog), "rfid-read-" + Resolution(GetParam()));
  });
}

INSTANTIATE_TEST_SUITE_P(BothScreens, DlgRfidPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
