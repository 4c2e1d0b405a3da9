// The message-box service: scripted answers and the record in test mode,
// the boxes of the libraries without Qt, boxes asked for by worker threads,
// and the real box with its Chinese buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <thread>

#include "cut_texts.h"
#include "real_ui_services.h"
#include "screen_mode.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "ui/title_strip.h"
#include "ui_pictures.h"

namespace {

// Checks message boxes in two settings. In test mode no real box opens: each call takes the next
// queued answer, or else the one of its first button, and is recorded with its text, caption and
// type. Calls from a worker and posted boxes reach that record only when the UI thread processes
// events. The RealMessageBox tests open the actual Qt box, so each first queues a zero-delay timer
// whose callback runs inside the box's modal loop, copies out what it sees and clicks a button to
// let the call return.
TEST(MessageBoxService, AnswersFromTheQueueThenWithTheFirstButton) {
  QueueMessageBoxAnswer(IDNO);
  QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, L"确定删除当前选择控制点？", L"控制点", MB_YESNO), IDNO);
  EXPECT_EQ(AfxMessageBox(L"删除失败！", MB_OKCANCEL), IDCANCEL);

  // Icon and topmost flags must not disturb the choice of the default button. MB_ICONERROR alone
  // has no button bits, which is the same as MB_OK, so it answers IDOK.
  const struct {
    UINT type;
    int answer;
  } defaults[] = {
      {MB_OK, IDOK},           {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {MB_YESNOCANCEL, IDYES}, {MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST, IDYES},
      {MB_ICONERROR, IDOK},
  };
  for (const auto& c : defaults) {
    EXPECT_EQ(MessageBox(nullptr, L"默认", nullptr, c.type), c.answer) << c.type;
  }

  const auto& shown = ShownMessageBoxes();
  // The two queued answers come first in the record, so the row at index i of the table is shown[2
  // + i].
  ASSERT_EQ(shown.size(), 2u + std::size(defaults));
  EXPECT_EQ(shown[0].text, L"确定删除当前选择控制点？");
  EXPECT_EQ(shown[0].caption, L"控制点");
  EXPECT_EQ(shown[0].type, MB_YESNO);
  EXPECT_EQ(shown[1].text, L"删除失败！");
  EXPECT_EQ(shown[1].caption, kProgramCaption);
  EXPECT_EQ(shown[1].type, MB_OKCANCEL);
  // A null caption is recorded as the program's caption, just as for AfxMessageBox, which takes
  // none.
  EXPECT_EQ(shown[2].caption, kProgramCaption);
  // This is the fourth row of the table, recorded with all its flags: MB_YESNO 0x4,
  // MB_ICONINFORMATION 0x40 and MB_TOPMOST 0x40000.
  EXPECT_EQ(shown[5].type, 0x40044u);
}

TEST(MessageBoxService, LibrariesWithoutQtShowTheirBoxesThroughTheHook) {
  // The library's own record is emptied first, so that finding it empty at the end proves this box
  // went to the hook instead.
  Geo_ClearRecordedMessages();
  QueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(Geo_MessageBox(L"初始化数据存储失败！", nullptr, MB_YESNO), IDNO);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"初始化数据存储失败！");
  EXPECT_TRUE(Geo_RecordedMessages().empty());
}

TEST(MessageBoxService, AWorkerIsAnsweredAtOnceWhileTheUiThreadJoinsIt) {
  QueueMessageBoxAnswer(IDNO);  // taken by the box on the UI thread, not by the worker
  // Zero is no button's id, so a worker that never got its answers would fail the checks below.
  int hookAnswer = 0;
  int kitAnswer = 0;
  std::thread worker([&] {
    hookAnswer = Geo_MessageBox(L"串口打开失败！", nullptr, MB_YESNO | MB_ICONERROR);
    kitAnswer = AfxMessageBox(L"读取数据失败");
  });
  // The UI thread is blocked here and handles no events, so a box that waited for it would
  // deadlock. The worker therefore gets IDOK at once, even for the MB_YESNO box, which has no such
  // button. The join also makes both answers safe to read.
  worker.join();
  EXPECT_EQ(hookAnswer, IDOK);
  EXPECT_EQ(kitAnswer, IDOK);
  EXPECT_TRUE(ShownMessageBoxes().empty());

  // Both boxes were left as events for the UI thread; they appear now, in the order in which the
  // worker asked for them.
  QCoreApplication::processEvents();
  const auto& shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, L"串口打开失败！");
  EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONERROR);
  EXPECT_EQ(shown[1].text, L"读取数据失败");
  EXPECT_EQ(shown[1].caption, kProgramCaption);
}

// A question posted from inside a paint waits for the events before it;
// its answer reaches the asker, unless the owner went away meanwhile.
TEST(MessageBoxService, APostedBoxIsAskedAfterTheWaitingEvents) {
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDNO);
  auto owner = std::make_unique<QWidget>();
  std::vector<int> answers;
  PostMessageBox(owner.get(), L"接近航点\"A\"，是否停止导航！", nullptr,
                 MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST,
                 [&](int answer) { answers.push_back(answer); });
  // Neither an owner nor a callback is required: the box is still shown and its answer is dropped.
  PostMessageBox(nullptr, L"无主", L"标题", MB_OK, nullptr);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"接近航点\"A\"，是否停止导航！");
  EXPECT_EQ(ShownMessageBoxes()[0].caption, kProgramCaption);
  EXPECT_EQ(ShownMessageBoxes()[1].caption, L"标题");
  EXPECT_EQ(answers, std::vector<int>{IDNO});

  PostMessageBox(owner.get(), L"迟到", nullptr, MB_YESNO,
                 [&](int answer) { answers.push_back(answer); });
  // The owner dies while its box still waits in the event queue. The box must then neither be
  // shown nor call back, so the record stays at two boxes and the answers at one.
  owner.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(answers.size(), 1u);
}

using RealMessageBox = RealUiServices;

TEST_F(RealMessageBox, ShowsTheChineseButtonsAndAnswersTheOneClicked) {
  // The expected labels are listed in sorted order, not in the order of the layout, because the
  // labels found are sorted before the comparison.
  const struct {
    UINT type;
    QStringList buttons;
    QMessageBox::Icon icon;
    QString click;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONINFORMATION, {"确定"}, QMessageBox::Information, "确定", IDOK},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, {"取消", "确定"}, QMessageBox::Warning, "取消", IDCANCEL},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {"取消", "否", "是"}, QMessageBox::Question, "否", IDNO},
      {MB_YESNO | MB_ICONERROR | MB_TOPMOST, {"否", "是"}, QMessageBox::Critical, "是", IDYES},
  };
  for (const auto& c : cases) {
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    bool topmost = false;
    // MessageBox blocks until the box is closed, so the inspection has to be queued before the
    // call. The locals it fills outlive the box.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      icon = box->icon();
      caption = box->windowTitle();
      text = box->text();
      topmost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      for (QAbstractButton* button : box->buttons()) {
        buttons << button->text();
        // The click ends the box's modal loop only after this callback returns, so the remaining
        // buttons can still be read.
        if (button->text() == c.click) {
          button->click();
        }
      }
    });
    EXPECT_EQ(MessageBox(nullptr, L"您真的要退出程序？", nullptr, c.type), c.answer) << c.type;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, c.buttons) << c.type;
    EXPECT_EQ(icon, c.icon) << c.type;
    EXPECT_EQ(caption, QString::fromWCharArray(kProgramCaption));
    EXPECT_EQ(text, QStringLiteral("您真的要退出程序？"));
    EXPECT_EQ(topmost, (c.type & MB_TOPMOST) != 0);
  }
  // The real service shows its boxes without adding them to the record of test mode.
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// A text that a desktop's box shows on one line and the small screen
// cannot wraps there, and all of it shows.
TEST_F(RealMessageBox, ATextTooLongForTheSmallScreenWrapsWhole) {
  const ScreenMode screen(false);
  bool wraps = false;
  int height = 0, needed = 0, line = 0;
  QTimer::singleShot(0, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    // Qt gives the text label of its message box this object name; the box has no public accessor
    // for the label.
    auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    wraps = label->wordWrap();
    height = label->height();
    // This is the height the text needs at the label's actual width. At least two line spacings
    // shows that it really wraps, and a label no shorter than this shows that no line is cut off.
    needed = label->heightForWidth(label->width());
    line = label->fontMetrics().lineSpacing();
    shown->buttons().front()->click();
  });
  MessageBox(nullptr, L"程序已在运行，同一程序目录不能同时运行两个程序！", nullptr,
             MB_OK | MB_ICONWARNING);
  EXPECT_TRUE(wraps);
  EXPECT_GE(needed, 2 * line);
  EXPECT_GE(height, needed);
}

// On both screens a box shows a frame, its caption in the title strip, the
// icon asked for, and its text in the dialogs' font above the buttons,
// all inside the screen.
TEST_F(RealMessageBox, IsFramedTitledAndFitsTheScreen) {
  const wchar_t* text = L"该坐标系统已经存在，是否覆盖？当前项目的图层和参数将被替换。";
  for (const bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes);
    const ScreenMode screen(hiRes);
    const int scale = hiRes ? 2 : 1;
    QImage picture;
    QRect box, title, icon, label;
    QString caption;
    QList<QRect> buttons;
    int textSize = 0;
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      // In RGB32 every pixel reads back as opaque, so it can be compared directly with a qRgb
      // value.
      picture = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // Taken relative to the assumed screen's origin, so that the check below can use a screen
      // rectangle starting at 0,0.
      box = QRect(shown->pos() - AssumedScreenOrigin(), shown->size());
      CTitleStrip* strip = nullptr;  // a class without its own meta-object
      for (QWidget* child : shown->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<CTitleStrip*>(child)) strip = found;
      ASSERT_NE(strip, nullptr);
      title = strip->geometry();
      caption = strip->findChild<QLabel*>()->text();
      EXPECT_EQ(strip->findChild<QWidget*>(CTitleStrip::kOkName), nullptr);
      auto* iconLabel = shown->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
      ASSERT_NE(iconLabel, nullptr);
      // The pixmap's size is used instead of the label's, as a label can be larger than the
      // picture in it.
      icon = QRect(iconLabel->mapTo(shown, QPoint(0, 0)), iconLabel->pixmap().size());
      auto* textLabel = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(textLabel, nullptr);
      label = textLabel->geometry();
      EXPECT_GE(label.height(), textLabel->heightForWidth(label.width()));
      textSize = QFontInfo(textLabel->font()).pixelSize();
      for (QAbstractButton* button : shown->buttons())
        buttons << QRect(button->mapTo(shown, QPoint(0, 0)), button->size());
      SaveUiPicture(picture, "message-box-" + QString(hiRes ? "480x640" : "240x320"));
      shown->buttons().front()->click();
    });
    MessageBox(nullptr, text, L"坐标系统", MB_YESNO | MB_ICONQUESTION);
    // An ASSERT that fails in the callback leaves only the callback. The picture is still null
    // then, and the test stops here before it reads pixels.
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(QRect(QPoint(0, 0), AssumedScreenSize()).contains(box))
        << box.x() << "," << box.width();
    // The edge on all four sides, the title strip's blue under the caption.
    const QRgb edge = qRgb(0x1c, 0x4f, 0x9c);
    for (const QPoint at : {QPoint(0, box.height() / 2), QPoint(box.width() - 1, box.height() / 2),
                            QPoint(box.width() / 2, 0), QPoint(box.width() / 2, box.height() - 1)})
      EXPECT_EQ(picture.pixel(at), edge) << at.x() << "," << at.y();
    EXPECT_EQ(caption, QStringLiteral("坐标系统"));
    EXPECT_EQ(title.height(), TitleStripHeight());
    EXPECT_EQ(picture.pixel(title.right() - 2, title.center().y()), edge);
    // The icon two lines of text tall, below the title; the text in the
    // dialogs' font; neither over the buttons.
    EXPECT_EQ(icon.size(), QSize(24, 24) * scale);
    EXPECT_GE(icon.top(), title.bottom());
    EXPECT_GE(label.top(), title.bottom());
    // The font is sized in pixels and doubles with the screen: 12 at 240x320, 24 at 480x640.
    EXPECT_EQ(textSize, 12 * scale);
    ASSERT_EQ(buttons.size(), 2);
    for (const QRect& button : buttons) {
      // The buttons were mapped to the box's own coordinates, so the box counts from 0,0 here,
      // whatever its place on the screen.
      EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(button));
      EXPECT_FALSE(button.intersects(label));
      EXPECT_FALSE(button.intersects(icon));
    }
  }
}

// Texts of the program's boxes, one line too long for the small screen's
// box, on both screens: every character shows, the last one too.
TEST_F(RealMessageBox, ShowsItsWholeTextOnBothScreens) {
  // The last text brings its own line break, so explicit breaks are covered as well as wrapping.
  const wchar_t* texts[] = {
      L"操作失败，对象点数已达到最小值！",
      L"该任务名称与当前打开的工程名称相同，是否下载并覆盖？",
      L"图层 \"线路\" 加载失败！\r\n请检查图层文件是否存在、坐标系统是否匹配！",
  };
  for (const bool hiRes : {false, true}) {
    const ScreenMode screen(hiRes);
    for (const wchar_t* text : texts) {
      SCOPED_TRACE(QString::fromWCharArray(text).toStdString() + (hiRes ? " 480" : " 240"));
      std::vector<std::string> cuts;
      // Without this flag, a callback that never found the box would leave the list of cuts empty
      // and the test would pass.
      bool shown = false;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = true;
        for (const CutText& cut : FindCutTexts(box)) cuts.push_back(DescribeCutText(cut));
        // Comparing pointers is enough, since text is taken from this very array; it saves one
        // picture for each screen.
        if (text == texts[0])
          SaveUiPicture(box->grab().toImage(),
                        "message-box-too-few-" + QString(hiRes ? "480x640" : "240x320"));
        box->buttons().front()->click();
      });
      MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONINFORMATION);
      EXPECT_TRUE(shown);
      EXPECT_EQ(cuts, std::vector<std::string>{});
    }
  }
}

}  // namespace
