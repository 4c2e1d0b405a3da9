// The receiver settings dialog: what OK stores in the settings object and
// config.xml (read back with xmllint), the lists by receiver type and
// source state, the spin limits, the track options, the bridge commands of
// the bridge types through the stand-in bridge, and a failed save.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <filesystem>

#include "frame/map_view_host.h"
#include "receiver/count_spin.h"
#include "receiver/dlg_port_setting.h"
#include "receiver/track_recorder.h"
#include "receiver_fixture.h"
#include "settings/config_file.h"

namespace {

using namespace receiver_test;
using ombrix_test::RunProgram;
using Dlg = CDlgPortSetting;

class PortSettingTest : public ReceiverTest {
 protected:
  void StoreSettings(int hardType, int port, int baud, int dgpsSource = 0) {
    GpsConfig config = Global().GetGpsConfig();
    config.HardType = hardType;
    config.Port = port;
    config.Baud = baud;
    config.DGPSSource = dgpsSource;
    Global().StoreGpsConfig(config);
    ASSERT_TRUE(Global().SaveGpsConfig(config));
  }

  // Runs the dialog with `driver`; the source is open when `gnssOpen`.
  int Run(const DialogDriver& driver, bool gnssOpen = false) {
    ScriptDialog(Dlg::IDD, driver);
    Dlg dialog(nullptr);
    dialog.SetGnssOpen(gnssOpen);
    return dialog.DoModal();
  }

  std::string StoredKey(const char* key) {
    const ombrix_test::ProgramRun run =
        RunProgram({"xmllint", "--xpath", std::string("string(//VeltoGPS_Config/") + key + ")",
                    (folder / "config.xml").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output.substr(0, run.output.find('\n'));
  }
};

bool Enabled(CDialog& dialog, int id) { return Item(dialog, id)->isEnabled(); }

TEST_F(PortSettingTest, OkStoresTypePortAndBaudOfTheSerialTypes) {
  StoreSettings(GNSS_SOURCE_SERIAL, 4, 4800);
  EXPECT_EQ(Run([](CDialog& dialog) {
              Choose(dialog, Dlg::IDC_COMBO_HARD_TYPE, "PDA系列");
              Choose(dialog, Dlg::IDC_COMBO_PORT, "COM7");
              Choose(dialog, Dlg::IDC_COMBO_BAUD, "115200");
              PressOk(dialog);
            }),
            IDOK);
  const GpsConfig stored = Global().GetGpsConfig();
  EXPECT_EQ(stored.HardType, 2);
  EXPECT_EQ(stored.Port, 7);
  EXPECT_EQ(stored.Baud, 115200);
  EXPECT_EQ(StoredKey("HardType"), "2");
  EXPECT_EQ(StoredKey("Port"), "7");
  EXPECT_EQ(StoredKey("Baud"), "115200");
  EXPECT_TRUE(TakeMessages().empty());
}

// The types without serial settings keep Port and Baud; a stored value
// outside the lists leaves its list without a selection and survives OK.
TEST_F(PortSettingTest, StoredPortAndBaudKeptWhereTheDialogHasNone) {
  const struct {
    int storedType, storedPort, storedBaud;
    const char* chosenType;
    int type, port, baud;
  } cases[] = {
      {2, 5, 9600, "TA接收机", 4, 5, 9600},    {3, 6, 19200, "北斗华宸", 5, 6, 19200},
      {2, 5, 14400, "PDA系列", 2, 5, 14400},   {6, 55, 4800, "Dravik板卡", 6, 55, 4800},
      {3, 41, 14400, "北斗GPS", 3, 41, 14400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosenType);
    StoreSettings(c.storedType, c.storedPort, c.storedBaud);
    Run([&](CDialog& dialog) {
      if (c.storedBaud == 14400) {
        EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_BAUD), "");
      }
      Choose(dialog, Dlg::IDC_COMBO_HARD_TYPE, c.chosenType);
      PressOk(dialog);
    });
    const GpsConfig stored = Global().GetGpsConfig();
    EXPECT_EQ(stored.HardType, c.type);
    EXPECT_EQ(stored.Port, c.port);
    EXPECT_EQ(stored.Baud, c.baud);
    EXPECT_EQ(StoredKey("Port"), std::to_string(c.port));
    EXPECT_EQ(StoredKey("Baud"), std::to_string(c.baud));
  }
}

// Choosing a bridge type starts the bridge and sends it the stored
// settings and setgps before OK.
TEST_F(PortSettingTest, TrimbleStartsTheBridgeAndSendsItsSettings) {
  StoreSettings(GNSS_SOURCE_SERIAL, 4, 115200);
  InstallStandIn("");
  Run([&](CDialog& dialog) {
    Choose(dialog, Dlg::IDC_COMBO_HARD_TYPE, "Trimble系列");
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_COMBO_PORT));
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_COMBO_BAUD));
    const std::vector<std::string> received = Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].find("$GPCMD,setconfig,4,115200,"), 0u) << received[0];
    EXPECT_EQ(received[1], "$GPCMD,setgps,$GPEND");
    PressOk(dialog);
  });
  EXPECT_EQ(Global().GetGpsConfig().HardType, 0);
  ExitStandIn();
}

// The receiver's own settings program starts from the program folder when
// type 5 is chosen; without it nothing happens.
TEST_F(PortSettingTest, TypeFiveStartsTheReceiversSettingsProgram) {
  StoreSettings(GNSS_SOURCE_SERIAL, 4, 4800);
  const auto choose = [](CDialog& dialog) {
    Choose(dialog, Dlg::IDC_COMBO_HARD_TYPE, "北斗华宸");
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_COMBO_PORT));
  };
  Run(choose);
  EXPECT_TRUE(TakeMessages().empty());
  WriteFile("DIVazazeraRurized", "#!/bin/sh\ntouch \"$0.ran\"\n");
  std::filesystem::permissions(folder / "DIVazazeraRurized", std::filesystem::perms::owner_all);
  Run(choose);
  EXPECT_TRUE(
      Eventually([&] { return std::filesystem::exists(folder / "DIVazazeraRurized.ran"); }));
}

// The NTRIP button: shown for types 0, 1 and 6 or a network differential
// source, enabled only while a source is open, its bottom 5 pixels above
// the dialog's; an open source fixes the three lists.
TEST_F(PortSettingTest, ListsAndNtripButtonFollowTypeAndSource) {
  const struct {
    int type, dgpsSource;
    bool open, shown, serialLists;
  } cases[] = {
      {0, 0, true, true, false},  {1, 0, true, true, false},   {2, 0, true, false, true},
      {3, 0, false, false, true}, {4, 0, false, false, false}, {5, 0, true, false, false},
      {6, 0, true, true, true},   {6, 0, false, true, true},   {2, 7, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.open ? " open" : " closed"));
    StoreSettings(c.type, 3, 9600, c.dgpsSource);
    Run(
        [&](CDialog& dialog) {
          QWidget* button = Item(dialog, Dlg::IDC_BUTTON_NTRIP);
          EXPECT_EQ(button->isVisible(), c.shown);
          EXPECT_EQ(button->isEnabled(), c.open);
          EXPECT_EQ(Item<QPushButton>(dialog, Dlg::IDC_BUTTON_NTRIP)->text(), "Ntrip设置");
          EXPECT_EQ(button->mapTo(&dialog, QPoint(0, button->height())).y(), dialog.height() - 5);
          EXPECT_EQ(Enabled(dialog, Dlg::IDC_COMBO_HARD_TYPE), !c.open);
          EXPECT_EQ(Enabled(dialog, Dlg::IDC_COMBO_PORT), c.serialLists && !c.open);
          EXPECT_EQ(Enabled(dialog, Dlg::IDC_COMBO_BAUD), c.serialLists && !c.open);
          EXPECT_EQ(Item<QComboBox>(dialog, Dlg::IDC_COMBO_HARD_TYPE)->currentIndex(), c.type);
          EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_PORT), "COM3");
          EXPECT_EQ(TextOf(dialog, Dlg::IDC_COMBO_BAUD), "9600");
        },
        c.open);
  }
}

TEST_F(PortSettingTest, ListsHoldTheirEntries) {
  Run([](CDialog& dialog) {
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_HARD_TYPE),
              QStringList({"Trimble系列", "蓝图400", "PDA系列", "北斗GPS", "TA接收机", "北斗华宸",
                           "Dravik板卡"}));
    const QStringList ports = EntriesOf(dialog, Dlg::IDC_COMBO_PORT);
    ASSERT_EQ(ports.size(), 40);
    EXPECT_EQ(ports.front(), "COM1");
    EXPECT_EQ(ports.back(), "COM40");
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_COMBO_BAUD),
              QStringList({"4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800",
                           "921600"}));
  });
}

// A click on the spin's upper or lower half.
void Step(CDialog& dialog, int spinId, bool up) {
  QWidget* spin = Item(dialog, spinId);
  const QPoint at(spin->width() / 2, up ? spin->height() / 4 : spin->height() * 3 / 4);
  QTest::mouseClick(spin, Qt::LeftButton, {}, at);
}

// The counts step by one and stop at their ends, from what the box holds;
// OK stores them.
TEST_F(PortSettingTest, SpinsStepWithinTheirRanges) {
  ASSERT_TRUE(Global().SetCollectSettings(179, 10, 2));
  Run([](CDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_PT_NUM), "179");
    Step(dialog, Dlg::IDC_SPIN_PT_NUM, true);
    Step(dialog, Dlg::IDC_SPIN_PT_NUM, true);
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_PT_NUM), "180");
    Step(dialog, Dlg::IDC_SPIN_LINE_PT_NUM, true);
    Step(dialog, Dlg::IDC_SPIN_LINE_PT_NUM, false);
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_LINE_PT_NUM), "9");
    Step(dialog, Dlg::IDC_SPIN_SEQ_LINE_INTL, false);
    Step(dialog, Dlg::IDC_SPIN_SEQ_LINE_INTL, false);
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_EDIT_SEQ_LINE_INTL), "1");
    PressOk(dialog);
  });
  int pt = 0, line = 0, seq = 0;
  Global().GetCollectSettings(pt, line, seq);
  EXPECT_EQ(std::vector<int>({pt, line, seq}), std::vector<int>({180, 9, 1}));
  CConfigFile file(L"config.xml");
  EXPECT_TRUE(file.ReadCollectSettings(pt, line, seq));
  EXPECT_EQ(std::vector<int>({pt, line, seq}), std::vector<int>({180, 9, 1}));
}

// What the dialog uses of the map view: its track recorder, as a view
// holds it before a project opens; no workspace, so no project is open.
class TrackHost final : public IMapViewHost {
 public:
  TrackHost() { RegisteredHost<IMapViewHost>::Register(this); }
  ~TrackHost() { RegisteredHost<IMapViewHost>::Leave(this); }
  TrackHost(const TrackHost&) = delete;
  TrackHost& operator=(const TrackHost&) = delete;

  CWorkspaceMgr* GetWorkspaceMgr() const override { return nullptr; }
  bool CheckPendingEdits() override { return false; }
  CTrackRecorder& GetTrackRecorder() override { return m_track; }

 private:
  CTrackRecorder m_track;
};

class TrackOptionsTest : public PortSettingTest {
 protected:
  void SetUp() override {
    PortSettingTest::SetUp();
    m_view = std::make_unique<TrackHost>();
  }
  void TearDown() override {
    m_view.reset();
    PortSettingTest::TearDown();
  }
  // The boxes as a project open leaves them.
  static void AsWithAProjectOpen(CDialog& dialog) {
    Item(dialog, Dlg::IDC_CHECK_RECORD_TRACK)->setEnabled(true);
    Item(dialog, Dlg::IDC_CHECK_SHOW_TRACK)->setEnabled(true);
  }
  static void Click(CDialog& dialog, int id) {
    QTest::mouseClick(Item<QCheckBox>(dialog, id), Qt::LeftButton);
  }

  std::unique_ptr<TrackHost> m_view;
};

TEST_F(TrackOptionsTest, WithoutAProjectTheBoxesShowTheViewButStayDisabled) {
  m_view->GetTrackRecorder().Start(1);
  Run([](CDialog& dialog) {
    EXPECT_TRUE(Item<QCheckBox>(dialog, Dlg::IDC_CHECK_RECORD_TRACK)->isChecked());
    EXPECT_FALSE(Item<QCheckBox>(dialog, Dlg::IDC_CHECK_SHOW_TRACK)->isChecked());
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_CHECK_RECORD_TRACK));
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_CHECK_SHOW_TRACK));
    PressOk(dialog);
  });
  EXPECT_TRUE(m_view->GetTrackRecorder().IsRecording());
  EXPECT_FALSE(m_view->GetTrackRecorder().IsShown());
}

// Showing implies recording: the record box is checked and fixed; OK
// starts the recorder at 5 s and shows the track.
TEST_F(TrackOptionsTest, ShowingTheTrackRecordsIt) {
  Run([](CDialog& dialog) {
    AsWithAProjectOpen(dialog);
    Click(dialog, Dlg::IDC_CHECK_SHOW_TRACK);
    EXPECT_TRUE(Item<QCheckBox>(dialog, Dlg::IDC_CHECK_RECORD_TRACK)->isChecked());
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_CHECK_RECORD_TRACK));
    Click(dialog, Dlg::IDC_CHECK_SHOW_TRACK);
    EXPECT_TRUE(Enabled(dialog, Dlg::IDC_CHECK_RECORD_TRACK));
    Click(dialog, Dlg::IDC_CHECK_SHOW_TRACK);
    PressOk(dialog);
  });
  CTrackRecorder& track = m_view->GetTrackRecorder();
  EXPECT_TRUE(track.IsRecording());
  EXPECT_TRUE(track.IsShown());
  // Every fifth tick keeps a position.
  for (int tick = 1; tick <= 5; ++tick) {
    EXPECT_TRUE(track.GetPoints().empty()) << tick;
    track.Tick(1, CDataGPRMC(), {});
  }
  EXPECT_EQ(track.GetPoints().size(), 1u);

  Run([](CDialog& dialog) {
    AsWithAProjectOpen(dialog);
    Click(dialog, Dlg::IDC_CHECK_SHOW_TRACK);
    Click(dialog, Dlg::IDC_CHECK_RECORD_TRACK);
    PressOk(dialog);
  });
  EXPECT_FALSE(m_view->GetTrackRecorder().IsRecording());
  EXPECT_FALSE(m_view->GetTrackRecorder().IsShown());
}

// A configuration file that cannot be saved: the message, nothing of the
// receiver settings in the file, the rest applied all the same.
TEST_F(TrackOptionsTest, FailedSaveNamesItAndStillAppliesTheRest) {
  StoreSettings(GNSS_SOURCE_SERIAL, 4, 4800);
  std::filesystem::remove(folder / "config.xml");
  std::filesystem::create_directory(folder / "config.xml");
  EXPECT_EQ(Run([](CDialog& dialog) {
              AsWithAProjectOpen(dialog);
              Choose(dialog, Dlg::IDC_COMBO_PORT, "COM9");
              Step(dialog, Dlg::IDC_SPIN_PT_NUM, true);
              Click(dialog, Dlg::IDC_CHECK_SHOW_TRACK);
              PressOk(dialog);
            }),
            IDOK);
  EXPECT_EQ(TakeMessages(), Messages({L"gps配置存入失败！"}));
  EXPECT_EQ(Global().GetGpsConfig().Port, 9);
  int pt = 0, line = 0, seq = 0;
  Global().GetCollectSettings(pt, line, seq);
  EXPECT_EQ(pt, 6);
  EXPECT_TRUE(m_view->GetTrackRecorder().IsShown());
  EXPECT_TRUE(m_view->GetTrackRecorder().IsRecording());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "config.xml"));
}

}  // namespace
