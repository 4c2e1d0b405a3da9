// The task completion details off screen, over a collection project of the
// real engine whose ledger database the sqlite3 tool builds: the summary
// per work layer and in total, the records still open, and the submission
// through a real link to the data-server simulator. With
// OMBRIX_UI_PICTURES naming a folder the dialog is also saved there.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "backup_fixture.h"
#include "data_server.h"
#include "dialog_tidiness.h"
#include "geo_path.h"
#include "itf_layer.h"
#include "link_fixture.h"
#include "list_texts.h"
#include "login/dlg_login.h"
#include "map_comm.h"
#include "screen_mode.h"
#include "scripted_server.h"
#include "task_dialogs/dlg_task_comp_info.h"
#include "ui/dialog_registry.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"
#include "upload/server_requests.h"

namespace backup_test {
namespace {

using Dlg = CDlgTaskCompInfo;
using ombrix_test::JsonField;
using Rows = std::vector<std::vector<std::wstring>>;

// The project the tests submit, and its name as the simulator logs it.
const wchar_t* const kProject = L"任务甲";
const char* const kProjectLogged = "\\u4efb\\u52a1\\u7532";

class TaskCompInfo : public WorkspaceTest {
 public:
  void SetUp() override {
    WorkspaceTest::SetUp();
    ClearMessageBoxScript();
    RegisterDialog(CDlgLogin::kTemplateId,
                   [](QWidget* parent) { return std::make_unique<CDlgLogin>(parent); });
  }
  void TearDown() override {
    RegisterDialog(CDlgLogin::kTemplateId, nullptr);
    ClearDialogScripts();
    ClearMessageBoxScript();
    WorkspaceTest::TearDown();
  }

  // The project with point layers of those names, each holding the
  // features `ids` (the engine numbers them from 1: the others are made
  // and deleted). The map holds them in the opposite order, the last one
  // on top.
  void MakeProject(const std::vector<std::pair<const wchar_t*, std::vector<int>>>& layers,
                   const std::vector<LayerItem>& baseLayers = {}) {
    std::vector<LayerItem> items;
    for (const auto& [name, ids] : layers) items.push_back(Item(name));
    ASSERT_TRUE(Create(kProject, items, baseLayers)) << (errors.empty() ? "" : Utf8(errors[0]));
    for (const auto& [name, ids] : layers) StorePoints(name, ids);
  }

  void StorePoints(const wchar_t* layer, const std::vector<int>& ids) {
    if (ids.empty()) return;
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(manager->AttachLayerByName(layer, agent));
    for (int id = 1; id <= ids.back(); ++id) {
      ITF_VectorFeature* raw = nullptr;
      ASSERT_EQ(agent->CreateFeature(&raw), 1);
      Gis_ObjPtr<ITF_VectorFeature> feature;
      feature.Adopt(raw);
      auto point = NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
      const Gis_PointXYZ at{500000.0 + id, 3000000.0, 0};
      point->SetCoords(&at);
      feature->SetGeometry(point.get());
      ASSERT_EQ(feature->Store(), 1);
      ASSERT_EQ(feature->GetId(), static_cast<uint32_t>(id));
    }
    for (int id = 1; id < ids.back(); ++id)
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ASSERT_EQ(agent->DeleteFeature(id), 1);
      }
  }

  // Moves the work layer into a new group layer at the bottom of the map.
  void MoveIntoGroup(const wchar_t* name) {
    Layer layer;
    ASSERT_TRUE(manager->FindLayer(name, layer));
    auto group = NewObject<ITF_GroupLayer>(L"Gis_GroupLayer", L"ITF_GroupLayer");
    ASSERT_TRUE(group);
    ASSERT_TRUE(map->RemoveLayer(layer));
    ASSERT_TRUE(group->AddLayer(layer.get()));
    ASSERT_TRUE(map->AddLayer(Layer(group.get())));
    ASSERT_TRUE(map->MoveLayer(Layer(group.get()), map->GetLayerCount() - 1));
  }

  fs::path LedgerFile() const {
    Geo_string path;
    manager->GetLedgerDbPath(path);
    return Geo_PathToNative(path);
  }
  void Ledger(const std::string& sql) const {
    const ombrix_test::ProgramRun run = RunProgram({"sqlite3", LedgerFile().string(), sql});
    ASSERT_EQ(run.status, 0) << run.errors;
  }

  // The dialog shown over the project, submitting on `link`.
  std::unique_ptr<Dlg> Open(CMapComm* link = nullptr) {
    auto dialog = std::make_unique<Dlg>(map.get(), manager.get(), link, nullptr);
    dialog->show();
    return dialog;
  }

  static CListCtrlCl& List(Dlg& dialog, int id) {
    return *static_cast<CListCtrlCl*>(dialog.GetDlgItem(id));
  }
  static QComboBox& Combo(Dlg& dialog) {
    return *static_cast<QComboBox*>(dialog.GetDlgItem(Dlg::IDC_COMBO_LAYER));
  }
  static Rows Texts(CListCtrlCl& list) { return ListTexts(list); }
  static std::vector<std::wstring> Headings(CListCtrlCl& list) {
    std::vector<std::wstring> headings;
    for (int column = 0; column < list.columnCount(); ++column)
      headings.push_back(list.horizontalHeaderItem(column)->text().toStdWString());
    return headings;
  }
  static void Choose(Dlg& dialog, const wchar_t* layer) {
    QComboBox& combo = Combo(dialog);
    const int index = combo.findText(QString::fromWCharArray(layer));
    ASSERT_GE(index, 0);
    combo.setCurrentIndex(index);
  }
  static void Submit(Dlg& dialog) {
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(Dlg::IDC_BUTTON_SUBMIT)),
                      Qt::LeftButton);
  }
  // The texts of the message boxes shown since the last call.
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    ClearMessageBoxScript();
    return texts;
  }

  // The three columns of the ledgers below.
  static constexpr const char* kTable = "(使用者 text, 名称 text, 地址 text)";
};

TEST_F(TaskCompInfo, EveryWorkLayerIsCountedAgainstItsLedgerTable) {
  MakeBaseMapLayer(L"底图", {{500000, 3000000, 0}});
  MakeProject({{L"分组", {3}},
               {L"a\"b", {1}},
               {L"坏号", {12, 13}},
               {L"重复", {7, 9}},
               {L"无台账", {1, 2}},
               {L"无列", {1}},
               {L"杆塔", {12, 15, 40}}},
              {BaseItem(L"底图")});
  MoveIntoGroup(L"分组");
  Ledger(std::string("create table 杆塔") + kTable +
         ";insert into 杆塔 values('12,15','一号','北京'),('','二号','한국'),('','三号','上海');"
         "create table 无列(名称 text);insert into 无列 values('x');"
         "create table 重复(使用者 text);insert into 重复 values('7'),('7');"
         "create table 坏号(使用者 text);insert into 坏号 values('12,abc'),('');"
         "create table \"a\"\"b\"(使用者 text);insert into \"a\"\"b\" values('');"
         "create table 分组(使用者 text);insert into 分组 values('3'),('');");
  auto dialog = Open();
  EXPECT_EQ(static_cast<QLineEdit*>(dialog->GetDlgItem(Dlg::IDC_EDIT_TASK_NAME))->text(),
            QString::fromWCharArray(kProject));
  CListCtrlCl& summary = List(*dialog, Dlg::IDC_LIST_SUMMARY);
  EXPECT_EQ(Headings(summary),
            (std::vector<std::wstring>{L"图层名", L"任务量", L"已完成", L"未完成", L"新增加"}));
  // Layer, quantity, finished, unfinished, new, in map order. The table
  // without 使用者 fails at its first count and keeps the zeros; the
  // group's layer comes where the group stands; the base map is left out.
  const Rows expected = {
      {L"杆塔", L"3", L"1", L"2", L"1"},   {L"无列", L"0", L"0", L"0", L"0"},
      {L"无台账", L"0", L"0", L"0", L"2"}, {L"重复", L"2", L"2", L"0", L"1"},
      {L"坏号", L"2", L"1", L"1", L"1"},   {L"a\"b", L"1", L"0", L"1", L"1"},
      {L"分组", L"2", L"1", L"1", L"0"},   {L"总 计", L"10", L"5", L"5", L"6"},
  };
  EXPECT_EQ(Texts(summary), expected);
  QComboBox& combo = Combo(*dialog);
  ASSERT_EQ(combo.count(), 7);
  for (int i = 0; i < combo.count(); ++i)
    EXPECT_EQ(combo.itemText(i).toStdWString(), expected[static_cast<std::size_t>(i)][0]);
  EXPECT_EQ(combo.currentIndex(), 0);
  // Nothing was written to the ledgers.
  EXPECT_EQ(RunProgram({"sqlite3", LedgerFile().string(), "select count(*) from 杆塔"}).output,
            "3\n");
}

TEST_F(TaskCompInfo, TheOpenRecordsOfTheChosenLayerAreShownWhole) {
  MakeProject({{L"无列", {}}, {L"线路", {}}, {L"无台账", {}}, {L"杆塔", {1, 2}}});
  Ledger(std::string("create table 杆塔") + kTable +
         ";insert into 杆塔 values('1','一号','北京'),('','二号','한국'),('','三号','上海');"
         "create table 线路(使用者 text, 编号 text);"
         "insert into 线路 values('','L-1'),('2','L-2');"
         "create table 无列(名称 text);insert into 无列 values('x');");
  auto dialog = Open();
  CListCtrlCl& records = List(*dialog, Dlg::IDC_LIST_OPEN_RECORDS);
  const std::vector<std::wstring> towerHeadings = {L"ID号", L"名称", L"地址"};
  const Rows towers = {{L"2", L"二号", L"한국"}, {L"3", L"三号", L"上海"}};
  EXPECT_EQ(Headings(records), towerHeadings);
  EXPECT_EQ(Texts(records), towers);
  EXPECT_EQ(records.columnWidth(0), 40);
  EXPECT_EQ(records.columnWidth(1), 100);
  const struct {
    const wchar_t* layer;
    std::vector<std::wstring> headings;
    Rows rows;
  } choices[] = {
      {L"无台账", towerHeadings, towers},  // no table: the list stays
      {L"线路", {L"ID号", L"编号"}, {{L"1", L"L-1"}}},
      {L"无列", {L"ID号", L"编号"}, {{L"1", L"L-1"}}},  // no 使用者: the list stays
      {L"杆塔", towerHeadings, towers},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(Utf8(choice.layer));
    Choose(*dialog, choice.layer);
    EXPECT_EQ(Headings(records), choice.headings);
    EXPECT_EQ(Texts(records), choice.rows);
  }
}

class TaskSubmission : public TaskCompInfo {
 public:
  // `pending` records still open in the one layer's ledger.
  void MakeTask(int pending) {
    MakeProject({{L"杆塔", {1}}});
    std::string sql = "create table 杆塔(使用者 text);insert into 杆塔 values('1')";
    for (int i = 0; i < pending; ++i) sql += ",('')";
    Ledger(sql);
  }
  // Logged in as terminal 0x0102.
  void LogIn() {
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
    link.setLog(true);
    link.setIdFrom(0x0102);
  }
  // The submissions the simulator logged before a task-list query sent
  // now, which marks that everything sent before it has come.
  std::vector<std::string> Submissions() {
    const auto ofType = [&](const char* type) {
      std::vector<std::string> lines;
      for (const std::string& line : server.framesIn())
        if (JsonField(line, "type") == type) lines.push_back(line);
      return lines;
    };
    const std::size_t markers = ofType("3").size();
    SendTaskQuery(&link, kCommServerId, 3, Comm_TaskQuery{});
    EXPECT_TRUE(pumpUntil(link, [&] { return ofType("3").size() > markers; }));
    return ofType("9");
  }

  const CodecInProgramFolder codec{folder};
  DataServer server;
  CMapComm link;
};

TEST_F(TaskSubmission, WithoutLedgerDatabaseBothListsStayEmptyAndNothingIsSubmitted) {
  MakeProject({{L"杆塔", {1}}});
  LogIn();
  auto dialog = Open(&link);
  EXPECT_EQ(Combo(*dialog).count(), 1);
  EXPECT_EQ(List(*dialog, Dlg::IDC_LIST_SUMMARY).GetItemCount(), 0);
  EXPECT_EQ(List(*dialog, Dlg::IDC_LIST_OPEN_RECORDS).GetItemCount(), 0);
  EXPECT_EQ(List(*dialog, Dlg::IDC_LIST_OPEN_RECORDS).columnCount(), 0);
  Submit(*dialog);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(RunDialogIds().empty());
  EXPECT_TRUE(Submissions().empty());
  dialog.reset();
  EXPECT_FALSE(fs::exists(LedgerFile()));
}

TEST_F(TaskSubmission, OpenRecordsAreAskedAboutAndNoStopsTheSubmission) {
  MakeTask(2);
  LogIn();
  auto dialog = Open(&link);
  QueueMessageBoxAnswer(IDNO);
  Submit(*dialog);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"尚有2条数据未采集，是否确定要提交？"});
  EXPECT_TRUE(Submissions().empty());
  QueueMessageBoxAnswer(IDYES);
  Submit(*dialog);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"尚有2条数据未采集，是否确定要提交？"});
  const std::vector<std::string> frames = Submissions();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(JsonField(frames[0], "errors"), "[]");
  EXPECT_EQ(JsonField(frames[0], "length"), "459");
  EXPECT_EQ(JsonField(frames[0], "idFrom"), "258");
  EXPECT_EQ(JsonField(frames[0], "taskName"), kProjectLogged);
  EXPECT_EQ(JsonField(frames[0], "taskState"), "26");
  for (const char* zero : {"taskType", "taskOrder", "value1", "value5"})
    EXPECT_EQ(JsonField(frames[0], zero), "0") << zero;
  EXPECT_TRUE(RunDialogIds().empty()) << "logged in: no login";
}

TEST_F(TaskSubmission, ATaskWithoutOpenRecordsIsSubmittedWithoutAQuestion) {
  MakeTask(0);
  LogIn();
  auto dialog = Open(&link);
  EXPECT_EQ(List(*dialog, Dlg::IDC_LIST_SUMMARY).GetItemText(1, Dlg::kColumnUnfinished), L"0");
  // The name goes out as the edit holds it, cut at a whole character to
  // its 128 bytes of GBK.
  std::string cut;
  for (int i = 0; i < 64; ++i) cut += "\\u6d4b";
  const struct {
    QString typed;
    std::string logged;
  } names[] = {
      {QString::fromWCharArray(kProject), kProjectLogged}, {QString(65, QChar(0x6D4B)), cut},  // 测
  };
  for (const auto& name : names) {
    static_cast<QLineEdit*>(dialog->GetDlgItem(Dlg::IDC_EDIT_TASK_NAME))->setText(name.typed);
    Submit(*dialog);
    EXPECT_TRUE(Boxes().empty());
  }
  const std::vector<std::string> frames = Submissions();
  ASSERT_EQ(frames.size(), 2u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(JsonField(frames[i], "errors"), "[]");
    EXPECT_EQ(JsonField(frames[i], "taskName"), names[i].logged);
  }
}

TEST_F(TaskSubmission, LoggedOutTheLoginIsOfferedAndTheSubmissionGoesOnlyAfterASuccessfulOne) {
  MakeTask(0);
  auto dialog = Open(&link);
  const std::vector<std::wstring> question = {L"尚未登录到服务器，是否登录并提交任务？"};
  // No: neither the login nor a frame.
  QueueMessageBoxAnswer(IDNO);
  Submit(*dialog);
  EXPECT_EQ(Boxes(), question);
  EXPECT_TRUE(RunDialogIds().empty());
  // Yes, and the login fails: the user is told, and nothing is handed to
  // the link.
  ScriptDialogResult(CDlgLogin::kTemplateId, IDCANCEL);
  QueueMessageBoxAnswer(IDYES);
  Submit(*dialog);
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{question[0], L"尚未登录到服务器！"}));
  EXPECT_EQ(RunDialogIds(), std::vector<UINT>{CDlgLogin::kTemplateId});
  EXPECT_EQ(link.sendBuf.used, 0);
  // Yes, and the login succeeds: this submission reaches the server.
  ScriptDialog(CDlgLogin::kTemplateId, [&](CDialog& login) {
    LogIn();
    login.EndDialog(IDOK);
  });
  QueueMessageBoxAnswer(IDYES);
  Submit(*dialog);
  EXPECT_EQ(Boxes(), question);
  const std::vector<std::string> frames = Submissions();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(JsonField(frames[0], "taskState"), "26");
}

class TaskCompInfoLayout : public TaskCompInfo, public ::testing::WithParamInterface<bool> {};

TEST_P(TaskCompInfoLayout, TheDialogFitsTheScreen) {
  const ScreenMode mode(GetParam());
  MakeProject({{L"线路", {1, 2}}, {L"杆塔", {12, 15, 40}}});
  Ledger(std::string("create table 杆塔") + kTable +
         ";insert into 杆塔 values('12,15','一号杆','北京市海淀区'),('','二号杆','한국'),"
         "('','三号杆','上海市浦东新区');");
  auto dialog = Open();
  EXPECT_EQ(dialog->size(), AssumedScreenSize());
  // The five columns share the list's width: "新增加" is not cut at its edge.
  const CListCtrlCl& summary = List(*dialog, Dlg::IDC_LIST_SUMMARY);
  EXPECT_EQ(ColumnsPastTheEdge(summary), std::vector<int>{});
  EXPECT_EQ(summary.columnWidth(0), summary.columnWidth(3));
  EXPECT_EQ(List(*dialog, Dlg::IDC_LIST_OPEN_RECORDS).GetItemCount(), 2);
  ExpectTidy(*dialog, Dlg::IDC_LIST_SUMMARY);
  SaveUiPicture(dialog->grab().toImage(), "task-completion-" + Resolution(GetParam()));
}

TEST_F(TaskCompInfo, AsAPageOfATabSheetItFillsThePageWithoutACaption) {
  MakeProject({{L"杆塔", {1}}});
  Ledger("create table 杆塔(使用者 text, 名称 text);insert into 杆塔 values('','一号')");
  QWidget host;
  host.resize(AssumedScreenSize());
  auto* sheet = new CTabSheet(&host);
  sheet->setGeometry(host.rect());
  Dlg page(map.get(), manager.get(), nullptr, &host);
  page.UseAsPage();
  ASSERT_TRUE(sheet->AddPage(L"任务详情", &page, Dlg::IDD));
  sheet->Show();
  host.show();
  ASSERT_TRUE(page.isVisible());
  EXPECT_EQ(page.parentWidget(), sheet);
  EXPECT_TRUE(sheet->rect().contains(page.geometry()));
  EXPECT_EQ(List(page, Dlg::IDC_LIST_SUMMARY).GetItemCount(), 2);
  EXPECT_EQ(Texts(List(page, Dlg::IDC_LIST_OPEN_RECORDS)), (Rows{{L"1", L"一号"}}));
  ExpectTidy(page, Dlg::IDC_LIST_SUMMARY);
  EXPECT_EQ(ColumnsPastTheEdge(List(page, Dlg::IDC_LIST_SUMMARY)), std::vector<int>{});
  // The open records reach the page's bottom.
  const QRect records = List(page, Dlg::IDC_LIST_OPEN_RECORDS).geometry();
  EXPECT_EQ(records.bottom(),
            page.GetDlgItem(Dlg::IDC_LIST_SUMMARY)->parentWidget()->rect().bottom());
  SaveUiPicture(host.grab().toImage(), "task-completion-page-240x320");
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskCompInfoLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace backup_test
