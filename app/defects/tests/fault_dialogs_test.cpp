// The defect list and the defect tab in the program started off screen in
// the network working mode, over inspection and repair projects, their
// upload records sent to the data-server simulator and read back by the
// built codec library: what a new, changed, deleted or repaired defect
// leaves in the defect database, the overlay layers and the backup
// database, what the server receives, and what keeps the dialogs open.

#include <map>

#include "codec_decode.h"
#include "defects/fault_work.h"
#include "fault_work_fixture.h"
#include "features/dlg_tab_attritute.h"
#include "geo_gbk_field.h"
#include "geo_utf8.h"
#include "ui/ce_button_st.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"
#include "upload/data_backup_sender.h"
#include "upload/upload_photos.h"

namespace fault_test {
namespace {

using backup_test::DecodeWithCodec;

constexpr int kSubmit = CDlgTabFaultsInfo::IDC_SUBMIT;

// The records of `type` the codec decodes from the frames received.
std::vector<Comm_Defect> DecodeAll(const std::vector<std::vector<std::uint8_t>>& frames, int type) {
  std::vector<Comm_Defect> records;
  for (const auto& frame : frames) {
    const std::optional<Comm_Defect> record =
        DecodeWithCodec<Comm_Defect>(static_cast<std::uint16_t>(type), frame);
    EXPECT_TRUE(record);
    if (record) records.push_back(*record);
  }
  return records;
}

std::wstring Text(const char* field, std::size_t width) {
  Geo_string text;
  Geo_ReadGbkField(field, width, text);
  return text;
}

class FaultDialogs : public FaultWorkTest {
 protected:
  // Runs the list and adds one defect of the levels typed with the photo
  // named; whether the tab ended with the defect submitted.
  bool AddDefect(const std::vector<QString>& levels, const std::wstring& photo) {
    bool submitted = false;
    ScriptTab([&](CDlgTabFaultsInfo& tab) {
      TypeLevels(tab, levels);
      tab.GetPhotoPage()->SetFileName(photo);
      Press(tab, kSubmit);
      submitted = tab.result() == IDOK;
    });
    RunList(1, [](CDlgFaultInfo& list) {
      Press(list, CDlgFaultInfo::IDC_ADD);
      list.EndDialog(IDCANCEL);
    });
    return submitted;
  }
  // Runs `edit` while the backup refuses to store or drop a record of
  // `table`, which leaves the files as a death before the store does, then
  // opens P1 again.
  void RunRefusedThenReopen(const std::string& table, const std::function<void()>& edit) {
    Sql(BackupDb(), "create trigger refuse before insert on " + table +
                        " begin select raise(abort, 'full'); end; create trigger keep before "
                        "delete on " +
                        table + " begin select raise(abort, 'full'); end");
    edit();
    Sql(BackupDb(), "drop trigger refuse; drop trigger keep");
    std::vector<Geo_string> errors;
    EXPECT_TRUE(view->OpenProject(L"P1", errors));
  }
  std::vector<Comm_Defect> Sent(int type, std::size_t count) {
    EXPECT_TRUE(AwaitServer(*server, [&] { return FramesOfType(type).size() >= count; }));
    return DecodeAll(FramesOfType(type), type);
  }
};

TEST_F(FaultDialogs, ANewDefectIsStoredMarkedQueuedAndSentWithItsPhoto) {
  StartInTask(CKel_MapperView::kInspectionTask);
  StartServer();
  GoOnline();
  const fs::path photo = WritePhoto("57_1370075415.jpg", 3000);
  ASSERT_TRUE(AddDefect({"线路", "杆塔", "横担", "锈蚀"}, L"57_1370075415.jpg"));
  // The second defect of the pole draws no second mark; a photo whose file
  // is gone is dropped before the defect is stored.
  ASSERT_TRUE(AddDefect({"线路", "杆塔", "绝缘子", "破损"}, L"gone.jpg"));
  const std::wstring levels = L"线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*";
  EXPECT_EQ(Sql(FaultDb(), "select faultID, featureID, faultInfo, picture_name from \"杆塔\""),
            "1|" + std::to_string(pole) + "|" + Geo_ToUTF8(levels) + "|57_1370075415.jpg\n2|" +
                std::to_string(pole) + "|线路*#*杆塔*#*绝缘子*#**#**#*破损*#**#*|");
  EXPECT_EQ(Marks("RenderFault"), "1");
  EXPECT_EQ(BackupIds("BACKUP_INSPECT"), "杆塔_1_0.insp\n杆塔_2_0.insp");

  const std::vector<Comm_Defect> sent = Sent(30, 2);
  ASSERT_EQ(sent.size(), 2u);
  const std::uint32_t photoBlock = GetPhotoPackSize({Geo_string(photo.wstring())});
  const struct {
    std::uint32_t faultId;
    std::wstring faultInfo;
    std::uint32_t photoBlock;
  } expected[] = {{1, levels, photoBlock}, {2, L"线路*#*杆塔*#*绝缘子*#**#**#*破损*#**#*", 0}};
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].faultId, expected[i].faultId);
    EXPECT_EQ(sent[i].geoId, std::uint32_t(pole));
    EXPECT_EQ(sent[i].senderId, 0x0102u);
    EXPECT_EQ(sent[i].disType, 0u);
    EXPECT_EQ(Text(sent[i].faultInfo, sizeof sent[i].faultInfo), expected[i].faultInfo);
    EXPECT_EQ(Text(sent[i].layerName, sizeof sent[i].layerName), L"杆塔");
    EXPECT_EQ(Text(sent[i].projectName, sizeof sent[i].projectName), L"P1");
    EXPECT_EQ(sent[i].dataLength, expected[i].photoBlock);
    EXPECT_EQ(sent[i].data.size(), expected[i].photoBlock);
  }
  EXPECT_EQ(FileBytes(Path("server-photos") / "57_1370075415.jpg"), FileBytes(photo));
}

TEST_F(FaultDialogs, ALevelTextTheServerCouldNotReadBackIsRefused) {
  StartInTask(CKel_MapperView::kInspectionTask);
  EXPECT_FALSE(AddDefect({"a*#*b"}, L""));
  EXPECT_EQ(Boxes(),
            (std::vector<std::wstring>{L"确定要提交当前巡检记录吗？", L"缺陷描述含有非法字符！"}));
  EXPECT_EQ(Sql(FaultDb(), "select count(*) from \"杆塔\""), "0");
  EXPECT_EQ(Marks("RenderFault"), "0");
  EXPECT_EQ(frame->GetUploadQueue().InspectQueue().size(), 0u);
}

TEST_F(FaultDialogs, AnEditQueuesAChangeOfTheSameDefectAndViewingCannotSubmit) {
  StartInTask(CKel_MapperView::kInspectionTask);
  StartServer();
  GoOnline();
  ASSERT_TRUE(AddDefect({"线路", "杆塔", "横担", "锈蚀"}, L""));
  ScriptTab([&](CDlgTabFaultsInfo& tab) {
    EXPECT_EQ(tab.GetForm()->GetLevelCombo(3)->currentText(), "横担");
    TypeLevels(tab, {"线路", "杆塔", "横担", "断裂"});
    Press(tab, kSubmit);
  });
  RunList(1, [](CDlgFaultInfo& list) {
    int row = 0;
    list.GetList()->SelectRow(row);
    QTest::mouseClick(list.GetList()->GetRowButton(1), Qt::LeftButton);
    list.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(Sql(FaultDb(), "select faultID, faultInfo from \"杆塔\""),
            "1|线路*#*杆塔*#*横担*#**#**#*断裂*#**#*");
  const std::vector<Comm_Defect> sent = Sent(30, 2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].faultId, 1u);
  EXPECT_EQ(sent[1].disType, 2u);
  EXPECT_EQ(Text(sent[1].faultInfo, sizeof sent[1].faultInfo),
            L"线路*#*杆塔*#*横担*#**#**#*断裂*#**#*");

  // Viewing: nothing can be submitted or photographed.
  bool viewed = false;
  ScriptTab([&](CDlgTabFaultsInfo& tab) {
    viewed = true;
    EXPECT_FALSE(tab.GetDlgItem(kSubmit)->isEnabled());
    EXPECT_FALSE(tab.GetPhotoPage()->GetDlgItem(CDlgFaultPicture::IDC_TAKE_PHOTO)->isEnabled());
    EXPECT_FALSE(tab.GetForm()->GetLevelCombo(1)->isEnabled());
    EXPECT_EQ(tab.GetForm()->GetLevelCombo(6)->currentText(), "断裂");
  });
  RunList(1, [](CDlgFaultInfo& list) {
    int row = 0;
    list.GetList()->SelectRow(row);
    Press(list, CDlgFaultInfo::IDC_VIEW);
    list.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(viewed);
}

// No to the question, or a store the database refuses, keeps the tab open
// with nothing queued or marked.
TEST_F(FaultDialogs, NoOrARefusedStoreKeepsTheTabOpenAndQueuesNothing) {
  StartInTask(CKel_MapperView::kInspectionTask);
  const std::string stored = "a*#*b*#*c*#*d*#*e*#*f*#*g*#*h";
  Sql(FaultDb(), "insert into \"杆塔\"(featureID, faultInfo, picture_name) values(" +
                     std::to_string(pole) + ", '" + stored + "', '')");
  const struct {
    const char* name;
    int mode;
    const char* trigger;  // on the defect table, or none
    int answer;
  } cases[] = {
      {"new, No", CDlgTabFaultsInfo::kNew, nullptr, IDNO},
      {"edit, No", CDlgTabFaultsInfo::kEdit, nullptr, IDNO},
      {"new, insert refused", CDlgTabFaultsInfo::kNew, "before insert", IDYES},
      {"edit, update refused", CDlgTabFaultsInfo::kEdit, "before update", IDYES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.trigger)
      Sql(FaultDb(), std::string("create trigger refuse ") + c.trigger +
                         " on \"杆塔\" begin select raise(abort, '不许写入'); end");
    ClearMessageBoxScript();
    QueueMessageBoxAnswer(c.answer);
    bool open = false;
    ScriptTab([&](CDlgTabFaultsInfo& tab) {
      Press(tab, kSubmit);
      open = tab.isVisible();
    });
    CDlgTabFaultsInfo tab;
    tab.SetMode(c.mode);
    tab.SetLayerName(kPoleLayer);
    tab.SetFeatureId(pole);
    tab.SetFaultId(1);
    EXPECT_EQ(tab.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(Sql(FaultDb(), "select count(*), faultInfo from \"杆塔\""), "1|" + stored);
    EXPECT_EQ(BackupIds("BACKUP_INSPECT"), "");
    EXPECT_EQ(Sql(BackupDb(), "select count(*) from BACKUP_FAULT_EDIT"), "0");
    EXPECT_EQ(frame->GetUploadQueue().InspectQueue().size(), 0u);
    EXPECT_EQ(Marks("RenderFault"), "0");
    const std::vector<std::wstring> boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.trigger ? 2u : 1u);
    if (c.trigger) {
      EXPECT_NE(boxes[1].find(L"不许写入"), std::wstring::npos);
    }
    Sql(FaultDb(), "drop trigger if exists refuse");
  }
}

// The program dies once the defect database holds an edit and before the
// backup holds its record (here the backup refuses the record, which
// leaves the files as such a death does; the record queued in memory dies
// with the program): at the next opening the record is queued and stored
// as the defect database holds the defect.
TEST_F(FaultDialogs, AnEditWhoseRecordTheProgramDiedBeforeStoringIsQueuedAtTheNextOpening) {
  const auto edit = [&](CDlgFaultInfo& list, int button) {
    int row = 0;
    list.GetList()->SelectRow(row);
    QTest::mouseClick(list.GetList()->GetRowButton(button), Qt::LeftButton);
    list.EndDialog(IDCANCEL);
  };
  // A note of an edit of defect 1, as the backup keeps it.
  const auto note = [&](int operation, const std::string& text) {
    Sql(BackupDb(), "insert into BACKUP_FAULT_EDIT values('', '杆塔', " + std::to_string(pole) +
                        ", 1, " + std::to_string(operation) + ", '" + text + "', '', 0, '')");
  };
  const char* const kAddedFirst = "杆塔_1_0.insp|线路*#**#**#**#**#**#**#*";
  const struct {
    const char* name;
    bool addedFirst;  // a defect added and queued before
    std::function<void()> run;
    const char* rows;  // data id and text of the backup's rows at the next opening
  } cases[] = {
      {"new", false,
       [&] {
         ASSERT_TRUE(AddDefect({"线路", "杆塔", "横担", "锈蚀"}, L""));
       },
       "杆塔_1_0.insp|线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*"},
      {"changed", true,
       [&] {
         ScriptTab([&](CDlgTabFaultsInfo& tab) {
           TypeLevels(tab, {"线路", "杆塔", "横担", "断裂"});
           Press(tab, kSubmit);
         });
         RunList(1, [&](CDlgFaultInfo& list) { edit(list, 1); });
       },
       "杆塔_1_0.insp|线路*#*杆塔*#*横担*#**#**#*断裂*#**#*\n"
       "杆塔_1_2.insp|线路*#*杆塔*#*横担*#**#**#*断裂*#**#*"},
      {"deleted", true, [&] { RunList(1, [&](CDlgFaultInfo& list) { edit(list, 0); }); },
       "杆塔_1_1.insp|"},
      // Died after the note, before the defect database took the edit.
      {"new, never stored", true, [&] { note(0, ""); }, kAddedFirst},
      {"changed, never stored", true, [&] { note(2, "线路*#*杆塔*#**#**#**#**#**#*"); },
       kAddedFirst},
      {"deleted, never made", true, [&] { note(1, ""); }, kAddedFirst},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartInTask(CKel_MapperView::kInspectionTask);
    if (c.addedFirst) {
      ASSERT_TRUE(AddDefect({"线路"}, L""));
    }
    RunRefusedThenReopen("BACKUP_INSPECT", c.run);
    EXPECT_EQ(Sql(BackupDb(), "select dataid, faultinfo from BACKUP_INSPECT order by dataid"),
              c.rows);
    EXPECT_EQ(Sql(BackupDb(), "select count(*) from BACKUP_FAULT_EDIT"), "0");
    Restart();
  }
}

// A defect the server did not store, deleted while logged out: the notice
// waits in the backup in place of the add, goes out after the login, and
// its acknowledgement removes it.
TEST_F(FaultDialogs, ADeletionOutlivesTheLinkAndSupersedesTheUnconfirmedAdd) {
  StartInTask(CKel_MapperView::kInspectionTask);
  StartServer(R"("upload_result": 31)");
  GoOnline();
  ASSERT_TRUE(AddDefect({"线路"}, L""));
  ASSERT_TRUE(AwaitServer(*server, [&] {
    for (const std::string& line : server->logLines())
      if (ombrix_test::JsonField(line, "dir") == "out" &&
          ombrix_test::JsonField(line, "type") == "21")
        return true;
    return false;
  }));
  EXPECT_EQ(BackupIds("BACKUP_INSPECT"), "杆塔_1_0.insp");
  CMapComm& link = frame->GetServerLink();
  link.setLog(false);
  link.disCon();
  RunList(1, [](CDlgFaultInfo& list) {
    EXPECT_EQ(list.GetDlgItem(CDlgFaultInfo::IDC_COUNT)->property("text").toString(), "共1条");
    int row = 0;
    list.GetList()->SelectRow(row);
    QTest::mouseClick(list.GetList()->GetRowButton(0), Qt::LeftButton);
    EXPECT_EQ(list.GetList()->GetItemCount(), 0);
    EXPECT_EQ(list.GetDlgItem(CDlgFaultInfo::IDC_COUNT)->property("text").toString(), "共0条");
    list.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(Sql(FaultDb(), "select count(*) from \"杆塔\""), "0");
  EXPECT_EQ(BackupIds("BACKUP_INSPECT"), "杆塔_1_1.insp");

  // A server that stores what it gets, after a new login.
  const std::size_t before = FramesOfType(30).size();
  server.reset();
  fs::remove_all(Path("server-frames"));
  StartServer();
  GoOnline();
  const std::vector<Comm_Defect> sent = Sent(30, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(sent[0].disType, 1u);
  EXPECT_EQ(sent[0].faultId, 1u);
  EXPECT_EQ(sent[0].dataLength, 0u);
  EXPECT_EQ(Text(sent[0].layerName, sizeof sent[0].layerName), L"杆塔");
  ASSERT_TRUE(PumpUntil([&] { return BackupIds("BACKUP_INSPECT").empty(); }));
  // The re-queue timer finds nothing more to send.
  for (const auto& [id, entry] : frame->GetUploadQueue().Pending()) ADD_FAILURE() << Geo_ToUTF8(id);
  EXPECT_EQ(FramesOfType(30).size(), 1u);
}

TEST_F(FaultDialogs, ConfirmingTheListReportsThePoleInspectedOnce) {
  StartInTask(CKel_MapperView::kInspectionTask);
  const auto inPlaceRows = [&] { return BackupIds("BACKUP_INPLACE"); };
  const std::string reported = "杆塔_" + std::to_string(pole) + ".inplace";
  const struct {
    const char* name;
    bool closeWindow;
    int answer;
    bool open;          // the list after the answer
    const char* rows;   // in-place rows after it
    const char* marks;  // RenderInplace marks after it
    bool asked;
  } cases[] = {
      {"OK, No", false, IDNO, true, "", "0", true},
      {"close, No", true, IDNO, false, "", "0", true},
      {"OK, Yes", false, IDYES, false, "r", "1", true},
      {"once more", false, IDYES, false, "r", "1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxScript();
    QueueMessageBoxAnswer(c.answer);
    bool open = false;
    RunList(1, [&](CDlgFaultInfo& list) {
      if (c.closeWindow)
        list.reject();
      else
        list.OnCommand(IDOK);
      open = list.isVisible();
      if (open) list.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"确定当前杆塔没有缺陷？"});
    EXPECT_EQ(inPlaceRows(), std::string(c.rows).empty() ? "" : reported);
    EXPECT_EQ(Marks("RenderInplace"), c.marks);
  }
  EXPECT_EQ(frame->GetUploadQueue().InPlaceQueue().size(), 1u);
}

// Read-only, the list adds, deletes, edits and reports nothing.
TEST_F(FaultDialogs, AReadOnlyListOnlyShows) {
  StartInTask(CKel_MapperView::kInspectionTask);
  Sql(FaultDb(), "insert into \"杆塔\"(featureID, faultInfo, picture_name) values(" +
                     std::to_string(pole) + ", 'a*#*b*#*c*#*d*#*e*#*f*#*g*#*h', 'p.jpg')");
  ClearMessageBoxScript();
  RunList(0, [](CDlgFaultInfo& list) {
    EXPECT_FALSE(list.GetDlgItem(CDlgFaultInfo::IDC_ADD)->isEnabled());
    EXPECT_EQ(list.GetList()->GetRowButton(0), nullptr);
    EXPECT_EQ(list.GetList()->GetRowButton(1), nullptr);
    EXPECT_EQ(list.GetList()->GetColumnCount(), 11);
    EXPECT_EQ(list.GetList()->GetItemText(0, 10), L"p.jpg");
    list.OnCommand(IDOK);
  });
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(BackupIds("BACKUP_INPLACE"), "");
  EXPECT_EQ(Marks("RenderInplace"), "0");
}

TEST_F(FaultDialogs, ARepairIsConfirmedSentAsType31AndReportsNoArrival) {
  StartInTask(CKel_MapperView::kRepairTask,
              "(1, '线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*一般', '未处理', '')");
  const std::string pole57 = std::to_string(pole);
  Sql(FaultDb(), "update \"杆塔\" set featureID = " + pole57);
  StartServer();
  GoOnline();
  int tabs = 0;
  ScriptTab([&](CDlgTabFaultsInfo& tab) {
    ++tabs;
    EXPECT_EQ(tab.GetDlgItem(kSubmit)->property("text").toString(), "确认抢修完成");
    EXPECT_FALSE(tab.GetForm()->GetLevelCombo(1)->isEnabled());
    // No keeps the tab open with nothing stored or queued.
    QueueMessageBoxAnswer(IDNO);
    Press(tab, kSubmit);
    EXPECT_TRUE(tab.isVisible());
    EXPECT_EQ(Sql(FaultDb(), "select repairResult from \"杆塔\""), "未处理");
    EXPECT_EQ(BackupIds("BACKUP_REPAIR"), "");
    Press(tab, kSubmit);
  });
  ClearMessageBoxScript();
  RunList(1, [&](CDlgFaultInfo& list) {
    EXPECT_EQ(list.GetDlgItem(CDlgFaultInfo::IDC_ADD)->property("text").toString(), "处理故障");
    EXPECT_EQ(list.GetList()->GetRowButton(0), nullptr);
    // Nothing selected: nothing to handle.
    Press(list, CDlgFaultInfo::IDC_ADD);
    EXPECT_EQ(tabs, 0);
    int row = 0;
    list.GetList()->SelectRow(row);
    Press(list, CDlgFaultInfo::IDC_ADD);
    EXPECT_EQ(list.GetList()->GetItemText(0, 10), L"已处理");
    list.OnCommand(IDOK);
  });
  EXPECT_EQ(tabs, 1);
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"确定当前故障已抢修好了吗？",
                                                L"确定当前故障已抢修好了吗？", L"更新成功！"}));
  EXPECT_EQ(Sql(FaultDb(), "select repairResult from \"杆塔\""), "已处理");
  const std::vector<Comm_Defect> sent = Sent(31, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].geoId, 1u);
  EXPECT_EQ(sent[0].faultId, 1u);
  EXPECT_EQ(sent[0].disType, 0u);
  EXPECT_EQ(Text(sent[0].faultInfo, sizeof sent[0].faultInfo), L"已处理");
  for (const auto& [id, entry] : frame->GetUploadQueue().Pending())
    EXPECT_EQ(id.find(L".inplace"), Geo_string::npos) << Geo_ToUTF8(id);
  EXPECT_EQ(frame->GetUploadQueue().InPlaceQueue().size(), 0u);
}

// The program dies once the defect database holds a repair and before the
// backup holds its record (the backup refuses the record, which leaves the
// files as such a death does): at the next opening the repair is queued as
// the defect database holds it. A noted repair the database never took, or
// took with another photo, queues nothing.
TEST_F(FaultDialogs, ARepairWhoseRecordTheProgramDiedBeforeStoringIsQueuedAtTheNextOpening) {
  // A note of a repair of defect 1 with the photo named, as the backup keeps it.
  const auto note = [&](const std::string& photo) {
    Sql(BackupDb(), "insert into BACKUP_FAULT_EDIT values('', '杆塔', 1, 1, 3, '已处理', '" +
                        photo + "', 0, '')");
  };
  const struct {
    const char* name;
    std::function<void()> run;
    const char* rows;  // data id, text and photo of the backup's rows at the next opening
  } cases[] = {
      {"repaired",
       [&] {
         WritePhoto("1_1.jpg", 300);
         ScriptTab([&](CDlgTabFaultsInfo& tab) {
           tab.GetPhotoPage()->SetFileName(L"1_1.jpg");
           Press(tab, kSubmit);
         });
         RunList(1, [&](CDlgFaultInfo& list) {
           int row = 0;
           list.GetList()->SelectRow(row);
           Press(list, CDlgFaultInfo::IDC_ADD);
           list.EndDialog(IDCANCEL);
         });
         EXPECT_EQ(Sql(FaultDb(), "select repairResult, picture_name from \"杆塔\""),
                   "已处理|1_1.jpg");
       },
       "杆塔_1_0.insp|已处理|1_1.jpg"},
      // Died after the note, before the defect database took the repair.
      {"noted, never stored", [&] { note(""); }, ""},
      {"noted, stored with another photo",
       [&] {
         note("1_1.jpg");
         Sql(FaultDb(), "update \"杆塔\" set repairResult = '已处理'");
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartInTask(CKel_MapperView::kRepairTask,
                "(1, '线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*一般', '未处理', '')");
    Sql(FaultDb(), "update \"杆塔\" set featureID = " + std::to_string(pole));
    RunRefusedThenReopen("BACKUP_REPAIR", c.run);
    EXPECT_EQ(Sql(BackupDb(), "select dataid, faultinfo, picturenames from BACKUP_REPAIR"), c.rows);
    EXPECT_EQ(Sql(BackupDb(), "select count(*) from BACKUP_FAULT_EDIT"), "0");
    Restart();
  }
}

// Outside collection work the attribute table's button 1377 shows the
// feature's defects through the program's factory, read-only.
TEST_F(FaultDialogs, TheAttributeTableShowsTheFeaturesDefectsReadOnly) {
  StartInTask(CKel_MapperView::kInspectionTask);
  Sql(FaultDb(), "insert into \"杆塔\"(featureID, faultInfo, picture_name) values(" +
                     std::to_string(pole) + ", 'a*#*b*#*c*#*d*#*e*#*f*#*g*#*h', '')");
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  ASSERT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
  const auto feature =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(pole, out); });
  ASSERT_TRUE(feature);
  std::vector<std::wstring> shown;
  ScriptDialog(CDlgFaultInfo::IDD, [&](CDialog& dialog) {
    auto& list = dynamic_cast<CDlgFaultInfo&>(dialog);
    shown = {list.GetLayerName(), std::to_wstring(list.GetFeatureId()),
             list.GetList()->GetItemText(0, 0)};
    EXPECT_FALSE(list.GetDlgItem(CDlgFaultInfo::IDC_ADD)->isEnabled());
    list.OnCommand(IDOK);
  });
  ScriptDialog(CDlgTabAttritute::IDD,
               [](CDialog& dialog) { Press(dialog, CDlgTabAttritute::IDC_LEDGER); });
  CDlgTabAttritute table(nullptr, &Workspace(), &frame->GetUploadQueue());
  table.SetLayerName(kPoleLayer);
  table.SetFeature(feature);
  table.DoModal();
  EXPECT_EQ(shown, (std::vector<std::wstring>{kPoleLayer, std::to_wstring(pole), L"1"}));
  EXPECT_EQ(BackupIds("BACKUP_INPLACE"), "");
}

// The list and both pages of the tab on the two screens.
TEST_F(FaultDialogs, TheListAndTheTabFitBothScreens) {
  for (const QSize screen : {QSize(480, 640), QSize(240, 320)}) {
    const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());
    SCOPED_TRACE(size.toStdString());
    StartInTask(CKel_MapperView::kInspectionTask, {}, screen);
    Sql(FaultDb(), "insert into \"杆塔\"(featureID, faultInfo, picture_name) values(" +
                       std::to_string(pole) + ", '线路*#*杆塔*#*横担*#**#**#*锈蚀*#**#*一般', '')");
    ScriptTab([&](CDlgTabFaultsInfo& tab) {
      ExpectTidy(tab, kSubmit);
      ExpectTidy(*tab.GetForm(), CDlgFillFaultInfo::IDC_FIRST_LEVEL);
      SaveUiPicture(OnScreen(tab), "fault-tab-form-" + size);
      tab.GetSheet()->SetCurSel(1);
      ExpectTidy(*tab.GetPhotoPage(), CDlgFaultPicture::IDC_TAKE_PHOTO);
      SaveUiPicture(OnScreen(tab), "fault-tab-photo-" + size);
    });
    RunList(1, [&](CDlgFaultInfo& list) {
      ExpectTidy(list, CDlgFaultInfo::IDC_ADD);
      int row = 0;
      list.GetList()->SelectRow(row);
      SaveUiPicture(OnScreen(list), "fault-list-" + size);
      QTest::mouseClick(list.GetList()->GetRowButton(1), Qt::LeftButton);
      list.EndDialog(IDCANCEL);
    });
    Restart();
  }
}

}  // namespace
}  // namespace fault_test
