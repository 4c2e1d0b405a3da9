// The inspection statistics in the program started off screen in the
// network working mode, over inspection, repair and meter-reading projects:
// poles of the view's pole layer, their defects in the defect store and
// their arrival reports in the upload queue's backup database, the dialog
// run by its template id as the map view runs it, or made as the task
// manager's page inside two dialogs.

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "fault_work_fixture.h"
#include "geo_gbk_field.h"
#include "list_texts.h"
#include "resources/resource_ids.h"
#include "task_dialogs/dlg_insp_stat.h"
#include "ui/dialog_registry.h"
#include "ui/spin_button_ctrl.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace fault_test {
namespace {

using Stat = CDlgInspStat;

template <class Control>
Control& Item(CDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.GetDlgItem(id));
  EXPECT_NE(control, nullptr) << id;
  return *control;
}
CListCtrlCl& List(CDialog& dialog) { return Item<CListCtrlCl>(dialog, Stat::IDC_LIST); }
std::wstring Label(CDialog& dialog, int id) {
  return Item<QLabel>(dialog, id).text().toStdWString();
}
std::wstring ButtonText(CDialog& dialog, int id) {
  return Item<QAbstractButton>(dialog, id).text().toStdWString();
}
// The ids of column 0, top to bottom.
std::vector<int> ListedIds(CDialog& dialog) {
  std::vector<int> ids;
  for (int row = 0; row < List(dialog).GetItemCount(); ++row)
    ids.push_back(std::stoi(List(dialog).GetItemText(row, 0)));
  return ids;
}
// A click on the spin's upper (+1, previous page) or lower (-1) arrow.
void Step(CDialog& dialog, int delta) {
  auto& spin = Item<CSpinButtonCtrl>(dialog, Stat::IDC_PAGE_SPIN);
  QTest::mouseClick(&spin, Qt::LeftButton, {},
                    QPoint(spin.width() / 2, delta > 0 ? 1 : spin.height() - 2));
}

// Picks the filter's entry, as a tap in its open list does.
void Choose(CDialog& dialog, int entry) {
  Item<QComboBox>(dialog, Stat::IDC_FILTER).setCurrentIndex(entry);
}

class InspStat : public FaultWorkTest {
 protected:
  // `count` more poles east of the fix, 10 map units apart, each with its
  // number in 杆号; their ids.
  std::vector<int> AddPoles(int count) {
    std::vector<int> ids;
    const Gis_PointXYZ fix = FixPosition();
    for (int i = 0; i < count; ++i) {
      const int n = ++polesAdded;
      ids.push_back(int(
          AddPole({fix.x + 10 * n, fix.y, 0}, {L"10kV(北)线", L"", L"", L"", std::to_wstring(n)})));
    }
    return ids;
  }
  void Arrive(int id) {
    Comm_Defect_InPlace report{};
    Geo_FillGbkField(report.projectName, sizeof report.projectName, L"P1");
    Geo_FillGbkField(report.layerName, sizeof report.layerName, kPoleLayer);
    report.geoId = std::uint32_t(id);
    report.state = 1;
    frame->GetUploadQueue().QueueInPlace(report);
  }
  void AddDefects(int id, int count) {
    for (int i = 0; i < count; ++i) {
      FaultRecord record;
      record.featureId = id;
      record.deviceType = L"线路";
      std::int32_t faultId = 0;
      ASSERT_TRUE(Store().InsertFault(record, faultId));
    }
  }
  // The dialog run by its template, worked by `driver`; its result.
  int Run(const std::function<void(Stat&)>& driver) {
    Script(driver);
    return RunDialog(Stat::IDD, view);
  }
  static void Script(const std::function<void(Stat&)>& driver) {
    ScriptDialog(Stat::IDD, [driver](CDialog& dialog) { driver(static_cast<Stat&>(dialog)); });
  }
  Gis_PointXYZ PoleAt(int id) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(Workspace().AttachLayerByName(kPoleLayer, agent));
    const auto feature =
        TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
    Gis_EnvelopeRect box{};
    EXPECT_TRUE(feature && feature->GetEnvelope(&box));
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2, 0};
  }

  int polesAdded = 0;
};

// 13 inspected towers, the first with 2 defects and the second with 1, and
// the fixture's pole never reported.
TEST_F(InspStat, ThirteenInspectedTowersFillThreePagesWithTheirResults) {
  StartInTask(CKel_MapperView::kInspectionTask);
  const std::vector<int> towers = AddPoles(13);
  for (const int id : towers) Arrive(id);
  AddDefects(towers[0], 2);
  AddDefects(towers[1], 1);
  // Opened as the view opens it outside collection work.
  int result = -1;
  Script([&](Stat& stat) {
    EXPECT_EQ(Label(stat, Stat::IDC_FAULT_TOTAL), L"缺陷：3条");
    EXPECT_EQ(ButtonText(stat, Stat::IDC_INSPECTED), L"已巡检(13)");
    EXPECT_EQ(ButtonText(stat, Stat::IDC_NOT_INSPECTED), L"未巡检(1)");
    EXPECT_TRUE(Item<QRadioButton>(stat, Stat::IDC_INSPECTED).isChecked());
    auto& filter = Item<QComboBox>(stat, Stat::IDC_FILTER);
    EXPECT_EQ(filter.currentIndex(), Stat::kAllInspected);
    EXPECT_EQ(filter.itemText(0), "全部已巡(13)");
    EXPECT_EQ(filter.itemText(1), "有缺陷(2)");
    EXPECT_EQ(filter.itemText(2), "无缺陷(11)");
    EXPECT_EQ(ButtonText(stat, Stat::IDC_VIEW_OR_NAVIGATE), L"查看缺陷");

    EXPECT_EQ(stat.GetPageCount(), 3);
    EXPECT_EQ(Label(stat, Stat::IDC_PAGE_TEXT), L"第1页（共3页）");
    const ListRows first = ListTexts(List(stat));
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0][0], std::to_wstring(towers[0]));
    EXPECT_EQ(first[0][1], L"2条缺陷");
    EXPECT_EQ(first[1][1], L"1条缺陷");
    EXPECT_EQ(first[2][1], L"无缺陷");
    // The layer's five fields after the result, in field order.
    EXPECT_EQ(List(stat).GetColumnCount(), 7);
    EXPECT_EQ(first[0][2], L"10kV(北)线");
    EXPECT_EQ(first[0][6], L"1");
    EXPECT_EQ(List(stat).horizontalHeaderItem(1)->text(), "巡检结果");

    Step(stat, +1);  // the up arrow on page 1
    EXPECT_EQ(stat.GetCurrentPage(), 1);
    Step(stat, -1);
    Step(stat, -1);
    EXPECT_EQ(Label(stat, Stat::IDC_PAGE_TEXT), L"第3页（共3页）");
    EXPECT_EQ(ListedIds(stat), std::vector<int>{towers[12]});
    Step(stat, -1);  // the down arrow on the last page
    EXPECT_EQ(stat.GetCurrentPage(), 3);
    EXPECT_EQ(ListedIds(stat), std::vector<int>{towers[12]});

    // The defect list of a tower with defects opens read-only; one
    // without defects has none to show.
    Step(stat, +1);
    Step(stat, +1);
    int listed = -1;
    ScriptDialog(CDlgFaultInfo::IDD, [&](CDialog& dialog) {
      auto& faults = static_cast<CDlgFaultInfo&>(dialog);
      EXPECT_EQ(faults.GetFeatureId(), towers[0]);
      EXPECT_FALSE(faults.GetDlgItem(CDlgFaultInfo::IDC_ADD)->isEnabled());
      listed = faults.GetList()->GetItemCount();
      faults.EndDialog(IDCANCEL);
    });
    Press(stat, Stat::IDC_VIEW_OR_NAVIGATE);
    EXPECT_EQ(listed, 2);
    int row = 2;
    List(stat).SelectRow(row);
    Press(stat, Stat::IDC_VIEW_OR_NAVIGATE);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"该杆塔无缺陷！"});
    EXPECT_TRUE(stat.isVisible());
    stat.EndDialog(IDCANCEL);
    result = stat.result();
  });
  view->OnCommand(ID_WORK_COLLECT_MODE);
  EXPECT_EQ(result, IDCANCEL);
}

// Three towers reported without defects, the fixture's pole and one more
// never reported.
TEST_F(InspStat, TheFilterAndTheModesChooseTheRowsAndNavigationEndsTheDialog) {
  StartInTask(CKel_MapperView::kInspectionTask);
  const std::vector<int> towers = AddPoles(4);
  for (int i = 0; i < 3; ++i) Arrive(towers[std::size_t(i)]);
  const int result = Run([&](Stat& stat) {
    // From a filter with rows to one without: no rows, the page text kept.
    Choose(stat, Stat::kWithDefects);
    EXPECT_EQ(List(stat).GetItemCount(), 0);
    EXPECT_EQ(Label(stat, Stat::IDC_PAGE_TEXT), L"第1页（共1页）");
    Choose(stat, Stat::kWithoutDefects);
    EXPECT_EQ(ListedIds(stat), (std::vector<int>{towers[0], towers[1], towers[2]}));

    QTest::mouseClick(&Item<QRadioButton>(stat, Stat::IDC_NOT_INSPECTED), Qt::LeftButton);
    EXPECT_FALSE(Item<QComboBox>(stat, Stat::IDC_FILTER).isEnabled());
    EXPECT_EQ(ButtonText(stat, Stat::IDC_VIEW_OR_NAVIGATE), L"巡检导航");
    EXPECT_EQ(ListedIds(stat), (std::vector<int>{pole, towers[3]}));
    EXPECT_EQ(List(stat).GetItemText(1, 1), L"未巡检");

    List(stat).clearSelection();
    Press(stat, Stat::IDC_VIEW_OR_NAVIGATE);
    Press(stat, Stat::IDC_LOCATE);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"请选择一条记录！", L"请选择一条记录！"}));
    EXPECT_TRUE(stat.isVisible());

    int row = 1;
    List(stat).SelectRow(row);
    Press(stat, Stat::IDC_VIEW_OR_NAVIGATE);
    EXPECT_FALSE(stat.isVisible());
  });
  EXPECT_EQ(result, 1);
  CNaviPointDB& navigation = view->GetNaviPointDb();
  ASSERT_TRUE(navigation.IsNavigating());
  NaviTarget target;
  ASSERT_TRUE(navigation.GetTarget(0, target));
  const Gis_PointXYZ centre = PoleAt(towers[3]);
  EXPECT_DOUBLE_EQ(target.x, centre.x);
  EXPECT_DOUBLE_EQ(target.y, centre.y);
}

// As the task manager's page inside two dialogs: 1384 ends all three with
// 1, then the map shows the tower.
TEST_F(InspStat, LocatingEndsThePageItsDialogsAndZoomsToTheTower) {
  StartInTask(CKel_MapperView::kInspectionTask);
  const std::vector<int> towers = AddPoles(2);
  for (const int id : towers) Arrive(id);
  {
    CDialog opener(1, frame);
    CDialog manager(2, &opener);
    QWidget sheet(&manager);
    Stat page(&sheet, Stat::kPageTemplateId);
    for (CDialog* dialog : std::initializer_list<CDialog*>{&opener, &manager, &page})
      dialog->show();
    EXPECT_EQ(ListedIds(page), towers);
    int row = 1;
    List(page).SelectRow(row);
    Press(page, Stat::IDC_LOCATE);
    for (CDialog* dialog : std::initializer_list<CDialog*>{&opener, &manager, &page}) {
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_EQ(dialog->result(), 1);
    }
  }
  double centre[2] = {};
  view->GetDisplayTrans()->GetCenter(centre);
  const Gis_PointXYZ tower = PoleAt(towers[1]);
  EXPECT_NEAR(centre[0], tower.x, 1e-6);
  EXPECT_NEAR(centre[1], tower.y, 1e-6);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{});
}

// The page of the task manager without an inspection layer: nothing
// open, meter reading, and inspection work whose layer left the map after
// a defect and an arrival report of its pole were kept.
TEST_F(InspStat, WithoutAnInspectionLayerThePageCountsZeroAndChoosesNothing) {
  const struct {
    const char* name;
    std::function<void()> start;
  } cases[] = {
      {"no project",
       [this] {
         WriteWorkingMode(1);
         StartView();
       }},
      {"meter reading",
       [this] {
         WriteWorkingMode(1);
         StartView();
         OpenProject(4);
       }},
      {"layer gone",
       [this] {
         StartInTask(CKel_MapperView::kInspectionTask);
         AddDefects(pole, 1);
         Arrive(pole);
         ASSERT_TRUE(Workspace().RemoveLayer(kPoleLayer));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    {
      Stat page(nullptr, Stat::kPageTemplateId);
      page.show();
      EXPECT_EQ(Label(page, Stat::IDC_FAULT_TOTAL), L"缺陷：0条");
      EXPECT_EQ(ButtonText(page, Stat::IDC_INSPECTED), L"已巡检(0)");
      EXPECT_EQ(ButtonText(page, Stat::IDC_NOT_INSPECTED), L"未巡检(0)");
      EXPECT_EQ(List(page).GetItemCount(), 0);
      EXPECT_EQ(page.GetPageCount(), 0);
      Press(page, Stat::IDC_VIEW_OR_NAVIGATE);
      Press(page, Stat::IDC_LOCATE);
      EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"请选择一条记录！", L"请选择一条记录！"}));
      EXPECT_TRUE(page.isVisible());
    }
    ClearMessageBoxScript();
    Restart();
  }
}

// Repair work keeps no arrival reports: every tower without defect rows
// is not inspected, and one with defects too. A defect of a tower the
// layer lacks lists its id and result only.
TEST_F(InspStat, InRepairWorkTowersWithoutDefectsAreNotInspected) {
  StartInTask(CKel_MapperView::kRepairTask);
  const std::vector<int> towers = AddPoles(2);
  AddDefects(pole, 2);
  constexpr int kGone = 999;
  AddDefects(kGone, 1);
  const int result = Run([&](Stat& stat) {
    EXPECT_EQ(Label(stat, Stat::IDC_FAULT_TOTAL), L"缺陷：3条");
    EXPECT_EQ(ButtonText(stat, Stat::IDC_INSPECTED), L"已巡检(2)");
    EXPECT_EQ(ButtonText(stat, Stat::IDC_NOT_INSPECTED), L"未巡检(3)");
    const ListRows rows = ListTexts(List(stat));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], std::to_wstring(pole));
    EXPECT_EQ(rows[0][1], L"2条缺陷");
    EXPECT_EQ(rows[0][2], L"杆A");
    EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"999", L"1条缺陷", L"", L"", L"", L"", L""}));
    // Its row leads nowhere: no box, the dialog stays.
    int row = 1;
    List(stat).SelectRow(row);
    Press(stat, Stat::IDC_VIEW_OR_NAVIGATE);
    Press(stat, Stat::IDC_LOCATE);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{});
    EXPECT_TRUE(stat.isVisible());
    QTest::mouseClick(&Item<QRadioButton>(stat, Stat::IDC_NOT_INSPECTED), Qt::LeftButton);
    EXPECT_EQ(ListedIds(stat), (std::vector<int>{pole, towers[0], towers[1]}));
    stat.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

// By the screen's width.
class InspStatLayout : public InspStat, public ::testing::WithParamInterface<int> {};

TEST_P(InspStatLayout, FitsTheScreenAsADialogAndAsAPage) {
  const QSize screen(GetParam(), GetParam() * 4 / 3);
  const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());
  StartInTask(CKel_MapperView::kInspectionTask, {}, screen);
  const std::vector<int> towers = AddPoles(7);
  for (const int id : towers) Arrive(id);
  AddDefects(towers[0], 2);
  Run([&](Stat& stat) {
    EXPECT_EQ(stat.size(), AssumedScreenSize());
    ExpectTidy(stat, Stat::IDC_LIST);
    SaveUiPicture(stat.grab().toImage(), "insp-stat-" + size);
    QTest::mouseClick(&Item<QRadioButton>(stat, Stat::IDC_NOT_INSPECTED), Qt::LeftButton);
    ExpectTidy(stat, Stat::IDC_LIST);
    SaveUiPicture(stat.grab().toImage(), "insp-stat-not-inspected-" + size);
    stat.EndDialog(IDCANCEL);
  });
  QWidget host;
  host.resize(AssumedScreenSize());
  auto* sheet = new CTabSheet(&host);
  sheet->setGeometry(host.rect());
  Stat page(&host, Stat::kPageTemplateId);
  ASSERT_TRUE(sheet->AddPage(L"巡检统计", &page, Stat::kPageTemplateId));
  sheet->Show();
  host.show();
  EXPECT_TRUE(sheet->rect().contains(page.geometry()));
  ExpectTidy(page, Stat::IDC_LIST);
  SaveUiPicture(host.grab().toImage(), "insp-stat-page-" + size);
}

INSTANTIATE_TEST_SUITE_P(Screens, InspStatLayout, ::testing::Values(240, 480));

}  // namespace
}  // namespace fault_test
