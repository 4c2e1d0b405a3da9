// A collection task submitted from its completion details in the real
// program while logged out: the login offered and made at the data-server
// simulator, the submission it receives, and the frame's notice when the
// server accepts it.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "login/dlg_login.h"
#include "peer_program.h"
#include "server_fixture.h"
#include "task_dialogs/dlg_task_comp_info.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"

namespace program_test {
namespace {

using Dlg = CDlgTaskCompInfo;

// The cast is unchecked, so `id` must name a push button of `dialog`. The click is delivered
// synchronously: a handler that runs a modal dialog finishes before Press returns.
void Press(CDialog& dialog, int id) {
  QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(id)), Qt::LeftButton);
}

void SetText(CDialog& dialog, int id, const QString& text) {
  static_cast<QLineEdit*>(dialog.GetDlgItem(id))->setText(text);
}

class TaskSubmit : public ServerTest {
 protected:
  // Scripts and queued answers live outside the fixture, and a leftover dialog script would hold
  // references to locals of a finished test.
  void TearDown() override {
    ClearDialogScripts();
    ClearMessageBoxScript();
    ServerTest::TearDown();
  }
};

TEST_F(TaskSubmit, TheLoginOfferedGoesBeforeTheSubmissionWhoseAcceptanceTheFrameShows) {
  // The server answers the submission it receives as accepted.
  const std::vector<std::uint8_t> accepted = makeFrame(10, Body().text("", 128).u32(26).bytes);
  // Two steps in order: wait for a frame of type 9, then send `accepted`, so the reply cannot come
  // before the submission.
  DataServer server({R"({"wait_type": 9})", SendStep(accepted)});
  CMainFrame& frame = StartNetwork(server);
  // What the start-up showed and ran.
  ClearMessageBoxScript();
  // The checks below expect exactly one message box and two dialogs, so none from before may
  // remain.
  ClearDialogScripts();
  ASSERT_TRUE(CreateProject(frame, L"任务甲"));
  Geo_string ledger;
  frame.GetView()->GetWorkspaceMgr()->GetLedgerDbPath(ledger);
  const ombrix_test::ProgramRun made =
      ombrix_test::RunProgram({"sqlite3", Geo_ToUTF8(ledger), "create table 线路(使用者 text)"});
  ASSERT_EQ(made.status, 0) << made.errors;

  // Scripted before RunDialog, which returns only when its dialog is done: pressing submit there
  // raises the question, the queued IDYES leads to the login, and this script fills it in. A
  // failed ASSERT in here leaves only the lambda, not the test.
  ScriptDialog(CDlgLogin::kTemplateId, [&](CDialog& login) {
    SetText(login, CDlgLogin::IDC_EDIT_ADDRESS, QStringLiteral("127.0.0.1"));
    SetText(login, CDlgLogin::IDC_EDIT_PORT, QString::number(server.port()));
    SetText(login, CDlgLogin::IDC_EDIT_USER, QStringLiteral("survey01"));
    SetText(login, CDlgLogin::IDC_EDIT_PASSWORD, QStringLiteral("field-pass"));
    Press(login, CDlgLogin::IDC_BUTTON_LOGIN);
    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetServerLink().isLog(); }));
    ASSERT_TRUE(Eventually([&] { return !login.isVisible(); }));
  });
  ScriptDialog(Dlg::IDD, [](CDialog& dialog) { Press(dialog, Dlg::IDC_BUTTON_SUBMIT); });
  QueueMessageBoxAnswer(IDYES);
  RunDialog(Dlg::IDD, frame.GetView());

  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"尚未登录到服务器，是否登录并提交任务？");
  // The login comes second because it is opened from within the completion details.
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{Dlg::IDD, CDlgLogin::kTemplateId}));
  CDlgProcessMsg* notice = frame.GetProcessMsg();
  ASSERT_TRUE(PumpUntil(frame, [&] { return notice->isVisible(); }));
  EXPECT_EQ(notice->GetText(), L"任务提交成功！");
  const std::vector<std::string> submissions = FramesOfType(server, 9);
  ASSERT_EQ(submissions.size(), 1u);
  EXPECT_EQ(ombrix_test::JsonField(submissions[0], "length"), "459");
  EXPECT_EQ(ombrix_test::JsonField(submissions[0], "idFrom"), "258");
  // JsonField hands back the JSON text with its escapes kept: 任务甲 is U+4EFB, U+52A1, U+7532.
  EXPECT_EQ(ombrix_test::JsonField(submissions[0], "taskName"), "\\u4efb\\u52a1\\u7532");
  EXPECT_EQ(ombrix_test::JsonField(submissions[0], "taskState"), "26");
}

}  // namespace
}  // namespace program_test
