#pragma once
// What the defect dialogs' tests share: the program started off screen in
// the network working mode with an inspection or repair project P1 (the
// view's pole layer 杆塔 and, in inspection work, its overlay layers), one
// pole made current in the view's defect store, the frame's upload queue
// logged in to the data-server simulator, which keeps the photos and the
// whole frames it receives; databases read with the sqlite3 tool.

#include <QComboBox>
#include <QPushButton>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "await_server.h"
#include "data_server.h"
#include "defects/dlg_fault_info.h"
#include "defects/dlg_fault_picture.h"
#include "defects/dlg_fill_fault_info.h"
#include "defects/dlg_tab_faults_info.h"
#include "dialog_tidiness.h"
#include "hex_text.h"
#include "ui/list_ctrl_cl.h"
#include "view_fixture.h"

namespace fault_test {

using namespace view_test;
using backup_test::AwaitServer;

class FaultWorkTest : public ViewTest {
 protected:
  void TearDown() override {
    ClearDialogScripts();
    ClearMessageBoxScript();
    ViewTest::TearDown();
    server.reset();
  }

  // The program in network mode on `screen`, P1 open in `taskType` with
  // one pole, current in the defect store; a repair project gets the
  // repair table with the rows of `repairRows` (SQL values) first.
  void StartInTask(int taskType, const std::string& repairRows = {},
                   QSize screen = QSize(480, 640)) {
    WriteWorkingMode(1);
    StartView(screen);
    OpenProject(taskType);
    SetFix(1);
    ShowAround(FixPosition(), 240);
    pole = static_cast<std::int32_t>(AddPole(FixPosition(), {L"杆A"}));
    if (taskType == CKel_MapperView::kInspectionTask) {
      ASSERT_TRUE(view->SetupInspectionOverlays(kPoleLayer));
    } else {
      Sql(FaultDb(),
          "create table \"杆塔\"(faultID INTEGER PRIMARY KEY AUTOINCREMENT, featureID int,"
          " faultInfo text, repairResult text, picture_name text);" +
              (repairRows.empty() ? std::string()
                                  : "insert into \"杆塔\"(featureID, faultInfo, repairResult, "
                                    "picture_name) values " +
                                        repairRows));
      view->OpenFaultStore(taskType);
    }
    ASSERT_TRUE(Store().IsOpen());
    ASSERT_TRUE(Store().SelectListedFeature(L"杆A:1号杆塔(" + std::to_wstring(pole) + L")"));
  }
  // The program ended and P1 removed, for a table's next case.
  void Restart() {
    const fs::path project = ProjectFolder();
    app.reset();
    fs::remove_all(project);
    CGlobalData::DestroyInstance();
  }
  // The simulator with `options` (more members of its options object).
  void StartServer(const std::string& options = {}) {
    std::string all = R"({"photo_dir":")" + Path("server-photos").string() + R"(","frame_dir":")" +
                      Path("server-frames").string() + "\"";
    if (!options.empty()) all += "," + options;
    fs::create_directories(Path("server-photos"));
    fs::create_directories(Path("server-frames"));
    server = std::make_unique<DataServer>(std::vector<std::string>{}, std::string{}, all + "}");
  }
  // Connected to the simulator and logged in as terminal 0x0102; the
  // frame's server pump works on it.
  void GoOnline() {
    frame->SetServerAddress(L"127.0.0.1", server->port());
    CMapComm& link = frame->GetServerLink();
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server->port(), false));
    link.setLog(true);
    link.setIdFrom(0x0102);
    frame->GetUploadQueue().OnLoggedIn();
  }
  // The frame's server pump ticked until `done` holds; false after 20 s.
  bool PumpUntil(const std::function<bool()>& done) {
    return program_test::Eventually([&] {
      FireTimerForTest(frame->GetSafeHwnd(), CMainFrame::kTimerServer);
      return done();
    });
  }
  // The whole frames of `type` the simulator received, oldest first.
  std::vector<std::vector<std::uint8_t>> FramesOfType(int type) const {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int n = 1;; ++n) {
      const fs::path file = Path("server-frames") / ("1-" + std::to_string(n) + ".bin");
      if (!fs::exists(file)) return frames;
      std::vector<std::uint8_t> bytes = FileBytes(file);
      if (bytes.size() > 6 && bytes[6] == type) frames.push_back(std::move(bytes));
    }
  }
  static std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  FaultStore& Store() { return view->GetFaultStore(); }
  fs::path ProjectFolder() {
    Geo_string projects;
    Workspace().GetProjectsFolder(projects);
    return fs::path(projects.toWString()) / "P1";
  }
  fs::path FaultDb() { return ProjectFolder() / "P1-Fault.db"; }
  fs::path BackupDb() { return ProjectFolder() / "P1.bak"; }
  fs::path OverlayDb(const char* layer) { return ProjectFolder() / (std::string(layer) + ".db"); }
  // What the sqlite3 tool prints for `sql`, its last line break taken off.
  static std::string Sql(const fs::path& database, const std::string& sql) {
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", database.string(), sql});
    EXPECT_EQ(run.status, 0) << sql << ": " << run.errors;
    std::string out = run.output;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  std::string Marks(const char* layer) {
    return Sql(OverlayDb(layer), "select count(*) from prop");
  }
  std::string BackupIds(const char* table) {
    return Sql(BackupDb(), std::string("select dataid from ") + table + " order by dataid");
  }
  // A file of `bytes` bytes in the project folder.
  fs::path WritePhoto(const std::string& name, std::size_t bytes) {
    const fs::path path = ProjectFolder() / name;
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < bytes; ++i) out.put(static_cast<char>(i * 13 + 7));
    return path;
  }

  // The defect list of the pole, `editable` as given, worked by `driver`;
  // its result.
  int RunList(int editable, const std::function<void(CDlgFaultInfo&)>& driver) {
    ScriptDialog(CDlgFaultInfo::IDD,
                 [&driver](CDialog& dialog) { driver(static_cast<CDlgFaultInfo&>(dialog)); });
    CDlgFaultInfo list(kPoleLayer, std::to_wstring(pole), editable);
    return list.DoModal();
  }
  // Every run of the defect tab worked by `driver`.
  static void ScriptTab(const std::function<void(CDlgTabFaultsInfo&)>& driver) {
    ScriptDialog(CDlgTabFaultsInfo::IDD,
                 [driver](CDialog& dialog) { driver(static_cast<CDlgTabFaultsInfo&>(dialog)); });
  }
  // The form's shown levels (1, 2, 3 and 6) typed.
  static void TypeLevels(CDlgTabFaultsInfo& tab, const std::vector<QString>& texts) {
    const int shown[] = {1, 2, 3, 6};
    for (std::size_t i = 0; i < texts.size(); ++i)
      tab.GetForm()->GetLevelCombo(shown[i])->setEditText(texts[i]);
  }
  static void Press(CDialog& dialog, int id) {
    auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
  }
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  std::unique_ptr<DataServer> server;
  std::int32_t pole = 0;
};

}  // namespace fault_test
