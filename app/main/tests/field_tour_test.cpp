// A field crew's day in network work, end to end: the program off screen,
// logged in to the data-server simulator, which hands out the sample's
// tasks (tools/demofolder). An inspection task is downloaded and a defect
// recorded on the pole at the position reaches the server on the poles'
// layer with the pole's id; the repair task opened next offers only its own
// poles; in the meter-reading task a reading taken this month is found by
// the statistics of this month.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "defects/dlg_fault_info.h"
#include "defects/dlg_fill_fault_info.h"
#include "defects/dlg_tab_faults_info.h"
#include "meters/dlg_fill_meter.h"
#include "meters/dlg_meter_static.h"
#include "meters/dlg_tab_meter.h"
#include "resources/resource_ids.h"
#include "sample_scene.h"
#include "sample_tasks.h"
#include "server_fixture.h"
#include "settings/global_data.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"

namespace program_test {
namespace {

using korvath_map::Gis_EnvelopeRect;
using korvath_map::Gis_PointXYZ;

// A text as the simulator's JSON log writes it: every character beyond
// ASCII as \uXXXX.
std::string LoggedText(const std::wstring& text) {
  std::string logged;
  for (const wchar_t c : text) {
    if (c < 0x80) {
      logged += char(c);
      continue;
    }
    // Room for any unsigned value, so no conversion is cut short.
    char escaped[16];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
    logged += escaped;
  }
  return logged;
}

class FieldTour : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    setenv("OMBRIX_RFID_SIM", Path("rfid.txt").c_str(), 1);
    fs::copy_file(RFID_LIBRARY_PATH, Path("libJuno3ERFID.so"));
    // "0012" in the first data block of a MIFARE card.
    std::ofstream(Path("rfid.txt"))
        << "tag 14443A 1A2B3C4D\nblock 1 30303132000000000000000000000000\n";
  }
  void TearDown() override {
    ClearDialogScripts();
    ClearMessageBoxScript();
    ServerTest::TearDown();
    unsetenv("OMBRIX_RFID_SIM");
    unsetenv("XDG_CONFIG_HOME");
  }

  // The task downloaded and opened.
  void Download(CMainFrame& frame, const wchar_t* task) {
    frame.RequestTaskDownload(task);
    ASSERT_TRUE(PumpUntil(frame, [&] {
      Geo_string open;
      frame.GetView()->GetWorkspaceMgr()->GetProjectName(open);
      return open == task;
    }));
  }
  // The receiver at the sample's pole `pole` with a fix, or without one;
  // the view shows 240 m round it.
  static void StandAt(CMainFrame& frame, int pole, int quality) {
    const sample_scene::LonLat at = sample_scene::ToLonLat(sample_scene::Poles()[pole].at);
    CDataGPGGA gga;
    gga.quality = quality;
    gga.longitude = at.lon;
    gga.latitude = at.lat;
    gga.satellites = 7;
    CGlobalData::GetInstance()->SetGga(gga);
    Gis_PointXYZ position{};
    CKel_MapperView& view = *frame.GetView();
    if (!quality || !view.GetWorkspaceMgr()->GetGpsMapPosition(position.x, position.y, position.z))
      return;
    const Gis_EnvelopeRect around{position.x - 120, position.y + 120, position.x + 120,
                                  position.y - 120};
    view.GetDisplayTrans()->SetVisibleExtent(&around);
    view.Refresh();
  }
  static void NearbyTick(CMainFrame& frame) {
    ASSERT_TRUE(
        FireTimerForTest(frame.GetView()->GetSafeHwnd(), CKel_MapperView::kTimerInspection));
  }
  static std::vector<std::wstring> ComboTexts(CMainFrame& frame) {
    auto* combo = frame.findChild<QComboBox*>("3");
    std::vector<std::wstring> texts;
    for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdWString());
    return texts;
  }
  static void Press(CDialog& dialog, int id) {
    auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
  }
  static std::wstring PoleLabel(int pole, int id) {
    return std::wstring(sample_tasks::kLineName) + L":" + sample_tasks::PoleNumber(pole) +
           L"号杆塔(" + std::to_wstring(id) + L")";
  }
};

TEST_F(FieldTour, InspectionRepairAndMeterReadingAgainstTheSimulator) {
  const fs::path tasks = Path("server-tasks");
  fs::create_directories(tasks);
  std::string error;
  ASSERT_TRUE(sample_tasks::Make(tasks.string(), error)) << error;
  DataServer server({}, {},
                    R"({"task_dir": ")" + tasks.string() +
                        R"(", "meters": [{"usr": "李建国", "numpre": 100, "amtpre": 10}]})");
  CMainFrame& frame = StartNetwork(server, QSize(480, 640));
  frame.SetServerSettings(L"127.0.0.1", server.port(), L"survey01", L"field-pass");
  RetryNow(frame);
  ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetServerLink().isLog(); }));
  CKel_MapperView& view = *frame.GetView();

  // Inspection: the task lists its parcels on top and marks its poles.
  Download(frame, sample_tasks::kInspectionName);
  EXPECT_EQ(view.GetFaultStore().GetLayerName(), sample_tasks::kPoleLayer);
  const int pole = sample_tasks::RepairPoles()[1];
  const int inspectedId = pole + 1;
  StandAt(frame, pole, 1);
  NearbyTick(frame);
  ASSERT_EQ(ComboTexts(frame), std::vector<std::wstring>{PoleLabel(pole, inspectedId)});
  ScriptDialog(CDlgTabFaultsInfo::IDD, [](CDialog& dialog) {
    auto& tab = static_cast<CDlgTabFaultsInfo&>(dialog);
    tab.GetForm()->GetLevelCombo(1)->setEditText(QStringLiteral("线路"));
    tab.GetForm()->GetLevelCombo(6)->setEditText(QStringLiteral("锈蚀"));
    Press(tab, CDlgTabFaultsInfo::IDC_SUBMIT);
  });
  ScriptDialog(CDlgFaultInfo::IDD, [](CDialog& dialog) {
    Press(dialog, CDlgFaultInfo::IDC_ADD);
    dialog.EndDialog(IDCANCEL);
  });
  view.OnCommand(ID_WORK_BUTTON);
  ASSERT_TRUE(PumpUntil(frame, [&] { return !FramesOfType(server, 30).empty(); }));
  const std::string defect = FramesOfType(server, 30)[0];
  EXPECT_EQ(ombrix_test::JsonField(defect, "layerName"), LoggedText(sample_tasks::kPoleLayer));
  EXPECT_EQ(ombrix_test::JsonField(defect, "geoId"), std::to_string(inspectedId));

  // Repair: nothing of the inspection's poles is offered, not even before
  // the first tick; then the repair task's own pole at the position.
  Download(frame, sample_tasks::kRepairName);
  auto* combo = frame.findChild<QComboBox*>("3");
  combo->showPopup();
  combo->hidePopup();
  EXPECT_TRUE(ComboTexts(frame).empty());
  StandAt(frame, pole, 1);
  NearbyTick(frame);
  EXPECT_EQ(ComboTexts(frame), std::vector<std::wstring>{PoleLabel(pole, 2)});

  // Meter reading, without a fix: the device's month.
  Download(frame, sample_tasks::kMeterName);
  StandAt(frame, pole, 0);
  const CDlgFillMeter::ReadingDate today = CDlgFillMeter::GetReadingDate();
  int found = -1;
  ScriptDialog(CDlgTabMeter::IDD, [&](CDialog& dialog) {
    auto& meter = static_cast<CDlgTabMeter&>(dialog);
    CDlgFillMeter& fill = *meter.GetFillPage();
    ASSERT_TRUE(PumpUntil(frame, [&] { return fill.GetRecord().gid[0] != 0; }));
    EXPECT_EQ(fill.GetRecord().myear, today.year);
    EXPECT_EQ(fill.GetRecord().mmonth, today.month);
    static_cast<QLineEdit*>(fill.GetDlgItem(CDlgFillMeter::IDC_READING))->setText("111");
    Press(fill, CDlgFillMeter::IDC_READ);
    CDlgMeterStatic& statistics = *meter.GetStaticPage();
    Press(statistics, CDlgMeterStatic::IDC_QUERY);
    auto* list = static_cast<CListCtrlCl*>(statistics.GetDlgItem(CDlgMeterStatic::IDC_LIST));
    found = list->GetItemCount();
    if (found == 1) {
      EXPECT_EQ(list->GetItemText(0, 1), L"0012");
    }
  });
  view.OnCommand(ID_WORK_BUTTON);
  EXPECT_EQ(found, 1);
  std::vector<std::wstring> boxes;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) boxes.push_back(box.text);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), L"本次抄表成功！"), boxes.end());
}

}  // namespace
}  // namespace program_test
