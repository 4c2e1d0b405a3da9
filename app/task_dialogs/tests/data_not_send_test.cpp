// The page of data not yet sent in the program started off screen in the
// network working mode: records queued through the frame's upload queue
// into the project's backup database (read back with the sqlite3 tool),
// the row buttons, and the data-server simulator's answers to the
// send-status request delivered by the frame.

#include <QLabel>
#include <QTest>

#include "codec_decode.h"
#include "comm_geometry_records.h"
#include "defects/fault_upload.h"
#include "defects/fault_work.h"
#include "dialog_tidiness.h"
#include "fault_work_fixture.h"
#include "features/dlg_tab_attritute.h"
#include "geo_datetime.h"
#include "geo_gbk_field.h"
#include "geo_path.h"
#include "settings/task_type.h"
#include "stores/backup_copy_file.h"
#include "task_dialogs/dlg_data_not_send.h"
#include "ui/ce_button_st.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"
#include "upload/backup_copy.h"
#include "upload/backup_damage.h"
#include "upload/data_backup_sender.h"
#include "upload/send_status_answer.h"

namespace fault_test {
namespace {

using backup_test::DecodeWithCodec;

constexpr int kSubmitId = CDlgTabFaultsInfo::IDC_SUBMIT;

class DataNotSend : public FaultWorkTest {
 protected:
  void TearDown() override {
    ClosePage();
    FaultWorkTest::TearDown();
  }

  // The program in network mode with P1 of `taskType` and `poles` poles
  // (ids from 1).
  void StartWith(int taskType, int poles = 1, QSize screen = QSize(480, 640)) {
    WriteWorkingMode(1);
    StartView(screen);
    OpenProject(taskType);
    SetFix(1);
    for (int i = 0; i < poles; ++i) AddPole(FixPosition(), {L"杆" + std::to_wstring(i + 1)});
    if (taskType == CKel_MapperView::kInspectionTask) {
      ASSERT_TRUE(view->SetupInspectionOverlays(kPoleLayer));
    }
  }
  CDataBackupSender& Queue() { return frame->GetUploadQueue(); }

  // A collected pole queued with `operation`, its data id ending in `number`.
  void QueuePole(std::uint32_t id, std::int16_t operation, std::uint32_t number) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    const auto feature = TakeOut<ITF_VectorFeature>(
        [&](ITF_VectorFeature** out) { agent->GetFeature(int(id), out); });
    ASSERT_TRUE(feature);
    const auto fixTime = number + static_cast<std::uint32_t>(Geo_LocalTimeOffset());
    ASSERT_TRUE(Queue().QueueGatherFeature(feature, operation, 0, fixTime));
  }
  void QueueDefect(std::uint32_t poleId, std::uint32_t faultId, std::int16_t operation = 0) {
    FaultUpload upload;
    upload.layerName = kPoleLayer;
    upload.geoId = poleId;
    upload.faultId = faultId;
    upload.faultInfo = L"线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*";
    upload.operation = operation;
    QueueFaultUpload(*FaultWork(), upload);
  }
  void QueueArrival(std::uint32_t poleId) {
    Comm_Defect_InPlace record;
    Geo_FillGbkField(record.projectName, sizeof record.projectName, L"P1");
    Geo_FillGbkField(record.layerName, sizeof record.layerName, kPoleLayer);
    record.geoId = poleId;
    record.state = 1;
    Queue().QueueInPlace(record);
  }

  // The page as the task manager shows it, on a sheet filling the screen.
  CDlgDataNotSend& OpenPage() {
    ClosePage();
    sheet = std::make_unique<CTabSheet>();
    page = new CDlgDataNotSend(sheet.get());
    sheet->AddPage(L"数据发送", page, CDlgDataNotSend::IDD);
    sheet->resize(AssumedScreenSize());
    sheet->show();
    sheet->Show();
    return *page;
  }
  CListCtrlCl& List() { return *page->GetList(); }
  std::wstring Count() const {
    return static_cast<QLabel*>(page->GetDlgItem(CDlgDataNotSend::IDC_COUNT))
        ->text()
        .toStdWString();
  }
  QLabel* SetAsideText() const {
    return static_cast<QLabel*>(page->GetDlgItem(CDlgDataNotSend::IDC_SET_ASIDE));
  }

  // A copy of the backup at `backupPath`, holding `records` collected
  // records, set aside as the upload queue sets aside the copy of a backup
  // that is another file now; where it went.
  static Geo_string SetAside(const Geo_string& backupPath, int records) {
    const Geo_string copy = BackupCopyPath(backupPath);
    EXPECT_TRUE(MakeBackupCopy(nullptr, backupPath, 0, copy));
    {
      CBackupDb rows(copy, kCollectionTask);
      for (int i = 1; i <= records; ++i)
        rows.Make({backup_edit::StoreGather{
            {L"杆塔_" + Geo_string(i) + L"_0_900", kPoleLayer, std::uint32_t(i), 0, 0, 900, L""}}});
    }
    return SetBackupAside(copy, kSetAsideSuffix);
  }
  Geo_string TextOfSetAside(int records, const Geo_string& files) {
    Geo_string text;
    text.format(CDlgDataNotSend::kSetAsideRecords, records, files.c_str());
    return text;
  }
  // The rows, each its columns joined by "|".
  std::vector<std::wstring> Rows() {
    std::vector<std::wstring> rows;
    for (int row = 0; row < List().GetItemCount(); ++row) {
      std::wstring text;
      for (int column = 0; column < List().GetColumnCount(); ++column)
        text += (column ? L"|" : L"") + List().GetItemText(row, column);
      rows.push_back(text);
    }
    return rows;
  }
  std::vector<std::wstring> Titles() {
    std::vector<std::wstring> titles;
    for (int column = 0; column < List().GetColumnCount(); ++column)
      titles.push_back(List().horizontalHeaderItem(column)
                           ? List().horizontalHeaderItem(column)->text().toStdWString()
                           : std::wstring());
    return titles;
  }
  // The row's button 0 (delete) or 1 (edit) tapped.
  void Tap(int row, int button) {
    List().SelectRow(row);
    QTest::mouseClick(List().GetRowButton(button), Qt::LeftButton);
  }
  // The feature id column of each row.
  std::vector<std::wstring> FeatureIds() {
    std::vector<std::wstring> ids;
    for (int row = 0; row < List().GetItemCount(); ++row)
      ids.push_back(List().GetItemText(row, CDataBackupSender::kUnsentFeatureColumn) + L"@" +
                    std::to_wstring(DataIdNumber(List().GetItemText(row, 1))));
    return ids;
  }

  // The sheet deletes its page.
  void ClosePage() {
    sheet.reset();
    page = nullptr;
  }

  std::unique_ptr<CTabSheet> sheet;
  CDlgDataNotSend* page = nullptr;
};

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

Comm_DataSendInfo Answer(const wchar_t* project, const wchar_t* layer, const std::string& text) {
  Comm_DataSendInfo info;
  Geo_FillGbkField(info.projectName, sizeof info.projectName, project);
  Geo_FillGbkField(info.text1, sizeof info.text1, layer);
  info.data = Bytes(text);
  info.dataLength = static_cast<std::uint32_t>(info.data.size());
  return info;
}

// The number a data id ends in, by record kind, and the server's text
// read as entries of exactly two parts.
TEST(SendStatusAnswer, DataIdNumbersAndEntries) {
  const struct {
    const wchar_t* dataId;
    long number;
  } ids[] = {{L"杆塔_57_0_1370075415", 1370075415},
             {L"杆塔_3_2.insp", 2},
             {L"杆塔_57.inplace", 57},
             {L"no-underscore", 0},
             {L"杆塔_x", 0}};
  for (const auto& c : ids) EXPECT_EQ(DataIdNumber(c.dataId), c.number) << c.dataId;
  const std::vector<SendStatusEntry> entries =
      ParseSendStatusText(Bytes(std::string("12,300;15;1,2,3;x,7;;15,200\0;9,9", 32)));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].objectId, 12);
  EXPECT_EQ(entries[0].number, 300);
  EXPECT_EQ(entries[1].objectId, 0);  // "x" is no number
  EXPECT_EQ(entries[2].number, 200);  // the zero ends the text
  EXPECT_TRUE(IsDelivered(entries, 12, 300));
  EXPECT_FALSE(IsDelivered(entries, 15, 201));
}

// Columns and rows by task type; an empty backup, one row, the operation
// texts; meter work lists nothing.
TEST_F(DataNotSend, ListsTheBackupByTaskType) {
  const struct {
    int taskType;
    const wchar_t* featureTitle;
    const wchar_t* linkTitle;
  } cases[] = {{kCollectionTask, L"对象ID", L"关联台账"},
               {CKel_MapperView::kInspectionTask, L"设备ID", L"缺陷编号"},
               {CKel_MapperView::kRepairTask, L"设备ID", L"缺陷编号"},
               {kMeterTask, L"", L""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskType);
    StartWith(c.taskType, 4);
    OpenPage();
    EXPECT_EQ(Titles(),
              (std::vector<std::wstring>{L"数据类型", L"数据描述", L"图层名", c.featureTitle,
                                         c.linkTitle, L"操作类型", L"发送时间"}));
    EXPECT_EQ(List().columnWidth(1), 0);
    EXPECT_EQ(Rows().size(), 0u);
    EXPECT_EQ(Count(), L"没有未发送数据！");
    switch (c.taskType) {
      case kCollectionTask:
        QueuePole(1, 0, 500);
        OpenPage();
        EXPECT_EQ(Count(), L"共1条");
        QueuePole(2, 2, 501);
        QueuePole(3, 1, 502);
        QueuePole(4, 7, 503);
        OpenPage();
        EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"采集数据|杆塔_1_0_500|杆塔|1|0|增加|",
                                                     L"采集数据|杆塔_2_2_501|杆塔|2|0|修改|",
                                                     L"采集数据|杆塔_3_1_502|杆塔|3|0|删除|",
                                                     L"采集数据|杆塔_4_7_503|杆塔|4|0|7|"}));
        // Without its backup database the queue lists nothing.
        Queue().Stop();
        OpenPage();
        EXPECT_EQ(Rows().size(), 0u);
        EXPECT_EQ(Count(), L"没有未发送数据！");
        break;
      case CKel_MapperView::kInspectionTask:
        QueueArrival(3);
        QueueDefect(2, 8, 1);
        OpenPage();
        // Arrival reports after the defects, whatever the order queued.
        EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"缺陷数据|杆塔_8_1.insp|杆塔|2|8|删除|",
                                                     L"巡检到位|杆塔_3.inplace|杆塔|3|||"}));
        EXPECT_EQ(Count(), L"共2条");
        break;
      case CKel_MapperView::kRepairTask:
        QueueDefect(2, 8, 0);
        OpenPage();
        EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"缺陷数据|杆塔_8_0.insp|杆塔|2|8|增加|"}));
        break;
      default:
        break;
    }
    ClosePage();
    Restart();
  }
}

TEST_F(DataNotSend, DeletingTakesTheRecordOutOfTheUpload) {
  StartWith(CKel_MapperView::kInspectionTask, 3);
  QueueArrival(3);
  QueueDefect(2, 8);
  OpenPage();
  // No keeps the row.
  QueueMessageBoxAnswer(IDNO);
  Tap(1, 0);
  EXPECT_EQ(List().GetItemCount(), 2);
  QueueMessageBoxAnswer(IDYES);
  Tap(1, 0);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"删除后该数据将不再发送，确定要删除吗？",
                                                   L"删除后该数据将不再发送，确定要删除吗？"}));
  EXPECT_EQ(Sql(BackupDb(), "select bsendok from BACKUP_INPLACE"), "1");
  EXPECT_EQ(Count(), L"共1条");
  EXPECT_EQ(Queue().InPlaceQueue().size(), 0u);
  OpenPage();
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"缺陷数据|杆塔_8_0.insp|杆塔|2|8|增加|"}));
  // A table dropped behind the page's back: whatever the backup's error,
  // the deletion goes into its copy, which the backup takes back later.
  Sql(BackupDb(), "drop table BACKUP_INSPECT");
  QueueMessageBoxAnswer(IDYES);
  Tap(0, 0);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"删除后该数据将不再发送，确定要删除吗？"}));
  EXPECT_EQ(List().GetItemCount(), 0);
}

// A collected record queued while logged out and deleted from the list
// never reaches the server after the login; the one queued after it does.
TEST_F(DataNotSend, ADeletedRecordQueuedWhileLoggedOutIsNeverSent) {
  StartWith(kCollectionTask, 2);
  StartServer();
  QueuePole(1, 0, 700);
  QueuePole(2, 0, 701);
  ASSERT_EQ(Queue().GatherQueue().size(), 2u);
  OpenPage();
  QueueMessageBoxAnswer(IDYES);
  Tap(0, 0);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"采集数据|杆塔_2_0_701|杆塔|2|0|增加|"}));
  EXPECT_EQ(Queue().Pending().count(L"杆塔_1_0_700"), 0u);
  EXPECT_EQ(Sql(BackupDb(), "select dataid from BACKUP_GATHER"), "杆塔_2_0_701");
  EXPECT_EQ(Queue().GatherQueue().size(), 1u);
  GoOnline();
  // Records go out in the order queued, so the first frame tells.
  ASSERT_TRUE(AwaitServer(*server, [&] { return !FramesOfType(13).empty(); }));
  for (const auto& bytes : FramesOfType(13)) {
    const std::optional<Comm_GeoMetry> record = DecodeWithCodec<Comm_GeoMetry>(13, bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->geoId, 2u);
  }
}

TEST_F(DataNotSend, EditOpensTheRowsFeatureOrDefect) {
  StartWith(kCollectionTask, 3);
  QueuePole(2, 0, 800);
  QueuePole(3, 0, 801);
  {
    // A feature no longer in its layer opens nothing.
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    ASSERT_EQ(agent->DeleteFeature(3), 1);
  }
  int opened = 0;
  ScriptDialog(CDlgTabAttritute::IDD, [&](CDialog& dialog) {
    auto& table = static_cast<CDlgTabAttritute&>(dialog);
    EXPECT_EQ(table.GetLayerName(), L"杆塔");
    EXPECT_EQ(table.GetFeatureId(), 2);
    ++opened;
  });
  OpenPage();
  Tap(0, 1);
  Tap(1, 1);
  EXPECT_EQ(opened, 1);
  ClosePage();
  Restart();

  StartInTask(CKel_MapperView::kInspectionTask);
  for (const char* level : {"横担", "绝缘子"})
    Sql(FaultDb(), "insert into \"杆塔\"(featureID, faultInfo, picture_name) values(" +
                       std::to_string(pole) + ", '线路*#*杆塔*#*" + level +
                       "*#**#**#*锈蚀*#**#*一般', '')");
  QueueDefect(std::uint32_t(pole), 1);
  QueueDefect(std::uint32_t(pole), 9);  // no such defect
  QueueArrival(std::uint32_t(pole));
  std::vector<QString> shown;
  ScriptTab([&](CDlgTabFaultsInfo& tab) {
    shown.push_back(tab.GetForm()->GetLevelCombo(3)->currentText());
    EXPECT_FALSE(tab.GetForm()->GetLevelCombo(1)->isEnabled());
    EXPECT_FALSE(tab.GetDlgItem(kSubmitId)->isEnabled());
  });
  OpenPage();
  Tap(0, 1);
  Tap(1, 1);
  EXPECT_EQ(shown, (std::vector<QString>{"横担"}));
  EXPECT_TRUE(Messages().empty());
  Tap(2, 1);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"巡检到位数据不可编辑！"}));
}

// The data server's answers to "核查数据发送情况", through the frame: 42
// for the open project and the rows' layer, 43 for "P1_" and the layer.
TEST_F(DataNotSend, TheServersAnswersRemoveTheRecordsItHolds) {
  StartWith(kCollectionTask, 15);
  // The numbers are the records' times. 42 takes objects 12 and 15, 43
  // object 9 under "P1_杆塔" but not object 8 under the bare layer name.
  for (const auto& [id, number] :
       {std::pair{12u, 300u}, {15u, 200u}, {15u, 201u}, {12u, 299u}, {8u, 50u}, {9u, 50u}})
    QueuePole(id, 0, number);
  OpenPage();
  // Not logged in: nothing asked.
  page->OnBnClickedCheckSend();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"尚未登录到服务器！"}));
  // Uploads are not acknowledged, so the backup keeps what the list does.
  StartServer(R"("upload_result":99,"send_status":[)"
              R"({"project":"P1","layer":"杆塔","text":"12,300;15,200"},{"group":[)"
              R"({"project":"P1","layer":"杆塔","text":"8,60"},)"
              R"({"project":"P1","layer":"P1_杆塔","text":"9,50"}]}])");
  GoOnline();
  Press(*page, CDlgDataNotSend::IDC_CHECK_SEND);
  // The first two rows match one after the other; 12@299 after 15@201.
  ASSERT_TRUE(PumpUntil([&] { return List().GetItemCount() == 2; }));
  EXPECT_EQ(FeatureIds(), (std::vector<std::wstring>{L"15@201", L"8@50"}));
  EXPECT_EQ(Count(), L"共2条");
  EXPECT_EQ(Sql(BackupDb(), "select dataid from BACKUP_GATHER"), "杆塔_15_0_201\n杆塔_8_0_50");
  EXPECT_EQ(FramesOfType(41).size(), 1u);
  const std::optional<Comm_DataSendInfo_Request> request =
      DecodeWithCodec<Comm_DataSendInfo_Request>(41, FramesOfType(41)[0]);
  ASSERT_TRUE(request);
  EXPECT_STREQ(request->projectName, "P1");
}

// An arrival report the server holds is marked sent, as the delete button
// does, so it keeps its row for the defect list.
TEST_F(DataNotSend, AnAnsweredArrivalReportIsMarkedSent) {
  StartWith(CKel_MapperView::kInspectionTask, 3);
  QueueArrival(3);
  OpenPage();
  page->OnSendInfo(Answer(L"P1", L"杆塔", "3,3"));
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_EQ(Sql(BackupDb(), "select dataid, bsendok from BACKUP_INPLACE"), "杆塔_3.inplace|1");
}

// Answers that change nothing.
TEST_F(DataNotSend, AnswersForOtherRecordsOrUnreadableChangeNothing) {
  StartWith(kCollectionTask, 12);
  QueuePole(12, 0, 300);
  OpenPage();
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "7," + std::to_string(i) + ";";
  const struct {
    const char* name;
    Comm_DataSendInfo answer;
  } cases[] = {{"another project", Answer(L"P2", L"杆塔", "12,300")},
               {"another layer", Answer(L"P1", L"线路", "12,300")},
               {"empty text", Answer(L"P1", L"杆塔", "")},
               {"not two parts", Answer(L"P1", L"杆塔", "12;12,300,1;12,")},
               {"not numbers", Answer(L"P1", L"杆塔", "a,b;12,x")},
               {"after the zero", Answer(L"P1", L"杆塔",
                                         std::string("1,1\0"
                                                     "12,300",
                                                     10))},
               {"thousands, no terminator", Answer(L"P1", L"杆塔", many)}};
  for (const auto& c : cases) {
    page->OnSendInfo(c.answer);
    EXPECT_EQ(List().GetItemCount(), 1) << c.name;
  }
  Comm_DataSendInfo_Group group;
  group.items = {Answer(L"P1", L"杆塔", "12,300"), Answer(L"P2", L"P2_杆塔", "12,300")};
  page->OnSendInfoGroup(group);
  EXPECT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(Count(), L"共1条");
}

// Records of the project that wait in copies of its backup set aside are
// never sent automatically: the page tells them beneath its count, which
// keeps its own text, and names the files, in every copy set aside of the
// project's backup. Those of another project's backup are not its.
TEST_F(DataNotSend, TellsTheRecordsSetAsideAndWhereTheyAre) {
  StartWith(kCollectionTask, 2);
  OpenPage();
  EXPECT_TRUE(SetAsideText()->isHidden());
  const Geo_string backup = Geo_PathFromNative(BackupDb().string());
  const Geo_string first = SetAside(backup, 2);
  SetAside(Geo_PathFromNative((ProjectFolder().parent_path() / "P2" / "P2.bak").string()), 4);
  OpenPage();
  EXPECT_EQ(Count(), L"没有未发送数据！");
  EXPECT_TRUE(SetAsideText()->isVisible());
  EXPECT_EQ(SetAsideText()->text().toStdWString(), TextOfSetAside(2, first));
  // A second copy set aside of the same backup, beside a record that waits
  // in the backup.
  const Geo_string second = SetAside(backup, 1);
  QueuePole(1, 0, 500);
  OpenPage();
  EXPECT_EQ(Count(), L"共1条");
  EXPECT_EQ(SetAsideText()->text().toStdWString(), TextOfSetAside(3, first + L"、" + second));
}

// The word of copies set aside shows whole on both screens, above the
// list, with the paths of the temporary program folder.
TEST_F(DataNotSend, TheRecordsSetAsideShowWholeOnBothScreens) {
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());
    SCOPED_TRACE(size.toStdString());
    StartWith(kCollectionTask, 2, screen);
    const Geo_string backup = Geo_PathFromNative(BackupDb().string());
    SetAside(backup, 2);
    SetAside(backup, 1);
    QueuePole(1, 0, 500);
    OpenPage();
    ExpectTidy(*page, CDlgDataNotSend::IDC_CHECK_SEND);
    QLabel* note = SetAsideText();
    ASSERT_TRUE(note->isVisible());
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    EXPECT_LT(note->geometry().bottom(), List().geometry().top());
    EXPECT_GE(List().height(), 3 * List().fontMetrics().height());
    SaveUiPicture(sheet->grab().toImage(), "data-not-send-set-aside-" + size);
    ClosePage();
    Restart();
    fs::remove_all(Geo_PathToNative(BackupCopiesFolder()));
  }
}

// The page on both screens, a row selected with its buttons.
TEST_F(DataNotSend, ThePageFitsBothScreens) {
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());
    SCOPED_TRACE(size.toStdString());
    StartWith(CKel_MapperView::kInspectionTask, 2, screen);
    QueueDefect(1, 4);
    QueueArrival(2);
    OpenPage();
    ExpectTidy(*page, CDlgDataNotSend::IDC_CHECK_SEND);
    int row = 0;
    List().SelectRow(row);
    SaveUiPicture(sheet->grab().toImage(), "data-not-send-" + size);
    ClosePage();
    Restart();
  }
}

// The feature column's title, "对象ID" or "设备ID", shows whole on both
// screens: the list's edge lies past it, with room for a vertical scroll
// bar, and the columns after it come in by the sideways scroll.
TEST_F(DataNotSend, TheFeatureTitleShowsWholeOnBothScreens) {
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    for (const int taskType : {int(kCollectionTask), int(CKel_MapperView::kInspectionTask)}) {
      const QString name = QString("data-not-send-%1-%2x%3")
                               .arg(taskType == kCollectionTask ? "collection" : "inspection")
                               .arg(screen.width())
                               .arg(screen.height());
      SCOPED_TRACE(name.toStdString());
      StartWith(taskType, 2, screen);
      if (taskType == kCollectionTask)
        QueuePole(1, 0, 500);
      else
        QueueArrival(1);
      OpenPage();
      ExpectNothingCut(page);
      const int feature = CDataBackupSender::kUnsentFeatureColumn;
      EXPECT_LE(List().columnViewportPosition(feature) + List().columnWidth(feature),
                List().viewport()->width());
      SaveUiPicture(sheet->grab().toImage(), name);
      ClosePage();
      Restart();
    }
  }
}

}  // namespace
}  // namespace fault_test
