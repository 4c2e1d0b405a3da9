// Server messages handed on to the open network-mode dialogs: the meter
// page, the unsent-data list and the task chooser, found through their
// process-wide pointers; with none open nothing happens. The meter dialog
// itself against the data-server simulator.

#include <cstdio>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "login/dlg_login.h"
#include "meters/dlg_fill_meter.h"
#include "meters/dlg_meter_info.h"
#include "meters/dlg_tab_meter.h"
#include "meters/meter_text.h"
#include "server_fixture.h"
#include "ui/list_ctrl_cl.h"

namespace program_test {
namespace {

class DialogRouting : public ProgramTest {};

// The meter page and the unsent-data list in one, taking their places
// while it lives.
class NetworkDialogsDouble : public IMeterTabDlg, public IDataNotSendDlg {
 public:
  NetworkDialogsDouble() {
    RegisteredHost<IMeterTabDlg>::Register(this);
    RegisteredHost<IDataNotSendDlg>::Register(this);
  }
  ~NetworkDialogsDouble() {
    RegisteredHost<IMeterTabDlg>::Leave(this);
    RegisteredHost<IDataNotSendDlg>::Leave(this);
  }
  NetworkDialogsDouble(const NetworkDialogsDouble&) = delete;
  NetworkDialogsDouble& operator=(const NetworkDialogsDouble&) = delete;

  void SetMeterData(const Comm_Meter& meter) override {
    calls.push_back("meter " + std::to_string(meter.id));
  }
  void OnSendInfo(const Comm_DataSendInfo& info) override {
    calls.push_back(std::string("info ") + info.projectName);
  }
  void OnSendInfoGroup(const Comm_DataSendInfo_Group& infos) override {
    calls.push_back("infos " + std::to_string(infos.items.size()));
  }

  std::vector<std::string> calls;
};

TEST_F(DialogRouting, RecordsReachTheOpenDialogsOnly) {
  Comm_Meter first, second;
  first.id = 11;
  second.id = 12;
  Comm_Meter_Group meters;
  Comm_Meter_Group noMeters;
  meters.items = {first, second};
  Comm_DataSendInfo info;
  std::snprintf(info.projectName, sizeof info.projectName, "%s", "p1");
  Comm_DataSendInfo_Group infos;
  infos.items = {info, info, info};
  const struct {
    int32_t type;
    void* record;
    std::vector<std::string> calls;  // with the dialogs open
  } cases[] = {
      {36, &meters, {"meter 11"}},  // the first record only
      {36, &noMeters, {}},         {36, nullptr, {}},         {42, &info, {"info p1"}},
      {42, nullptr, {}},           {43, &infos, {"infos 3"}}, {43, nullptr, {}},
  };
  CMainFrame& frame = Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    {
      NetworkDialogsDouble dialogs;
      EXPECT_TRUE(frame.update(0, c.type, c.record, 1000, 0));
      EXPECT_EQ(dialogs.calls, c.calls);
    }
    // No dialog open: answered all the same.
    EXPECT_TRUE(frame.update(0, c.type, c.record, 1000, 0));
  }
}

class MeterRouting : public ServerTest {};

// The meter dialog's query goes out, and the server's answer reaches both
// pages of the dialog, a customer number that fills its field included.
TEST_F(MeterRouting, TheAnswerToAMeterQueryFillsTheMeterPages) {
  DataServer server({}, {},
                    R"({"meters": [{"gid": "12345678901234567890123456789012",)"
                    R"( "usr": "李建国", "numpre": 120.5, "amtpre": 9.5, "amtpre3": 7,)"
                    R"( "ratio1": 0.6}]})");
  CMainFrame& frame = StartOnline(server);
  CDlgTabMeter dialog(L"12345678901234567890123456789012", &frame.GetServerLink(), &frame);
  dialog.show();
  CDlgFillMeter& page = *dialog.GetFillPage();
  QTest::mouseClick(static_cast<QPushButton*>(page.GetDlgItem(CDlgFillMeter::IDC_QUERY)),
                    Qt::LeftButton);
  auto* list = static_cast<CListCtrlCl*>(dialog.GetInfoPage()->GetDlgItem(CDlgMeterInfo::IDC_LIST));
  ASSERT_TRUE(PumpUntil(frame, [&] { return !list->GetItemText(0, 1).empty(); }));
  EXPECT_EQ(list->GetItemText(0, 1), L"12345678901234567890123456789012");
  EXPECT_EQ(list->GetItemText(2, 1), L"李建国");
  EXPECT_EQ(list->GetItemText(5, 1), L"0.60");
  const auto value = [&](int id) {
    return static_cast<QLineEdit*>(page.GetDlgItem(id))->text().toStdString();
  };
  EXPECT_EQ(value(CDlgFillMeter::IDC_LAST_READING), "120.50");
  EXPECT_EQ(value(CDlgFillMeter::IDC_USAGE_1), "9.50");
  EXPECT_EQ(value(CDlgFillMeter::IDC_USAGE_3), "7.00");
  EXPECT_EQ(MeterFieldText(page.GetRecord().gid), L"12345678901234567890123456789012");
  const std::vector<std::string> queries = FramesOfType(server, 37);
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(ombrix_test::JsonField(queries[0], "idFrom"), std::to_string(0x0102));
}

TEST_F(DialogRouting, TheLoginDialogShowsTheAnswerAndClosesAfterASuccess) {
  CMainFrame& frame = Start();
  const struct {
    std::uint32_t result;
    const wchar_t* text;
    int progress;
  } cases[] = {{12, L"密码错误！！", 0}, {15, L"", 0}, {10, L"登录成功！", 100}};
  CDlgLogin login(&frame);
  login.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    login.SetProgress(50);
    Comm_LoginAck ack;
    ack.terminalId = 0x0102;
    ack.result = c.result;
    EXPECT_TRUE(frame.update(0, 2, &ack, 1000, 0));
    EXPECT_EQ(login.GetStatusText(), Geo_string(c.text));
    EXPECT_EQ(login.GetProgress(), c.progress);
  }
  EXPECT_TRUE(login.isVisible());
  EXPECT_TRUE(Eventually([&] { return !login.isVisible(); }));
  EXPECT_EQ(login.result(), IDOK);
}

}  // namespace
}  // namespace program_test
