// The new-project page's coordinate systems: the default row "上一次" and
// where its texts come from, new, edited and deleted systems in the store
// "spatialRef.sp", and the system the confirmed page gives its caller.
#include <gtest/gtest.h>

#include <QComboBox>

#include "coords/dlg_ellipsoid.h"
#include "coords/dlg_spacial_ref.h"
#include "geo_wgs84_text.h"
#include "projects_fixture.h"
#include "settings/config_file.h"
#include "stores/spatial_ref_db.h"

namespace {

using namespace projects_test;

constexpr int kSystems = Page::IDC_LIST_SYSTEMS;

// The editor's runs in turn, each worked by its driver.
class EditorScript {
 public:
  // The driver captures `this`, so the script must stay alive and in place while the page can open
  // the editor. A run beyond the list fails the ASSERT before m_runs is indexed.
  explicit EditorScript(std::vector<DialogDriver> runs) : m_runs(std::move(runs)) {
    ScriptDialog(CDlgSpacialRef::IDD, [this](CDialog& dialog) {
      ASSERT_LT(m_next, m_runs.size()) << "editor run once too often";
      m_runs[m_next++](dialog);
    });
  }
  size_t Runs() const { return m_next; }

 private:
  std::vector<DialogDriver> m_runs;
  size_t m_next = 0;
};

// The cast to a reference throws std::bad_cast if a driver is handed some other dialog.
CDlgSpacialRef& Editor(CDialog& dialog) { return dynamic_cast<CDlgSpacialRef&>(dialog); }

// The editor's target ellipsoid chosen as a tap in its list does.
void ChooseTarget(CDialog& dialog, int type) {
  // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so it is emitted by
  // hand. The ellipsoid's type number serves as the combo index, which ties the list's order to
  // those numbers.
  auto* combo =
      Item<QComboBox>(*Editor(dialog).GetEllipsoidPage(), CDlgEllipsoid::IDC_COMBO_TARGET);
  combo->setCurrentIndex(type);
  emit combo->activated(type);
}

// `shown` is copied as a pointer and filled before the name is overwritten; its string must
// outlive the run.
DialogDriver NameAndConfirm(const QString& name, QString* shown = nullptr) {
  return [=](CDialog& dialog) {
    if (shown) *shown = TextOf(dialog, CDlgSpacialRef::IDC_EDIT_NAME);
    SetText(dialog, CDlgSpacialRef::IDC_EDIT_NAME, name);
    Press(dialog, IDOK);
  };
}

// Two stored systems put 北京54 at row 1 and 西安80 at row 2, below the default row 0.
class SystemsTest : public PageTest {
 public:
  void SetUp() override {
    PageTest::SetUp();
    CSpatialRefDB store;
    ASSERT_TRUE(store.AddSpatialRef(L"北京54", kBeijing117, kSevenShift));
    ASSERT_TRUE(store.AddSpatialRef(L"西安80", kXian80, CConfigFile::kDefaultRefPara));
  }
  // The names are kept as GBK bytes.
  std::string StoredNames() {
    return workspace_test::Utf8OfGbk(Systems("select name from SpatialRefTable order by rowid;"));
  }
};

TEST_F(SystemsTest, TheDefaultRowCarriesTheConfiguredSystemAndEverySystemItsDetail) {
  // Saved before the page opens, so that the default row can show it.
  ASSERT_TRUE(CGlobalData::GetInstance()->SaveSpatialRef(kBeijing117, kSevenShift));
  const PageResult result = RunPage(1, [](CDialog& dialog) {
    // The detail gives ellipsoid, projection and number of transformation parameters. 北京54 was
    // stored with kSevenShift, hence 7, and 西安80 with kDefaultRefPara, hence 4.
    EXPECT_EQ(Rows(dialog, kSystems),
              L"上一次|54:Gauss:7|+\n北京54|54:Gauss:7\n西安80|80:None:4\n");
    auto* list = Item<CListCtrlCl>(dialog, kSystems);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("坐标系统"));
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("详细信息"));
    EXPECT_EQ(list->columnWidth(0), list->width() / 2);
    EXPECT_EQ(list->columnWidth(1), list->width() / 2 - 2);
    Press(dialog, IDOK);
  });
  ASSERT_EQ(result.code, IDOK);
  EXPECT_EQ(result.spatialValue, kBeijing117);
  EXPECT_EQ(result.refPara, kSevenShift);
}

TEST_F(SystemsTest, AnEmptyDefaultIsReplacedByTheOpenProjectsOrAFreshConfigurationsSystem) {
  ASSERT_TRUE(Create(L"P1", {workspace_test::Item(L"点层")}));
  const struct {
    CWorkspaceMgr* workspace;
    Geo_string spatialValue, refPara;
    const wchar_t* detail;
  } cases[] = {
      {manager.get(), workspace_test::kGauss117, workspace_test::kNoShift, L"84:Gauss:None"},
      {nullptr, kWgs84CoordSysTextW.data(), CConfigFile::kDefaultRefPara, L"84:None:None"},
  };
  // Each round empties the configured texts again, because the round before wrote its replacement
  // back to the configuration.
  for (const auto& c : cases) {
    // Keys present but empty, as an edited file may hold them.
    ASSERT_TRUE(CGlobalData::GetInstance()->SaveSpatialRef(L"", L""));
    const PageResult result = RunPage(
        1,
        [&](CDialog& dialog) {
          EXPECT_EQ(Item<CListCtrlCl>(dialog, kSystems)->GetItemText(0, 1), c.detail);
          Press(dialog, IDOK);
        },
        c.workspace);
    // The replacement is saved as well as shown, and the confirmed page returns the same two
    // texts.
    EXPECT_EQ(ConfigValue("VeltoLSRef_Config", "SpatialValue"), Geo_ToUTF8(c.spatialValue));
    EXPECT_EQ(ConfigValue("VeltoLSRef_Config", "RefPara"), Geo_ToUTF8(c.refPara));
    EXPECT_EQ(result.spatialValue, c.spatialValue);
    EXPECT_EQ(result.refPara, c.refPara);
  }
}

// One press of the new-system button leads to two editor runs: the first enters a taken name, the
// second starts from what was entered and gives a free one.
TEST_F(SystemsTest, ATakenNameIsRefusedAndTheEditorReopensWithTheValuesEntered) {
  QString proposed, reopenedName;
  int reopenedTarget = -1;
  EditorScript editor({
      [&](CDialog& dialog) {
        proposed = TextOf(dialog, CDlgSpacialRef::IDC_EDIT_NAME);
        ChooseTarget(dialog, kEllipsoidCgcs2000);
        NameAndConfirm("北京54")(dialog);
      },
      [&](CDialog& dialog) {
        // Read from the editor's transformation, not from the combo box, so the value itself must
        // have survived the reopening.
        reopenedTarget = Editor(dialog).GetTransform().GetTargetEllipsoid().type;
        NameAndConfirm("国家2000", &reopenedName)(dialog);
      },
  });
  RunPage(1, [](CDialog& dialog) {
    Press(dialog, Page::IDC_BUTTON_NEW_SYSTEM);
    EXPECT_EQ(TakeBoxes(), std::vector<Box>{Ok(L"该坐标系统已经存在，请重新命名！")});
    // The new system is appended and takes the check from the default row.
    EXPECT_EQ(
        Rows(dialog, kSystems),
        L"上一次|84:None:None\n北京54|54:Gauss:7\n西安80|80:None:4\n国家2000|2000:None:7|+\n");
  });
  EXPECT_EQ(editor.Runs(), 2u);
  // Two systems are stored, so the proposed name carries the number 3.
  EXPECT_EQ(proposed, QStringLiteral("坐标系统3"));
  EXPECT_EQ(reopenedName, QStringLiteral("北京54"));
  EXPECT_EQ(reopenedTarget, kEllipsoidCgcs2000);
  // The taken name's system is as it was.
  CSpatialRefDB store;
  Geo_string spatialValue, refPara;
  ASSERT_TRUE(store.GetSpatialRef(L"北京54", spatialValue, refPara));
  EXPECT_EQ(spatialValue, kBeijing117);
  EXPECT_EQ(StoredNames(), "北京54\n西安80\n国家2000\n");
}

TEST_F(SystemsTest, TheDefaultRowCanNeitherBeEditedNorDeleted) {
  RunPage(1, [](CDialog& dialog) {
    RowButton(dialog, kSystems, 0, 1);
    RowButton(dialog, kSystems, 0, 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<Box>{Ok(L"系统缺省坐标系统不能编辑！"),
                                             Ok(L"系统缺省坐标系统不能删除！")}));
  });
  // Neither button opened the editor, and no scripted driver stands by for it here.
  EXPECT_TRUE(RunDialogIds() == std::vector<UINT>{Page::IDD});
  EXPECT_EQ(StoredNames(), "北京54\n西安80\n");
}

TEST_F(SystemsTest, EditingRenamesOrUpdatesTheStoredSystem) {
  // Three runs serve two edits: renaming row 1 takes two because of the refusal, and changing row
  // 2 takes one.
  EditorScript editor({
      // A taken name first: refused, and the editor comes back.
      NameAndConfirm("西安80"),
      NameAndConfirm("北京1954"),
      [](CDialog& dialog) {
        ChooseTarget(dialog, kEllipsoidXian1980);
        Press(dialog, IDOK);
      },
  });
  RunPage(1, [](CDialog& dialog) {
    RowButton(dialog, kSystems, 1, 1);
    EXPECT_EQ(TakeBoxes(), std::vector<Box>{Ok(L"该坐标系统已经存在，请重新命名！")});
    RowButton(dialog, kSystems, 2, 1);
    // The renamed system keeps its row in the list, and the check stays on the default row.
    EXPECT_EQ(Rows(dialog, kSystems),
              L"上一次|84:None:None|+\n北京1954|54:Gauss:7\n西安80|80:None:4\n");
  });
  EXPECT_EQ(editor.Runs(), 3u);
  // In the store the renamed system comes after 西安80, although the list still shows it first.
  EXPECT_EQ(StoredNames(), "西安80\n北京1954\n");
  CSpatialRefDB store;
  Geo_string spatialValue, refPara;
  ASSERT_TRUE(store.GetSpatialRef(L"北京1954", spatialValue, refPara));
  EXPECT_EQ(spatialValue, kBeijing117);
}

TEST_F(SystemsTest, DeletingTheCheckedRowChecksTheRowInItsPlaceOrTheFirst) {
  // Serves the first question alone; the two later deletes find no queued answer and go through.
  QueueMessageBoxAnswer(IDNO);
  RunPage(1, [](CDialog& dialog) {
    auto* list = Item<CListCtrlCl>(dialog, kSystems);
    TapRow(dialog, kSystems, 1, true);
    ASSERT_TRUE(list->GetCheck(1));
    // No keeps it.
    RowButton(dialog, kSystems, 1, 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<Box>{{L"是否确认删除选择的坐标系统！",
                                              MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST}}));
    EXPECT_EQ(list->GetItemCount(), 3);
    RowButton(dialog, kSystems, 1, 0);
    // 西安80 moves up into row 1 and takes the check. Deleting it too leaves no row 1, so the check
    // falls back to row 0.
    EXPECT_EQ(Rows(dialog, kSystems), L"上一次|84:None:None\n西安80|80:None:4|+\n");
    RowButton(dialog, kSystems, 1, 0);
    EXPECT_EQ(Rows(dialog, kSystems), L"上一次|84:None:None|+\n");
  });
  EXPECT_EQ(StoredNames(), "");
}

// Editing and deleting tell the default row by its position, so the stored namesake at row 3
// allows both. Confirming with that row checked still gives the default system.
TEST_F(SystemsTest, ASystemNamedLikeTheDefaultFurtherDownIsOrdinaryButConfirmsTheDefault) {
  {
    CSpatialRefDB store;
    ASSERT_TRUE(store.AddSpatialRef(CDlgSpacialRef::kLastSystemName, kBeijing117, kSevenShift));
  }
  // Confirms the editor with the name unchanged; a system's own name does not count as taken.
  EditorScript editor({[](CDialog& dialog) { Press(dialog, IDOK); }});
  const PageResult result = RunPage(1, [](CDialog& dialog) {
    RowButton(dialog, kSystems, 3, 1);
    EXPECT_TRUE(TakeBoxes().empty());
    TapRow(dialog, kSystems, 3, true);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(editor.Runs(), 1u);
  ASSERT_EQ(result.code, IDOK);
  // The configured WGS 84 system, not the kBeijing117 stored under the checked row's name.
  EXPECT_EQ(result.spatialValue, kWgs84CoordSysTextW.data());
  EXPECT_EQ(result.refPara, CConfigFile::kDefaultRefPara);

  RunPage(1, [](CDialog& dialog) {
    RowButton(dialog, kSystems, 3, 0);
    EXPECT_EQ(Rows(dialog, kSystems),
              L"上一次|84:None:None|+\n北京54|54:Gauss:7\n西安80|80:None:4\n");
  });
  EXPECT_EQ(StoredNames(), "北京54\n西安80\n");
}

TEST_F(SystemsTest, ConfirmingTakesTheCheckedStoredSystemAndNeedsOne) {
  const PageResult result = RunPage(1, [](CDialog& dialog) {
    auto* list = Item<CListCtrlCl>(dialog, kSystems);
    // No row checked: no tap leaves the list so, but the page must not
    // give a project no coordinate system.
    list->SetCheck(0, FALSE);
    // With nothing checked, OK shows the message and the page stays open, so the second OK can
    // succeed.
    Press(dialog, IDOK);
    EXPECT_EQ(TakeBoxes(), std::vector<Box>{Ok(L"请选择一个坐标系统！")});
    EXPECT_TRUE(dialog.isVisible());
    TapRow(dialog, kSystems, 1, true);
    Press(dialog, IDOK);
  });
  ASSERT_EQ(result.code, IDOK);
  EXPECT_EQ(result.spatialValue, kBeijing117);
  EXPECT_EQ(result.refPara, kSevenShift);
}

}  // namespace
