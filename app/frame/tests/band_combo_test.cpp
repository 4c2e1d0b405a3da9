// The combo box of band 0 telling its owner what the user does with it: a
// pick runs one handler, opening its list the other (before the list
// shows, so a refill is what drops down); filling it runs neither.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QMainWindow>
#include <QTest>

#include "frame/cmd_band_helper.h"
#include "screen_mode.h"

namespace {

TEST(BandCombo, PicksAndDropDownsReachTheHandlersAndFillsDoNot) {
  ScreenMode mode(false);
  QMainWindow window;
  window.resize(240, 320);
  CCmdBandHelper bands;
  bands.Create(&window);
  window.show();
  auto* combo = window.findChild<QComboBox*>("3");
  ASSERT_NE(combo, nullptr);

  std::vector<std::wstring> picks;
  int dropDowns = 0;
  bands.SetComboHandlers([&] { picks.push_back(bands.GetComboText()); },
                         [&] {
                           ++dropDowns;
                           bands.FillCombo({L"道路", L"河流", L"管线"}, L"河流");
                         });
  bands.FillCombo({L"道路", L"河流"}, L"道路");
  combo->setCurrentIndex(1);
  EXPECT_TRUE(picks.empty());

  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(picks, std::vector<std::wstring>{L"道路"});

  combo->showPopup();
  EXPECT_EQ(dropDowns, 1);
  EXPECT_EQ(combo->view()->model()->rowCount(), 3);
  EXPECT_EQ(bands.GetComboText(), L"河流");
  combo->hidePopup();
  EXPECT_EQ(picks.size(), 1u);
}

}  // namespace
