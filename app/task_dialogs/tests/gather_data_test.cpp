// The question about unsaved sketches on its own: what it lists for the
// lists it is handed, its answers, and its look at both resolutions (saved
// under OMBRIX_UI_PICTURES when set).

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dialog_tidiness.h"
#include "list_texts.h"
#include "screen_mode.h"
#include "task_dialogs/dlg_gather_data.h"
#include "ui/header_ctrl_cl.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui_pictures.h"

namespace {

// The cast is unchecked, so `id` must name a push button of the dialog.
void Press(CDialog& dialog, int id) {
  QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(id)), Qt::LeftButton);
}

std::vector<std::wstring> Headings(const CListCtrlCl& list) {
  std::vector<std::wstring> headings;
  for (int column = 0; column < list.columnCount(); ++column)
    headings.push_back(list.horizontalHeaderItem(column)->text().toStdWString());
  return headings;
}

// Names and counts pair by position. Lists of different lengths give no rows at all rather than
// the part that would match: two names with the one count 3 leave the list empty, without a row
// for the first name.
TEST(GatherData, ListsEachLayerWithItsCountOnlyWhenTheListsPairUp) {
  const struct {
    const char* name;
    std::vector<Geo_string> layers;
    std::vector<int> counts;
    ListRows rows;
  } cases[] = {
      {"paired", {L"线路", L"杆塔"}, {3, 12}, {{L"线路", L"3"}, {L"杆塔", L"12"}}},
      {"two names, one count", {L"线路", L"杆塔"}, {3}, {}},
      {"one name, two counts", {L"线路"}, {3, 4}, {}},
      {"nothing", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DlgGatherData dialog;
    dialog.SetSketches(c.layers, c.counts);
    dialog.show();
    CListCtrlCl& list = *dialog.GetList();
    // The headings are expected in every case, even when no row is listed.
    EXPECT_EQ(Headings(list), (std::vector<std::wstring>{L"图层名", L"点数"}));
    EXPECT_EQ(ListTexts(list), c.rows);
    EXPECT_EQ(list.GetRowButton(0), nullptr);
  }
}

TEST(GatherData, YesGoesBackAndNoLetsTheExitGoOn) {
  const struct {
    int button;
    int result;
  } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
  for (const auto& c : cases) {
    // The script has to be in place before DoModal, which returns only once the dialog has ended;
    // the click inside the script is what ends it.
    ScriptDialog(DlgGatherData::IDD, [&](CDialog& dialog) { Press(dialog, c.button); });
    DlgGatherData dialog;
    dialog.SetSketches({L"线路"}, {2});
    EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
  }
  ClearDialogScripts();
}

class GatherDataLayout : public ::testing::TestWithParam<bool> {};

TEST_P(GatherDataLayout, FitsTheScreenWithItsColumnsSideBySide) {
  // Declared ahead of the dialog, so the mode is set before the dialog is built and outlives it.
  ScreenMode mode(GetParam());
  DlgGatherData dialog;
  dialog.SetSketches({L"配电线路", L"杆塔", L"变压器"}, {25, 3, 1});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("提示："));
  const QRect screen(AssumedScreenOrigin(), AssumedScreenSize());
  EXPECT_TRUE(screen.contains(dialog.geometry()));
  CListCtrlCl& list = *dialog.GetList();
  // Integer division, less one pixel, keeps both columns inside the viewport: a width of 225 gives
  // 112 - 1 = 111 each, 222 together, with 3 pixels to spare.
  const int half = list.viewport()->width() / 2 - 1;
  EXPECT_EQ(list.columnWidth(0), half);
  EXPECT_EQ(list.columnWidth(1), half);
  ExpectTidy(dialog, DlgGatherData::IDC_LIST);
  SaveUiPicture(OnScreen(dialog), "gather-data-" + Resolution(GetParam()));
}

// The parameter false runs as "Normal" and true as "HiRes" in the test names.
INSTANTIATE_TEST_SUITE_P(Screens, GatherDataLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
