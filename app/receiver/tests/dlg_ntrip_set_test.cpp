// The NTRIP settings dialog over the library's stand-in, loaded by a type-6
// source on a pseudo-terminal: the binding, the settings shown, the source
// table and the session driven through the stand-in's own thread, the
// texts cut for the library's fields, and the serial descriptor the
// library holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <mutex>

#include "platform_debug.h"
#include "receiver/dlg_ntrip_set.h"
#include "receiver/dlg_port_setting.h"
#include "receiver_fixture.h"

namespace {

using namespace receiver_test;
using Dlg = CDlgNtripSet;

// The debug output written while it lives.
class DebugLines {
 public:
  // The sink is a plain function with a context pointer, so the object passes itself along. The
  // destructor leaves no sink at all rather than an earlier one, so two of these must not overlap.
  DebugLines() { SetDebugOutputSink(&DebugLines::Take, this); }
  ~DebugLines() { SetDebugOutputSink(nullptr, nullptr); }
  std::wstring Text() {
    // The copy is made under the lock, so that output written from another thread cannot change
    // the text while it is read.
    std::lock_guard guard(m_lock);
    return m_text;
  }

 private:
  static void Take(const wchar_t* text, void* self) {
    auto* lines = static_cast<DebugLines*>(self);
    std::lock_guard guard(lines->m_lock);
    lines->m_text += text;
  }
  std::mutex m_lock;
  std::wstring m_text;
};

bool Enabled(CDialog& dialog, int id) { return Item(dialog, id)->isEnabled(); }

// The order fixes the positions in the string of SettingsEnabled: mount point first, GGA interval
// last. The refresh and start buttons are left out, because their states differ from the settings
// during a session.
constexpr int kSettingIds[] = {Dlg::IDC_COMBO_MOUNT_POINT, Dlg::IDC_EDIT_ADDRESS,
                               Dlg::IDC_EDIT_PORT,         Dlg::IDC_EDIT_USER,
                               Dlg::IDC_EDIT_PASSWORD,     Dlg::IDC_COMBO_BOARD,
                               Dlg::IDC_COMBO_GGA_INTERVAL};

// Whether each settings control is enabled, as "1111111".
std::string SettingsEnabled(CDialog& dialog) {
  std::string states;
  for (const int id : kSettingIds) states += Enabled(dialog, id) ? '1' : '0';
  return states;
}

QString ReceivedText(CDialog& dialog) {
  return Item<QLabel>(dialog, Dlg::IDC_STATIC_RECEIVED)->text();
}

class NtripSetTest : public ReceiverTest {
 protected:
  // The driver is registered before DoModal, which returns only when the dialog has ended. Each
  // run builds a new dialog, so whatever a second run finds again was kept outside the dialog, in
  // the library or the source client.
  int Run(const DialogDriver& driver) {
    ScriptDialog(Dlg::IDD, driver);
    Dlg dialog(nullptr);
    return dialog.DoModal();
  }
  // The caster settings typed in.
  static void TypeSettings(CDialog& dialog, const QString& user = "用户") {
    // The default user name is two Chinese characters, so the call log also shows the conversion:
    // the bytes D3 C3 BB A7 in GBK.
    SetText(dialog, Dlg::IDC_EDIT_ADDRESS, "caster.example");
    SetText(dialog, Dlg::IDC_EDIT_PORT, "2101");
    SetText(dialog, Dlg::IDC_EDIT_USER, user);
    SetText(dialog, Dlg::IDC_EDIT_PASSWORD, "s3cret");
  }
  // "开始" with the settings typed in, until the library reports the
  // connection.
  static void StartSession(CDialog& dialog) {
    // A position fix must be set beforehand, or the start is refused. The start button is disabled
    // from the press until the connection is reported, so its return marks the connection. A
    // failed ASSERT here leaves this function only, not the calling test.
    TypeSettings(dialog);
    Press(dialog, Dlg::IDC_BUTTON_START);
    ASSERT_TRUE(Delivered([&] { return Enabled(dialog, Dlg::IDC_BUTTON_START); }));
  }
};

TEST_F(NtripSetTest, OpeningBindsTheLibraryAndShowsItsSettings) {
  OpenNtripSource();
  // The settings are put straight into the library before the dialog exists, so the dialog can
  // only have read them from there.
  StandIn<ConfigNtripProc>("ConfigNtrip")("10.0.0.1", 2101, "\xD3\xC3\xBB\xA7", "pw");
  StandIn<ConfigMountPointProc>("ConfigMountPoint")("VRS");
  StandIn<SetBoardTypeProc>("SetBoardType")(3);
  ScriptSourceTable("RTCM32\nVRS");
  StandIn<StartGetSourceTableProc>("StartGetSourceTable")(nullptr);
  // The download runs on another thread. Waiting for it to finish makes the table available at the
  // opening and keeps its calls out of the log that is compared below.
  ASSERT_TRUE(Eventually([&] { return StandIn<GetWorkedProc>("GetWorked")() == 0; }));
  NewCalls();
  DebugLines debug;
  Run([&](CDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "NtripAgentSet");
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_ADDRESS), "10.0.0.1");
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_PORT), "2101");
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_USER), "用户");
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_PASSWORD), "pw");
    EXPECT_EQ(Item<QLineEdit>(dialog, Dlg::IDC_EDIT_PASSWORD)->echoMode(), QLineEdit::Password);
    // The board number is an index into the list from 0, so 3 is the fourth entry.
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_BOARD), "Trimble");
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_BOARD),
              QStringList({"Compass", "Hemisphere", "NovAtel", "Trimble", "Other"}));
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_GGA_INTERVAL),
              QStringList({"1", "2", "3", "5", "10", "20", "30"}));
    // The test sets no interval, so this 5 is the library's own value; a value outside the list
    // would have selected "1".
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_GGA_INTERVAL), "5");
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_MOUNT_POINT), QStringList({"RTCM32", "VRS"}));
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_MOUNT_POINT), "VRS");
    EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_START)->text(), "开始");
    EXPECT_EQ(SettingsEnabled(dialog), "1111111");
  });
  EXPECT_EQ(debug.Text(), L"Load API functions successfully!\r\n");
  // The whole opening in order: the settings are read first, then the descriptor is handed over,
  // then the state is asked. SetUIHandle is absent with no session running; the session test finds
  // it at its second opening.
  EXPECT_EQ(NewCalls(),
            "GetNtripPara()\nGetSendGGAInterval()\nGetBoardType()\nGetSTSize()\nGetSourceTable()\n"
            "SetDiffHandle(" +
                std::to_string(StandInDescriptor()) + ")\nGetWorked()\n");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(NtripSetTest, StoredIntervalAndBoardOutsideTheListsSelectTheFirst) {
  OpenNtripSource();
  // Interval 4 is missing from 1, 2, 3, 5, 10, 20 and 30, and boards 7 and -1 lie outside 0 to 4,
  // so the first entry is selected. The last case shows that the two fall back independently: 100
  // gives "1" while board 2 stays NovAtel.
  const struct {
    int interval, board;
    const char *intervalText, *boardText;
  } cases[] = {{4, 7, "1", "Compass"},
               {1, -1, "1", "Compass"},
               {10, 4, "10", "Other"},
               {30, 0, "30", "Compass"},
               {100, 2, "1", "NovAtel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    StandIn<SetSendGGAIntervalProc>("SetSendGGAInterval")(c.interval);
    StandIn<SetBoardTypeProc>("SetBoardType")(c.board);
    Run([&](CDialog& dialog) {
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_GGA_INTERVAL), c.intervalText);
      EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_BOARD), c.boardText);
    });
  }
}

// A library lacking one of the 20 names binds nothing and says nothing;
// the buttons then do nothing.
TEST_F(NtripSetTest, LibraryLackingANameLeavesTheDialogUnbound) {
  OpenNtripSource(NTRIP_PARTIAL_STAND_IN_PATH);
  // SetUIHandle is the last name that BindAll looks up, so its absence alone would reject a
  // binding in which the other 19 names were found.
  EXPECT_EQ(GetProcAddress(Client().GetNtripModule(), "SetUIHandle"), nullptr);
  DebugLines debug;
  Run([](CDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_ADDRESS), "");
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_MOUNT_POINT), QStringList());
    Press(dialog, Dlg::IDC_BUTTON_START);
    Press(dialog, Dlg::IDC_BUTTON_REFRESH);
  });
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(debug.Text(), L"");
  // The empty log shows that neither the opening nor the two presses called into the library.
  EXPECT_EQ(NewCalls(), "");
}

TEST_F(NtripSetTest, WithoutTheLibraryTheDialogSaysSo) {
  MakeSerialPort(GNSS_SOURCE_SERIAL_NTRIP);
  // The source opens even though no library is available. The messages recorded up to here are
  // dropped, so that the one expected below comes from the dialog; the press on the start button
  // adds no second one.
  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_NTRIP));
  Geo_ClearRecordedMessages();
  ClearMessageBoxScript();
  Run([](CDialog& dialog) { Press(dialog, Dlg::IDC_BUTTON_START); });
  EXPECT_EQ(TakeMessages(), Messages({L"Dravik板卡驱动初始化失败！"}));
}

// "刷新" hands the settings over and disables the dialog until the stand-in's
// thread reports the table; names fill their slots without a terminator.
TEST_F(NtripSetTest, RefreshDownloadsTheSourceTable) {
  OpenNtripSource();
  // With slots of 8 bytes the ten characters of "RTCM32_GGB" are cut to "RTCM32_G", which leaves
  // no room for a zero. The dialog has to end the name at the slot size instead of running into
  // "VRS".
  ScriptSourceTable("RTCM32_GGB\nVRS", 8);
  Run([&](CDialog& dialog) {
    TypeSettings(dialog);
    NewCalls();
    Press(dialog, Dlg::IDC_BUTTON_REFRESH);
    EXPECT_EQ(SettingsEnabled(dialog), "0000000");
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_BUTTON_REFRESH));
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_BUTTON_START));
    ASSERT_TRUE(Delivered([&] { return Enabled(dialog, Dlg::IDC_BUTTON_START); }));
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_MOUNT_POINT), QStringList({"RTCM32_G", "VRS"}));
    EXPECT_EQ(SettingsEnabled(dialog), "1111111");
    // The state is asked before the settings are handed over, and the table is fetched only after
    // the download was reported. The log masks the password.
    EXPECT_EQ(NewCalls(),
              "IsConNet()\nGetWorked()\nConfigNtrip(caster.example,2101,\xD3\xC3\xBB\xA7,***)\n"
              "StartGetSourceTable()\nGetSTSize()\nGetSourceTable()\n");
  });
}

TEST_F(NtripSetTest, FailedDownloadEnablesTheDialogAgain) {
  OpenNtripSource();
  Run([&](CDialog& dialog) {
    TypeSettings(dialog);
    // No source table was scripted, so the download ends without one. The dialog must be usable
    // again and the mount point list still empty.
    Press(dialog, Dlg::IDC_BUTTON_REFRESH);
    ASSERT_TRUE(Delivered([&] { return Enabled(dialog, Dlg::IDC_BUTTON_REFRESH); }));
    EXPECT_EQ(SettingsEnabled(dialog), "1111111");
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_MOUNT_POINT), QStringList());
  });
}

TEST_F(NtripSetTest, StartWithoutAFixChangesNothing) {
  OpenNtripSource();
  Run([&](CDialog& dialog) {
    // SetFix was not called, so there is no position to hand over. The log is emptied after the
    // opening and must still be empty after the dialog has closed: the refusal comes before the
    // first library call, GetWorked included.
    TypeSettings(dialog);
    NewCalls();
    Press(dialog, Dlg::IDC_BUTTON_START);
    EXPECT_EQ(TakeMessages(), Messages({L"获取概略坐标失败，请检查GPS是否定位正常！"}));
    EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_START)->text(), "开始");
    EXPECT_EQ(SettingsEnabled(dialog), "1111111");
  });
  EXPECT_EQ(NewCalls(), "");
}

// A session: the settings, the live position, board and interval handed
// over before the start; "停止" until connected; the amount received; and
// a second opening that finds the session, takes over its reports and
// stops it.
TEST_F(NtripSetTest, SessionStartsShowsItsDataAndIsFoundAgain) {
  OpenNtripSource();
  // The slots of 80 bytes hold all 70 characters, so the list shows the full name; the cut to 64
  // bytes appears only in the ConfigMountPoint call.
  const std::string longName(70, 'M');
  ScriptSourceTable(("RTCM32\n" + longName).c_str(), 80);
  StandIn<StartGetSourceTableProc>("StartGetSourceTable")(nullptr);
  ASSERT_TRUE(Eventually([&] { return StandIn<GetWorkedProc>("GetWorked")() == 0; }));
  SetFix();
  Run([&](CDialog& dialog) {
    TypeSettings(dialog);
    Choose(dialog, Dlg::IDC_COMBO_MOUNT_POINT, QString::fromStdString(longName));
    Choose(dialog, Dlg::IDC_COMBO_BOARD, "Trimble");
    Choose(dialog, Dlg::IDC_COMBO_GGA_INTERVAL, "10");
    NewCalls();
    Press(dialog, Dlg::IDC_BUTTON_START);
    // All settings go over before StartNtrip. The board is passed as its list index, 3 for
    // Trimble, but the interval as the number chosen, 10, and not as its index 4.
    EXPECT_EQ(NewCalls(),
              "GetWorked()\nConfigNtrip(caster.example,2101,\xD3\xC3\xBB\xA7,***)\n"
              "ConfigMountPoint(" +
                  longName.substr(0, 64) +
                  ")\nSetLocalCoordinate(31.5,121.25,12.5)\nSetBoardType(3)\n"
                  "SetSendGGAInterval(10)\nIsConNet()\nStartNtrip()\n");
    EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_START)->text(), "停止");
    EXPECT_EQ(SettingsEnabled(dialog), "0000000");
    // Once connected, only the start button comes back, to stop the session; refresh and the
    // settings stay locked while it runs.
    ASSERT_TRUE(Delivered([&] { return Enabled(dialog, Dlg::IDC_BUTTON_START); }));
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_BUTTON_REFRESH));

    // The unit is chosen from the byte count before rounding, so 1048575 bytes, one short of a
    // megabyte, read "1024.00 KB". Kilobytes have two decimals and megabytes three: 5767168 /
    // 1048576 is "5.500 MB".
    const struct {
      int bytes;
      const char* shown;
    } amounts[] = {{0, "0 B"},           {1023, "1023 B"},        {1024, "1.00 KB"},
                   {1536, "1.50 KB"},    {1048575, "1024.00 KB"}, {1048576, "1.000 MB"},
                   {5767168, "5.500 MB"}};
    for (const auto& a : amounts) {
      ScriptReceived(a.bytes);
      // Sending the timer message directly refreshes the label at once, without waiting for the
      // real timer.
      SendMessage(dialog.GetSafeHwnd(), WM_TIMER, 1, 0);
      EXPECT_EQ(ReceivedText(dialog), a.shown);
    }
  });
  // The first dialog has closed with the session still running. Emptying the log here separates
  // the calls of the second opening.
  NewCalls();
  Run([&](CDialog& dialog) {
    EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_START)->text(), "结束");
    EXPECT_EQ(SettingsEnabled(dialog), "0000000");
    EXPECT_NE(NewCalls().find("SetUIHandle()\nGetWorked()\n"), std::string::npos);
    Press(dialog, Dlg::IDC_BUTTON_START);
    // The controls are checked right after the press without waiting for a report, so stopping
    // must restore them at once.
    EXPECT_EQ(NewCalls(), "GetWorked()\nStop(0)\n");
    EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_START)->text(), "开始");
    EXPECT_EQ(SettingsEnabled(dialog), "1111111");
    EXPECT_TRUE(Enabled(dialog, Dlg::IDC_BUTTON_REFRESH));
  });
  EXPECT_TRUE(TakeMessages().empty());
}

// The session's end reported by the library enables the dialog again.
TEST_F(NtripSetTest, SessionEndReportedByTheLibrary) {
  OpenNtripSource();
  SetFix();
  Run([&](CDialog& dialog) {
    StartSession(dialog);
    // The session is stopped behind the dialog's back, so only the library's report can bring the
    // controls back.
    StandIn<StopProc>("Stop")(0);
    ASSERT_TRUE(Delivered([&] { return Enabled(dialog, Dlg::IDC_BUTTON_REFRESH); }));
    EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_START)->text(), "开始");
    EXPECT_EQ(SettingsEnabled(dialog), "1111111");
  });
}

// Address, user and password arrive cut at a character boundary within
// their fields; a text without a GBK form is refused like a bad setting,
// and reaches no library call. The password is never written out.
TEST_F(NtripSetTest, TextsAreCutForTheLibraryOrRefused) {
  OpenNtripSource();
  SetFix();
  // Forty characters take 80 bytes in GBK. The field of 64 keeps one byte for the zero, and of the
  // remaining 63 an odd one is left over, so 31 characters or 62 bytes arrive.
  const QString user40 = QString("测").repeated(40);
  std::string gbk31;
  for (int i = 0; i < 31; ++i) gbk31 += "\xB2\xE2";
  DebugLines debug;
  Run([&](CDialog& dialog) {
    TypeSettings(dialog, user40);
    // Forty letters for a field of 32 bytes: 31 arrive, followed by the zero.
    SetText(dialog, Dlg::IDC_EDIT_ADDRESS, QString(40, 'a'));
    NewCalls();
    Press(dialog, Dlg::IDC_BUTTON_REFRESH);
    EXPECT_EQ(NewCalls(), "IsConNet()\nGetWorked()\nConfigNtrip(" + std::string(31, 'a') +
                              ",2101," + gbk31 + ",***)\nStartGetSourceTable()\n");
    // The download must have ended before the next press, since the buttons are disabled until
    // then.
    ASSERT_TRUE(Delivered([&] { return Enabled(dialog, Dlg::IDC_BUTTON_REFRESH); }));

    SetText(dialog, Dlg::IDC_EDIT_USER, QString::fromUtf8("user\xF0\x9F\x98\x80"));
    Press(dialog, Dlg::IDC_BUTTON_REFRESH);
    Press(dialog, Dlg::IDC_BUTTON_START);
    EXPECT_EQ(NewCalls().find("ConfigNtrip"), std::string::npos);
    // Both presses are refused with a box of their own wording, the refresh first and the start
    // second, and the dialog stays enabled.
    const std::vector<Geo_MessageBoxRecord> boxes = ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Please input valid Para!");
    EXPECT_EQ(boxes[0].caption, L"Hint");
    EXPECT_EQ(boxes[1].text, L"请输入完整参数!");
    EXPECT_EQ(boxes[1].caption, L"警告");
    for (const Geo_MessageBoxRecord& box : boxes) EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(SettingsEnabled(dialog), "1111111");
  });
  // This searches the whole log and not just the latest calls, so the handovers above are covered
  // too.
  EXPECT_EQ(Calls().find("s3cret"), std::string::npos);
  EXPECT_EQ(debug.Text().find(L"s3cret"), std::wstring::npos);
}

// The library writes corrections through a duplicate of the port's
// descriptor; closing the source stops the session and has the library
// close it, so the port opens again and the next opening hands over the
// new one.
TEST_F(NtripSetTest, LibraryHoldsItsOwnDescriptorOfThePort) {
  OpenNtripSource();
  SetFix();
  // The driver returns once the connection is reported; the dialog then closes and leaves the
  // session running for the checks below.
  Run(StartSession);
  const int port = Client().GetSerialHandle();
  const int held = StandInDescriptor();
  ASSERT_GE(held, 0);
  EXPECT_NE(held, port);
  struct stat portStat {
  }, heldStat{};
  ASSERT_EQ(fstat(port, &portStat), 0);
  ASSERT_EQ(fstat(held, &heldStat), 0);
  // st_rdev identifies the device behind a descriptor, so equal values under different numbers
  // show a duplicate of the same port.
  EXPECT_EQ(heldStat.st_rdev, portStat.st_rdev);
  EXPECT_TRUE(Client().IsDiffHandleGiven());

  NewCalls();
  Client().CloseGnssSource();
  // The session is stopped before the descriptor is withdrawn, so that no correction is written to
  // a descriptor already closed.
  EXPECT_EQ(NewCalls(), "Stop(0)\nSetDiffHandle(-1)\n");
  EXPECT_EQ(StandInDescriptor(), -1);
  // There is no wait here: the session must have ended by the time CloseGnssSource returns.
  EXPECT_EQ(StandIn<GetWorkedProc>("GetWorked")(), 0);
  EXPECT_FALSE(Client().IsDiffHandleGiven());

  ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_NTRIP));
  EXPECT_TRUE(Geo_RecordedMessages().empty());
  // An empty driver is enough, because the opening itself hands over the descriptor.
  Run([](CDialog&) {});
  EXPECT_GE(StandInDescriptor(), 0);
  // The system may give out the earlier number again, so the comparison is with the port's present
  // descriptor and not with the one held before.
  EXPECT_NE(StandInDescriptor(), Client().GetSerialHandle());
  EXPECT_NE(NewCalls().find("SetDiffHandle(" + std::to_string(StandInDescriptor()) + ")"),
            std::string::npos);
  Client().CloseGnssSource();
}

// From the port settings dialog: type 6 opens this dialog.
TEST_F(NtripSetTest, PortSettingsButtonOpensItForTypeSix) {
  OpenNtripSource();
  // Both scripts are registered up front, because the second dialog opens from within the button
  // press that the first one's script makes.
  ScriptDialog(Dlg::IDD, [](CDialog&) {});
  ScriptDialog(CDlgPortSetting::IDD,
               [](CDialog& dialog) { Press(dialog, CDlgPortSetting::IDC_BUTTON_NTRIP); });
  CDlgPortSetting settings(nullptr);
  // Without the flag UpdateControls would disable the NTRIP button and the press could not open
  // anything.
  settings.SetGnssOpen(true);
  settings.DoModal();
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>({CDlgPortSetting::IDD, Dlg::IDD}));
}

}  // namespace
