// The RGB dialog: numbers out of range or no number are refused with a
// message and leave the sliders; OK gives the colour of the three values.
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/rgb_color_dlg.h"
#include "ui/rgba_color_ctrl.h"

namespace {

QLineEdit* Edit(CDialog& d, int id) { return static_cast<QLineEdit*>(d.GetDlgItem(id)); }
QSlider* Slider(CDialog& d, int id) { return static_cast<QSlider*>(d.GetDlgItem(id)); }

// The whole number replaces the old one in one edit, as pasted.
void Retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(edit, &event);
}

TEST(RgbDialog, RefusesBadNumbersAndGivesTheColourOnOk) {
  ScriptDialog(CRgbColorDlg::IDD, [](CDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("自定义颜色选择"));
    EXPECT_EQ(Slider(d, CRgbColorDlg::IDC_SLIDER_GREEN)->value(), 200);
    EXPECT_EQ(Edit(d, CRgbColorDlg::IDC_EDIT_BLUE)->text(), "100");
    EXPECT_EQ(Slider(d, CRgbColorDlg::IDC_SLIDER_RED)->maximum(), 255);
    for (const char* bad : {"256", "abc"}) {
      ClearMessageBoxScript();
      Retype(Edit(d, CRgbColorDlg::IDC_EDIT_RED), bad);
      ASSERT_FALSE(ShownMessageBoxes().empty()) << bad;
      EXPECT_EQ(ShownMessageBoxes().back().text, L"请输入 0 到 255 之间的整数。") << bad;
      EXPECT_EQ(Slider(d, CRgbColorDlg::IDC_SLIDER_RED)->value(), 0) << bad;
    }
    ClearMessageBoxScript();
    // OK refuses the bad number too and stays open.
    static_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_TRUE(d.isVisible());
    Retype(Edit(d, CRgbColorDlg::IDC_EDIT_RED), "17");
    EXPECT_EQ(Slider(d, CRgbColorDlg::IDC_SLIDER_RED)->value(), 17);
    Slider(d, CRgbColorDlg::IDC_SLIDER_BLUE)->setValue(255);
    EXPECT_EQ(Edit(d, CRgbColorDlg::IDC_EDIT_BLUE)->text(), "255");
    // The preview at alpha 200 over the dark squares: ((c - 128) * 200 + 128 * 255) / 255.
    auto* preview = static_cast<CRgbaColorCtrl*>(d.GetDlgItem(CRgbColorDlg::IDC_PREVIEW));
    EXPECT_EQ(preview->Snapshot().pixel(2, 2) & 0xFFFFFF, qRgb(40, 184, 227) & 0xFFFFFF);
    static_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
  });
  CRgbColorDlg dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetColor(), RGB(17, 200, 255));
}

}  // namespace
