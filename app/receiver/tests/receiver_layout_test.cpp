// Both receiver dialogs on both screens: every control inside the dialog,
// none over another (a group box holds its controls), every text inside
// its control. With OMBRIX_UI_PICTURES naming a folder, each screen is
// also saved there as a PNG.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "dlg_ntrip_set.h"
#include "dlg_port_setting.h"
#include "receiver_fixture.h"
#include "screen_metrics.h"
#include "screen_mode.h"
#include "ui_pictures.h"

namespace {

using namespace receiver_test;

int TextWidth(const QWidget* control, const QString& text) {
  return control->fontMetrics().horizontalAdvance(text);
}

// The room a control's text needs beside its decoration.
int NeededWidth(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return TextWidth(label, label->text());
  if (auto* check = qobject_cast<QCheckBox*>(control))
    return TextWidth(check, check->text()) + check->height() + 4;
  if (auto* button = qobject_cast<QPushButton*>(control))
    return TextWidth(button, button->text()) + 4;
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, TextWidth(combo, combo->itemText(i)));
    return widest + combo->height();
  }
  return 0;
}

void ExpectTidy(CDialog& dialog, int anyId) {
  QWidget* area = dialog.GetDlgItem(anyId)->parentWidget();
  QList<QWidget*> controls;
  QList<QGroupBox*> groups;
  for (QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!control->isVisible()) continue;
    if (auto* group = qobject_cast<QGroupBox*>(control))
      groups << group;
    else
      controls << control;
  }
  ASSERT_FALSE(controls.isEmpty());
  for (QWidget* control : controls) {
    const std::string name = control->objectName().toStdString() + " " +
                             control->property("text").toString().toStdString();
    EXPECT_TRUE(area->rect().contains(control->geometry())) << name;
    for (QWidget* other : controls)
      if (other != control)
        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
            << name << " over " << other->objectName().toStdString();
    EXPECT_GE(control->height(), control->fontMetrics().height()) << name;
    EXPECT_LE(NeededWidth(control), control->width()) << name;
    // Inside the group box it begins in, below the box's title.
    for (QGroupBox* group : groups) {
      if (!group->geometry().contains(control->geometry().topLeft())) continue;
      EXPECT_TRUE(group->geometry().contains(control->geometry())) << name;
      EXPECT_GE(control->y(), group->y() + group->fontMetrics().height()) << name;
    }
  }
  for (QGroupBox* group : groups) {
    EXPECT_TRUE(area->rect().contains(group->geometry()));
    for (QGroupBox* other : groups)
      if (other != group) EXPECT_FALSE(group->geometry().intersects(other->geometry()));
  }
}

QString Resolution(bool hiRes) { return hiRes ? "480x640" : "240x320"; }

class ReceiverLayout : public ReceiverTest, public ::testing::WithParamInterface<bool> {
 protected:
  ScreenMode m_mode{GetParam()};
};

TEST_P(ReceiverLayout, PortSettings) {
  GpsConfig config = Global().GetGpsConfig();
  config.HardType = GNSS_SOURCE_SERIAL_NTRIP;
  config.Port = 7;
  config.Baud = 115200;
  Global().StoreGpsConfig(config);
  ScriptDialog(CDlgPortSetting::IDD, [](CDialog& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    ExpectTidy(dialog, CDlgPortSetting::IDC_COMBO_HARD_TYPE);
    SaveUiPicture(dialog.grab().toImage(), "port-settings-" + Resolution(GetParam()));
  });
  CDlgPortSetting dialog(nullptr);
  dialog.SetGnssOpen(true);
  dialog.DoModal();
}

TEST_P(ReceiverLayout, NtripSettings) {
  OpenNtripSource();
  StandIn<ConfigNtripProc>("ConfigNtrip")("caster.example", 2101, "\xD3\xC3\xBB\xA7", "pw");
  ScriptSourceTable("RTCM32\nVRS_CMR");
  StandIn<StartGetSourceTableProc>("StartGetSourceTable")(nullptr);
  ASSERT_TRUE(Eventually([&] { return StandIn<GetWorkedProc>("GetWorked")() == 0; }));
  ScriptReceived(1536);
  ScriptDialog(CDlgNtripSet::IDD, [](CDialog& dialog) {
    SendMessage(dialog.GetSafeHwnd(), WM_TIMER, 1, 0);
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    ExpectTidy(dialog, CDlgNtripSet::IDC_EDIT_ADDRESS);
    SaveUiPicture(dialog.grab().toImage(), "ntrip-settings-" + Resolution(GetParam()));
  });
  CDlgNtripSet dialog(nullptr);
  dialog.DoModal();
  Client().CloseGnssSource();
}

INSTANTIATE_TEST_SUITE_P(Screens, ReceiverLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
