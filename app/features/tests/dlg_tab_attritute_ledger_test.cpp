// The attribute dialog's ledger row and its hand-over: a chosen row fills
// the feature's fields, OK in network mode links the row to the feature in
// the ledger (read back with the sqlite3 tool) and queues the feature with
// the row's id in the upload queue's backup database; a store the layer
// refuses (a trigger made with the sqlite3 tool) queues and links nothing.
#include <gtest/gtest.h>

#include <QTest>

#include "attributes/dlg_edit_value.h"
#include "features_fixture.h"
#include "ui/ce_button_st.h"
#include "ui/list_ctrl_cl.h"

namespace features_test {
namespace {

// The poles' ledger columns after 使用者, one per field of the layer.
const std::vector<std::string> kPoleColumns = {"名称", "材质", "高度", "日期",
                                               "照片", "长度", "面积"};

class FeatureLedger : public FeatureDialogTest {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    NetworkMode();
  }
  // Three free rows; a row linked to feature 1 already.
  void MakePoleLedger() {
    MakeLedger(kPoleColumns, {"'', '东门1号', '铁', '12.5', '2020-01-01', 'a.jpg', '7', '8'",
                              "'', '西门2号', '', '9', '2021-02-02', 'b.jpg', '70', '80'",
                              "'1', '旧杆', '木', '3', '', '', '', ''",
                              "'', '南门3号', '水泥', '10', '', '', '', ''"});
  }
  // The page's row button on field `row` of the first page, its value
  // editor typing `text`.
  static void EditOnPage(CDialog& dialog, int row, const QString& text) {
    ScriptDialog(CDlgEditValue::IDD, [text](CDialog& editor) {
      SetText(editor, CDlgEditValue::IDC_EDIT_VALUE, text);
      editor.OnCommand(IDOK);
    });
    auto* list = Item<CListCtrlCl>(dialog, CDlgAttriValue::IDC_LIST);
    list->SelectRow(row);
    QTest::mouseClick(list->GetRowButton(1), Qt::LeftButton);
  }
};

// The row's values land in the fields but the four the feature fills
// itself; an empty entry leaves its field as it was.
TEST_F(FeatureLedger, AChosenRowFillsTheFieldsButLengthAreaPhotoAndDate) {
  MakePoleLedger();
  const Feature pole = NewFeature(kPoles, {At(1, 2)});
  pole->SetValueText(1, Geo_string(L"砖").toMultiByte().c_str());
  LedgerRow chosen;
  std::wstring pageValue;
  Run(kPoles, pole, [&](CDialog& dialog) {
    PickLedgerRow(dialog, 1);
    chosen = static_cast<Dlg&>(dialog).GetChosenLedgerRow();
    pageValue = Item<CListCtrlCl>(dialog, CDlgAttriValue::IDC_LIST)->GetItemText(0, 2);
  });
  ASSERT_EQ(chosen.size(), kPoleColumns.size() + 2);
  EXPECT_EQ(chosen[0], L"2");
  EXPECT_EQ(pageValue, L"西门2号");
  const std::vector<std::wstring> expected = {L"西门2号", L"砖", L"9", L"", L"", L"0", L"0"};
  for (uint32_t i = 0; i < expected.size(); ++i) {
    const std::wstring value = Value(pole.get(), i);
    // Numbers read as the engine prints its doubles.
    if (i == 2 || i >= 5) {
      EXPECT_EQ(Geo_string(value).toDouble(), Geo_string(expected[i]).toDouble()) << i;
    } else {
      EXPECT_EQ(value, expected[i]) << i;
    }
  }
}

// OK on a new feature: stored, queued once as an addition with the row's
// id, and the row (alone) linked to the id the feature got: the older link
// of that id is cleared.
TEST_F(FeatureLedger, ANewFeatureIsLinkedAndQueuedWithItsRow) {
  MakePoleLedger();
  const Feature pole = NewFeature(kPoles, {At(1, 2)});
  EXPECT_EQ(Run(kPoles, pole,
                [](CDialog& dialog) {
                  PickLedgerRow(dialog, 0);
                  dialog.OnCommand(IDOK);
                }),
            IDOK);
  ASSERT_EQ(pole->GetId(), 1u);
  EXPECT_EQ(LinksOfLedger(), "1:1\n2:\n3:\n4:\n");
  EXPECT_EQ(Queued(), "1|1|0\n");
  EXPECT_EQ(Value(Stored(kPoles, 1).get(), 0), L"东门1号");
}

// Rows of another width than the layer's fields: nothing is copied, but
// the row id still travels and the row is linked.
TEST_F(FeatureLedger, ARowOfAnotherWidthCopiesNothingButGivesItsRowId) {
  const std::vector<std::vector<std::string>> widths = {
      {"名称"}, {"名称", "材质", "高度", "日期", "照片", "长度", "面积", "备用"}};
  for (const auto& columns : widths) {
    SCOPED_TRACE(columns.size());
    fs::remove(LedgerFile());
    std::string row = "''";
    for (size_t i = 0; i < columns.size(); ++i) row += ", '值" + std::to_string(i) + "'";
    MakeLedger(columns, {row, row});
    const Feature pole = NewFeature(kPoles, {At(1, 2)});
    Run(kPoles, pole, [](CDialog& dialog) {
      PickLedgerRow(dialog, 1);
      dialog.OnCommand(IDOK);
    });
    EXPECT_EQ(Value(pole.get(), 0), L"");
    const std::string id = std::to_string(pole->GetId());
    EXPECT_EQ(LinksOfLedger(), "1:\n2:" + id + "\n");
    EXPECT_EQ(
        SqliteRows(BackupFile(), "select ledgerid from BACKUP_GATHER where geoid = '" + id + "';"),
        "2\n");
  }
}

// Stored features: unchanged nothing is queued; a chosen row alone is a
// change (stored, linked, queued as a modification with that row); a value
// edited on the page queues a modification with the row linked before.
TEST_F(FeatureLedger, AStoredFeatureIsQueuedOnlyWhenChanged) {
  MakePoleLedger();
  const Feature pole = NewFeature(kPoles, {At(1, 2)}, true);
  ASSERT_EQ(pole->GetId(), 1u);

  EXPECT_EQ(Run(kPoles, pole, [](CDialog& dialog) { dialog.OnCommand(IDOK); }), IDOK);
  EXPECT_EQ(Queued(), "");

  EXPECT_EQ(Run(kPoles, pole,
                [](CDialog& dialog) {
                  EditOnPage(dialog, 1, "钢");
                  dialog.OnCommand(IDOK);
                }),
            IDOK);
  EXPECT_EQ(Queued(), "1|3|2\n");
  EXPECT_EQ(Value(Stored(kPoles, 1).get(), 1), L"钢");

  EXPECT_EQ(Run(kPoles, pole,
                [](CDialog& dialog) {
                  PickLedgerRow(dialog, 3);  // the third row is linked
                  dialog.OnCommand(IDOK);
                }),
            IDOK);
  EXPECT_EQ(LinksOfLedger(), "1:\n2:\n3:\n4:1\n");
  // The backup keeps a feature's latest modification only.
  EXPECT_EQ(Queued(), "1|4|2\n");
  EXPECT_EQ(Value(Stored(kPoles, 1).get(), 0), L"南门3号");
}

// A feature of another layer than the edit layer (the poles) is offered
// the rows of its own layer's ledger table, and its row is linked there.
TEST_F(FeatureLedger, AFeatureOfAnotherLayerIsOfferedItsOwnLayersRows) {
  MakePoleLedger();
  Ledger(
      "create table \"线路\"(\"使用者\" text, \"名称\" text, \"长度\" text);"
      "insert into \"线路\" values('', '北线', '');"
      "insert into \"线路\" values('', '南线', '');");
  const Feature line = NewFeature(kLines, {At(0, 0), At(30, 40)});
  LedgerRow chosen;
  EXPECT_EQ(Run(kLines, line,
                [&](CDialog& dialog) {
                  PickLedgerRow(dialog, 1);
                  chosen = static_cast<Dlg&>(dialog).GetChosenLedgerRow();
                  dialog.OnCommand(IDOK);
                }),
            IDOK);
  ASSERT_EQ(chosen.size(), 2u + 2u);
  EXPECT_EQ(chosen[0], L"2");
  EXPECT_EQ(Value(Stored(kLines, 1).get(), 0), L"南线");
  EXPECT_EQ(Ledger("select rowid || ':' || \"使用者\" from \"线路\" order by rowid;"), "1:\n2:1\n");
  EXPECT_EQ(LinksOfLedger(), "1:\n2:\n3:1\n4:\n");
}

// Basic mode stores but hands nothing over.
TEST_F(FeatureLedger, BasicModeQueuesNothing) {
  ASSERT_TRUE(CGlobalData::GetInstance()->WriteVersionMode(0));
  CGlobalData::GetInstance()->LoadVersionMode();
  const Feature pole = NewFeature(kPoles, {At(1, 2)});
  Run(kPoles, pole, [](CDialog& dialog) { dialog.OnCommand(IDOK); });
  EXPECT_EQ(pole->GetId(), 1u);
  EXPECT_EQ(Queued(), "");
}

// A store the layer refuses: the message, the dialog stays open with the
// feature unstored, nothing queued and no row linked.
TEST_F(FeatureLedger, ARefusedStoreIsReportedAndNothingIsHandedOver) {
  MakePoleLedger();
  const Feature stored = NewFeature(kPoles, {At(3, 4)}, true);
  const Feature fresh = NewFeature(kPoles, {At(1, 2)});
  SqliteRows(projects / "P1" / "杆塔.db",
             "create trigger refuse_insert before insert on prop begin select raise(abort, 'no'); "
             "end; create trigger refuse_update before update on prop begin "
             "select raise(abort, 'no'); end;");
  for (const Feature& feature : {fresh, stored}) {
    const uint32_t id = feature->GetId();
    SCOPED_TRACE(id);
    std::vector<std::wstring> messages;
    bool open = false;
    const int code = Run(kPoles, feature, [&](CDialog& dialog) {
      PickLedgerRow(dialog, 0);
      dialog.OnCommand(IDOK);
      messages = TakeMessages();
      open = dialog.isVisible();
    });
    EXPECT_EQ(messages, Messages{L"保存失败！"});
    EXPECT_TRUE(open);
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(feature->GetId(), id);
  }
  EXPECT_EQ(Queued(), "");
  EXPECT_EQ(LinksOfLedger(), "1:\n2:\n3:1\n4:\n");
  EXPECT_EQ(FeatureCount(kPoles), 1);
}

}  // namespace
}  // namespace features_test
