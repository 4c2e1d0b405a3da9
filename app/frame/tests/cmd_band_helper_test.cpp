// The command bands on a bare main window: their order, rows and widths,
// the combo box, the status text and the buttons of bands 0 and 2, and the
// operations that change them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include "frame/cmd_band_helper.h"
#include "resources/resource_ids.h"
#include "screen_mode.h"
#include "ui_pictures.h"

namespace {

struct Button {
  UINT command;  // 0: a separator
  int image;
  QString tip;
  bool operator==(const Button&) const = default;
};

std::vector<Button> ButtonsOf(const CTrueColorCommandBar& bar) {
  std::vector<Button> buttons;
  for (QAction* action : bar.actions()) {
    if (action->isSeparator()) {
      buttons.push_back({0, -1, {}});
    } else if (action->data().isValid()) {
      const UINT command = action->data().toUInt();
      buttons.push_back({command, bar.GetButtonImage(command), action->toolTip()});
    }
  }
  return buttons;
}

// The bands on a main window the size of the screen.
struct Frame {
  explicit Frame(bool hiRes) : mode(hiRes) {
    window.resize(hiRes ? QSize(480, 640) : QSize(240, 320));
    bands.Create(&window);
    window.show();
  }
  QComboBox* Combo() { return window.findChild<QComboBox*>("3"); }
  // Where the combo box shows its text.
  QRect ComboField() {
    QStyleOptionComboBox option;
    option.initFrom(Combo());
    return Combo()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                            QStyle::SC_ComboBoxEditField, Combo());
  }
  QLabel* Status() { return window.findChild<QLabel*>(QString::number(ID_BAND_STATUS_TEXT)); }
  ScreenMode mode;
  QMainWindow window;
  CCmdBandHelper bands;
};

TEST(CommandBands, FourBandsInTwoRowsWithTheirWidthsAndChildren) {
  for (bool hiRes : {false, true}) {
    Frame frame(hiRes);
    const int scale = hiRes ? 2 : 1;
    for (int band = 0; band < 4; ++band) {
      CTrueColorCommandBar* bar = frame.bands.GetCommandBar(band);
      ASSERT_NE(bar, nullptr) << band;
      EXPECT_EQ(bar->objectName(), QString::number(ID_BAND_FIRST + band));
      EXPECT_EQ(frame.window.toolBarArea(bar), Qt::TopToolBarArea);
    }
    EXPECT_EQ(frame.bands.GetCommandBar(4), nullptr);
    EXPECT_EQ(frame.bands.GetCommandBar(-1), nullptr);
    // Bands 0 and 1 share the first row, band 2 starts the second.
    auto top = [&](int band) { return frame.bands.GetCommandBar(band)->geometry().top(); };
    EXPECT_EQ(top(0), top(1)) << hiRes;
    EXPECT_GT(top(2), top(0)) << hiRes;
    EXPECT_EQ(top(2), top(3)) << hiRes;
    EXPECT_TRUE(frame.window.toolBarBreak(frame.bands.GetCommandBar(2)));
    // The last band of a row stretches to the row's end.
    auto width = [&](int band) { return frame.bands.GetCommandBar(band)->width(); };
    EXPECT_EQ(width(0), 207 * scale);
    EXPECT_EQ(width(1), frame.window.width() - 207 * scale);
    EXPECT_GE(width(2), 170 * scale);
    EXPECT_EQ(width(3), frame.window.width() - width(2));
    // Every button shows in its band, none in an overflow menu.
    for (int band : {0, 2}) {
      CTrueColorCommandBar* bar = frame.bands.GetCommandBar(band);
      for (QAction* action : bar->actions())
        EXPECT_TRUE(bar->widgetForAction(action)->isVisible()) << band << " " << hiRes;
    }
    EXPECT_TRUE(frame.Status()->isVisible());

    QComboBox* combo = frame.Combo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->parentWidget(), frame.bands.GetCommandBar(0));
    EXPECT_EQ(combo->width(), hiRes ? 190 : 92);
    // A cell of 19 pixels (38): the largest size whose ascent and descent
    // take no more.
    const auto cell = [](QFont font, int size) {
      font.setPixelSize(size);
      const QFontMetrics metrics(font);
      return metrics.ascent() + metrics.descent();
    };
    EXPECT_LE(cell(combo->font(), combo->font().pixelSize()), 19 * scale);
    EXPECT_GT(cell(combo->font(), combo->font().pixelSize() + 1), 19 * scale);
    EXPECT_EQ(combo->font().weight(), QFont::Normal);
    EXPECT_EQ(QFontInfo(combo->font()).family(), "Liberation Sans");
    ASSERT_NE(frame.Status(), nullptr);
    EXPECT_EQ(frame.Status()->text(), "1.0");
    EXPECT_EQ(frame.Status()->parentWidget(), frame.bands.GetCommandBar(1));
    // Up to picture 20: the work buttons' in every kind of work.
    EXPECT_EQ(frame.bands.GetCommandBar(0)->GetImages().size(), 21u);
    EXPECT_EQ(frame.bands.GetCommandBar(0)->iconSize(), QSize(16, 16) * scale);
    EXPECT_EQ(frame.bands.GetCommandBar(2)->iconSize(), QSize(16, 16) * scale);
  }
}

// A layer name is as tall as the box allows: no ink on the edit field's
// top and bottom rows, where the box cuts letters taller than it; on the
// high-resolution screen it is whole.
TEST(CommandBands, TheComboBoxShowsALayerNameWhole) {
  for (bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes);
    Frame frame(hiRes);
    frame.bands.FillCombo({L"数据字典1"}, L"数据字典1");
    QComboBox* combo = frame.Combo();
    const QRect field = frame.ComboField();
    const QImage image = combo->grab().toImage();
    SaveUiPicture(image, QString("band-combo-") + (hiRes ? "480x640" : "240x320"));
    const auto inked = [&](int y) {
      for (int x = field.left(); x <= field.right(); ++x)
        if (qGray(image.pixel(x, y)) < 96) return true;
      return false;
    };
    int rows = 0;
    for (int y = field.top(); y <= field.bottom(); ++y) rows += inked(y);
    EXPECT_GT(rows, 0);
    EXPECT_FALSE(inked(field.top()));
    EXPECT_FALSE(inked(field.bottom()));
    // The wide box holds the whole name; the narrow one, 92 pixels for
    // the handheld's font, cannot.
    if (hiRes) {
      EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->currentText()), field.width());
    }
  }
}

class BandComboOnScreen : public ::testing::TestWithParam<bool> {};

// A pole's label too long for the box (the sample task's first pole) reads
// whole in two lines, its line above the pole: the box's field holds two
// runs of inked rows, and no ink on its edges, where the box would cut a
// letter.
TEST_P(BandComboOnScreen, ALongPoleLabelReadsWholeInTwoLines) {
  Frame frame(GetParam());
  const std::wstring label = L"10kV城关线:101号杆塔(1)";
  frame.bands.FillCombo({L"35kV南郊线:12号杆塔(2)", label}, label);
  EXPECT_EQ(frame.bands.GetComboLines(),
            (std::vector<std::wstring>{L"10kV城关线:", L"101号杆塔(1)"}));
  EXPECT_EQ(frame.bands.GetComboText(), label);
  const QRect field = frame.ComboField();
  const QImage image = frame.Combo()->grab().toImage();
  SaveUiPicture(image, "band-combo-pole-" + QString(GetParam() ? "480x640" : "240x320"));
  const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 96; };
  std::vector<bool> rows;
  for (int y = field.top(); y <= field.bottom(); ++y) {
    bool row = false;
    for (int x = field.left(); x <= field.right(); ++x) row = row || inked(x, y);
    rows.push_back(row);
  }
  int runs = 0;
  for (std::size_t y = 0; y < rows.size(); ++y) runs += rows[y] && (y == 0 || !rows[y - 1]);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(rows.front());
  EXPECT_FALSE(rows.back());
  for (int y = field.top(); y <= field.bottom(); ++y) {
    EXPECT_FALSE(inked(field.left(), y)) << y;
    EXPECT_FALSE(inked(field.right(), y)) << y;
  }
}

// What the box shows of other names: one line whole when it fits; a pole
// label whose line is too long even for its own line keeps the pole whole
// and its line without its middle; a long name without ':' loses its
// middle; nothing selected, nothing.
TEST_P(BandComboOnScreen, OtherNamesShowInOneLineOrLoseTheirMiddle) {
  Frame frame(GetParam());
  const auto lines = [&](const std::wstring& name) {
    frame.bands.FillCombo({name}, name);
    return frame.bands.GetComboLines();
  };
  EXPECT_EQ(lines(L"A:1(2)"), std::vector<std::wstring>{L"A:1(2)"});
  const std::vector<std::wstring> pole = lines(L"10kV(北)城关至南郊联络线东段支线:107号杆塔(12)");
  ASSERT_EQ(pole.size(), 2u);
  EXPECT_TRUE(pole[0].starts_with(L"10k") && pole[0].ends_with(L"支线:") &&
              pole[0].find(L'…') != std::wstring::npos)
      << QString::fromStdWString(pole[0]).toStdString();
  EXPECT_EQ(pole[1], L"107号杆塔(12)");
  const std::wstring name = L"管线检查井与阀门井及其附属设施测量成果";
  const std::vector<std::wstring> layer = lines(name);
  ASSERT_EQ(layer.size(), 1u);
  EXPECT_NE(layer[0], name);
  EXPECT_TRUE(layer[0].starts_with(L"管") && layer[0].ends_with(L"果"));
  frame.bands.FillCombo({}, L"");
  EXPECT_TRUE(frame.bands.GetComboLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, BandComboOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

TEST(CommandBands, Band0And2CarryTheirButtonsImagesAndTips) {
  Frame frame(false);
  const std::vector<Button> band0 = {{ID_WORK_COLLECT_MODE, 1, "采集方式"},
                                     {ID_WORK_GPS_COLLECT, 2, "采集开关"},
                                     {ID_WORK_BUTTON, 3, "编辑采集点"},
                                     {0, -1, {}},
                                     {ID_GPS_OPEN_CLOSE, 4, "GPS状态"}};
  EXPECT_EQ(ButtonsOf(*frame.bands.GetCommandBar(0)), band0);
  // The editing band shows the cells of the command pictures.
  const std::vector<Button> band2 = {{ID_VERTEX_MOVE_FEATURE, 21, "平移"},
                                     {ID_VERTEX_DELETE_FEATURE, 22, "删除"},
                                     {0, -1, {}},
                                     {ID_VERTEX_INSERT, 23, "插入节点"},
                                     {ID_VERTEX_EXTEND, 24, "添加节点"},
                                     {ID_VERTEX_MOVE, 25, "平移节点"},
                                     {ID_VERTEX_DELETE, 26, "删除节点"},
                                     {0, -1, {}},
                                     {ID_VERTEX_FINISH, 27, "保存"},
                                     {ID_TOOL_PICK_COORDINATE, 28, "地图刺点"}};
  EXPECT_EQ(ButtonsOf(*frame.bands.GetCommandBar(2)), band2);
  CTrueColorCommandBar* bar = frame.bands.GetCommandBar(2);
  auto* dropDown =
      qobject_cast<QToolButton*>(bar->widgetForAction(bar->GetButton(ID_TOOL_PICK_COORDINATE)));
  ASSERT_NE(dropDown, nullptr);
  EXPECT_EQ(dropDown->popupMode(), QToolButton::MenuButtonPopup);
  // A press reports the command.
  QSignalSpy pressed(bar, &QToolBar::actionTriggered);
  bar->GetButton(ID_VERTEX_INSERT)->trigger();
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].value<QAction*>()->data().toUInt(), ID_VERTEX_INSERT);
}

TEST(CommandBands, ATapOnTheStatusTextReportsItsCommand) {
  Frame frame(false);
  QSignalSpy pressed(frame.bands.GetCommandBar(1), &QToolBar::actionTriggered);
  QTest::mouseClick(frame.Status(), Qt::LeftButton);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].value<QAction*>()->data().toUInt(), ID_BAND_STATUS_TEXT);
}

TEST(CommandBands, FillComboSelectsTheLastEqualNameAndWidensTheList) {
  Frame frame(false);
  const std::vector<std::wstring> ten = {
      L"道路", L"河流", L"建筑物", L"道路", L"a", L"管线检查井与阀门井", L"b", L"c", L"道路", L"d"};
  const struct {
    std::wstring current;
    int selected;
  } cases[] = {{L"道路", 8}, {L"建筑物", 2}, {L"没有", 0}, {L"", 0}};
  QComboBox* combo = frame.Combo();
  const QFontMetrics metrics(combo->font());
  const int widest = metrics.horizontalAdvance(QString::fromStdWString(ten[5]));
  const int scrollBar = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (const auto& c : cases) {
    frame.bands.FillCombo(ten, c.current);
    ASSERT_EQ(combo->count(), 10);
    EXPECT_EQ(combo->itemText(9), "d");
    EXPECT_EQ(combo->currentIndex(), c.selected);
    EXPECT_EQ(frame.bands.GetComboText(), ten[size_t(c.selected)]);
    EXPECT_EQ(combo->view()->minimumWidth(), widest + scrollBar);
  }
  frame.bands.FillCombo({}, L"道路");
  EXPECT_EQ(combo->count(), 0);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(frame.bands.GetComboText(), L"");
  EXPECT_EQ(combo->view()->minimumWidth(), scrollBar);
}

TEST(CommandBands, GetComboTextIsEmptyWithoutASelection) {
  Frame frame(false);
  EXPECT_EQ(frame.bands.GetComboText(), L"");
  frame.bands.FillCombo({L"道路", L"河流"}, L"河流");
  EXPECT_EQ(frame.bands.GetComboText(), L"河流");
  frame.Combo()->setCurrentIndex(-1);
  EXPECT_EQ(frame.bands.GetComboText(), L"");
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

TEST(CommandBands, SetStatusTextTouchesTheTextOnlyWhenItDiffers) {
  Frame frame(false);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame.window));
  QLabel* status = frame.Status();
  ASSERT_TRUE(status->isVisible());
  frame.bands.SetStatusText(L"RTK固定");
  QCoreApplication::processEvents();
  PaintCounter counter(status);
  frame.bands.SetStatusText(L"RTK固定");
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  EXPECT_EQ(status->text(), "RTK固定");
  frame.bands.SetStatusText(L"单点");
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
  EXPECT_EQ(status->text(), "单点");
}

TEST(CommandBands, EnableCheckAndImageChangeOnlyWhatDiffers) {
  Frame frame(false);
  frame.bands.EnableButton(0, 3, FALSE);
  EXPECT_FALSE(frame.Combo()->isEnabled());
  frame.bands.EnableButton(0, 3, TRUE);
  EXPECT_TRUE(frame.Combo()->isEnabled());

  QAction* gps = frame.bands.GetCommandBar(0)->GetButton(ID_GPS_OPEN_CLOSE);
  QSignalSpy changes(gps, &QAction::changed);
  const struct {
    const char* name;
    std::function<void()> change;
    int changes;  // in all since the start
    bool enabled, checked;
    int image;
  } steps[] = {
      {"enable, already", [&] { frame.bands.EnableButton(0, ID_GPS_OPEN_CLOSE, TRUE); }, 0, true,
       false, 4},
      {"disable", [&] { frame.bands.EnableButton(0, ID_GPS_OPEN_CLOSE, FALSE); }, 1, false, false,
       4},
      {"disable again", [&] { frame.bands.EnableButton(0, ID_GPS_OPEN_CLOSE, FALSE); }, 1, false,
       false, 4},
      {"uncheck, already", [&] { frame.bands.CheckButton(0, ID_GPS_OPEN_CLOSE, FALSE); }, 1, false,
       false, 4},
      {"check", [&] { frame.bands.CheckButton(0, ID_GPS_OPEN_CLOSE, TRUE); }, 3, false, true, 4},
      {"check again", [&] { frame.bands.CheckButton(0, ID_GPS_OPEN_CLOSE, TRUE); }, 3, false, true,
       4},
      {"same image", [&] { frame.bands.SetButtonImage(0, ID_GPS_OPEN_CLOSE, 4); }, 3, false, true,
       4},
      {"new image", [&] { frame.bands.SetButtonImage(0, ID_GPS_OPEN_CLOSE, 6); }, 4, false, true,
       6},
      {"other band", [&] { frame.bands.SetButtonImage(2, ID_GPS_OPEN_CLOSE, 1); }, 4, false, true,
       6},
      {"no such command", [&] { frame.bands.CheckButton(0, 4242, TRUE); }, 4, false, true, 6},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(changes.count(), step.changes) << step.name;
    EXPECT_EQ(gps->isEnabled(), step.enabled) << step.name;
    EXPECT_EQ(gps->isChecked(), step.checked) << step.name;
    EXPECT_EQ(frame.bands.GetCommandBar(0)->GetButtonImage(ID_GPS_OPEN_CLOSE), step.image)
        << step.name;
  }
  // The combo box is no button of the bar: its command touches nothing else.
  EXPECT_TRUE(frame.Combo()->isEnabled());
}

}  // namespace
