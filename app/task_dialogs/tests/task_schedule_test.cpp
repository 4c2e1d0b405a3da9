// The task schedule: "TaskRecord.csv" files in GBK and in UTF-16 with the
// byte-order mark shown in the schedule dialog, and the dialog the program
// runs by its template id for the open project.

#include <fstream>

#include "dialog_tidiness.h"
#include "geo_path.h"
#include "server_fixture.h"
#include "task_dialogs/dlg_task_schedule.h"
#include "temp_folder.h"
#include "ui/dialog_registry.h"
#include "ui/list_ctrl_cl.h"
#include "ui_pictures.h"

namespace program_test {
namespace {

// What a list shows, as plain texts. The defaulted comparison lets one EXPECT_EQ check headers and
// cells together, and Shown{} stands for a list with neither columns nor rows.
struct Shown {
  std::vector<std::wstring> columns;
  std::vector<std::vector<std::wstring>> rows;
  bool operator==(const Shown&) const = default;
};

Shown ShownBy(CListCtrlCl& list) {
  Shown shown;
  for (int column = 0; column < list.GetColumnCount(); ++column)
    shown.columns.push_back(list.horizontalHeaderItem(column)->text().toStdWString());
  for (int row = 0; row < list.GetItemCount(); ++row) {
    shown.rows.emplace_back();
    for (int column = 0; column < list.GetColumnCount(); ++column)
      shown.rows.back().push_back(list.GetItemText(row, column));
  }
  return shown;
}

// The text in GBK, or in UTF-16LE after the byte-order mark.
std::string Encoded(const std::wstring& text, bool utf16) {
  if (!utf16) return Geo_string(text).toMultiByte();
  std::string bytes = "\xFF\xFE";
  // One 16-bit unit per character, low byte first: 一 (U+4E00) becomes 00 4E. There are no
  // surrogate pairs, so where wchar_t is wider than 16 bits the text must stay within U+FFFF.
  for (const wchar_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// The list is read after show(), and its texts are copied out because the dialog ends with this
// function.
Shown ShowSchedule(const fs::path& path) {
  CDlgTaskSchedule dialog(nullptr, Geo_PathFromNative(path.string()));
  dialog.show();
  return ShownBy(*dialog.GetList());
}

// A header of five fields leaves columns 2, 3 and 5. The record "8,T02" is shorter than that
// header and gives no row, while the sixth field "extra" has no column and is dropped. A header of
// one field leaves no column, and then even "2,3" gives no row.
TEST(TaskSchedule, ShowsTheFieldsOfTheRecordsButTheFirstAndTheFourth) {
  const ombrix_test::TempFolder folder;
  const struct {
    const char* name;
    std::wstring text;
    Shown shown;
  } cases[] = {
      {"header and records",
       L"id,name,plan,code,state\r\n7,T01,2016-06-30,x9,open\r\n8,T02\r\n\r\n"
       L"9,T03,2016-07-01,y1,closed,extra\n",
       {{L"name", L"plan", L"state"},
        {{L"T01", L"2016-06-30", L"open"}, {L"T03", L"2016-07-01", L"closed"}}}},
      {"Chinese texts",
       L"编号,杆塔,计划日期,代码,状态\n1,一号杆,2016-06-30,a,未巡检\n",
       {{L"杆塔", L"计划日期", L"状态"}, {{L"一号杆", L"2016-06-30", L"未巡检"}}}},
      {"two header fields", L"id,name\n1,a\n2\n", {{L"name"}, {{L"a"}}}},
      {"a header of one field", L"id\n1\n2,3\n", {}},
      {"only empty lines", L"\r\n\r\n", {}},
  };
  for (const auto& c : cases) {
    for (const bool utf16 : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (utf16 ? " UTF-16" : " GBK"));
      const fs::path path = fs::path(folder.path()) / "TaskRecord.csv";
      // The stream is a temporary, so the file is closed before the dialog reads it. Binary mode
      // keeps line ends and UTF-16 bytes as given, and each pass replaces the previous file.
      std::ofstream(path, std::ios::binary) << Encoded(c.text, utf16);
      EXPECT_EQ(ShowSchedule(path), c.shown);
    }
  }
  // A file that does not exist shows the same as one with only empty lines.
  EXPECT_EQ(ShowSchedule(fs::path(folder.path()) / "missing.csv"), Shown{});
}

class ScheduleOfTheOpenProject : public ServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScheduleOfTheOpenProject, IsTheDialogOfItsTemplateId) {
  CMainFrame& frame = Start(GetParam() ? QSize(480, 640) : QSize(240, 320));
  ASSERT_TRUE(CreateProject(frame, L"巡检一"));
  Geo_string projects;
  frame.GetView()->GetWorkspaceMgr()->GetProjectsFolder(projects);
  // Written before the dialog is made, into the folder named after the project. The header has six
  // fields here, so the sixth gets a column, unlike "extra" above.
  std::ofstream(fs::path(Geo_ToUTF8(projects)) / Geo_ToUTF8(L"巡检一") / "TaskRecord.csv",
                std::ios::binary)
      << Encoded(
             L"编号,杆塔,计划日期,代码,状态,备注\n1,一号杆,2016-06-30,a,未巡检,无\n"
             L"2,二号杆,2016-07-01,b,已巡检,复查\n",
             true);
  const std::unique_ptr<CDialog> dialog = MakeDialog(CDlgTaskSchedule::IDD, &frame);
  ASSERT_TRUE(dialog);
  dialog->show();
  // The cast is unchecked: it relies on the registry making this class for the id.
  auto& schedule = static_cast<CDlgTaskSchedule&>(*dialog);
  EXPECT_EQ(ShownBy(*schedule.GetList()),
            (Shown{{L"杆塔", L"计划日期", L"状态", L"备注"},
                   {{L"一号杆", L"2016-06-30", L"未巡检", L"无"},
                    {L"二号杆", L"2016-07-01", L"已巡检", L"复查"}}}));
  EXPECT_EQ(dialog->size(), AssumedScreenSize());
  ExpectTidy(*dialog, CDlgTaskSchedule::IDC_LIST_SCHEDULE);
  SaveUiPicture(OnScreen(*dialog), "task-schedule-" + Resolution(GetParam()));

  // No project open: an empty list.
  frame.GetView()->GetWorkspaceMgr()->CloseProject();
  const std::unique_ptr<CDialog> empty = MakeDialog(CDlgTaskSchedule::IDD, &frame);
  empty->show();
  EXPECT_EQ(ShownBy(*static_cast<CDlgTaskSchedule&>(*empty).GetList()), Shown{});
}

// False runs at 240 by 320 as "Normal", true at 480 by 640 as "HiRes".
INSTANTIATE_TEST_SUITE_P(Screens, ScheduleOfTheOpenProject, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace program_test
