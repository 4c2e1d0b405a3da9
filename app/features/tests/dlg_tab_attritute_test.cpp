// The attribute dialog as it opens on new and stored features of every
// kind (id, buttons, measure boxes, the editable state) and what its OK
// stores, by task type; the ledger button by task type and ledger.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>

#include "features_fixture.h"
#include "itf_polys.h"
#include "resources/resource_ids.h"
#include "ui/dialog_registry.h"
#include "ui/list_ctrl_cl.h"

namespace features_test {
namespace {

using FeatureDialog = FeatureDialogTest;

// What the dialog shows above its pages.
struct Shown {
  QString id, perimeter, area, editable;
  bool perimeterEnabled, areaEnabled, unitEnabled, cancelVisible;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
  *out << s.id.toStdString() << " | " << s.perimeter.toStdString() << " | " << s.area.toStdString()
       << " | " << s.editable.toStdString() << " | " << s.perimeterEnabled << s.areaEnabled
       << s.unitEnabled << s.cancelVisible;
}

Shown Read(CDialog& dialog) {
  return {TextOf(dialog, Dlg::IDC_FEATURE_ID),
          TextOf(dialog, Dlg::IDC_PERIMETER),
          TextOf(dialog, Dlg::IDC_AREA),
          Item<QLabel>(dialog, Dlg::IDC_EDITABLE)->text(),
          Item(dialog, Dlg::IDC_PERIMETER)->isEnabled(),
          Item(dialog, Dlg::IDC_AREA)->isEnabled(),
          Item(dialog, Dlg::IDC_AREA_UNIT)->isEnabled(),
          Item(dialog, IDCANCEL)->isVisible()};
}

// Sides of a rectangle of perimeter 12 and area 3: a + b = 6, a b = 3.
const double kShort = 3 - std::sqrt(6.0), kLong = 3 + std::sqrt(6.0);

TEST_F(FeatureDialog, OpensWithTheFeaturesIdMeasuresAndButtons) {
  NewFeature(kPoles, {At(0, 0)}, true);
  NewFeature(kPoles, {At(5, 0)}, true);
  const Feature storedLine = NewFeature(kLines, {At(0, 0), At(2345.6, 0)}, true);
  // A stored length stands for the geometry's, which is 10 m.
  const Feature measuredLine = NewFeature(kLines, {At(0, 0), At(10, 0)});
  measuredLine->SetValueText(1, "250.0");
  ASSERT_EQ(measuredLine->Store(), 1);
  const Feature parcel =
      NewFeature(kParcels, {At(0, 0), At(0, kShort), At(kLong, kShort), At(kLong, 0)}, true);
  const Feature flat = NewFeature(kParcels, {At(3, 3), At(3, 3), At(3, 3)}, true);
  Gis_ObjPtr<ITF_VectorLayerAgent> base;
  ASSERT_TRUE(manager->AttachLayerByName(kBaseMap, base));
  const Feature basePoint =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { base->GetFeature(1, out); });
  ASSERT_TRUE(basePoint);

  const QString lineId = QString::number(storedLine->GetId());
  const struct {
    const char* what;
    const wchar_t* layer;
    Feature feature;
    Shown shown;
  } cases[] = {
      {"new point",
       kPoles,
       NewFeature(kPoles, {At(9, 9)}),
       {"3", "周长", "面积", "可编辑", false, false, false, true}},
      {"line",
       kLines,
       storedLine,
       {lineId, "周长：2.34560 km", "面积", "可编辑", true, false, false, false}},
      {"stored length",
       kLines,
       measuredLine,
       {QString::number(measuredLine->GetId()), "周长：250.00 m", "面积", "可编辑", true, false,
        false, false}},
      {"polygon",
       kParcels,
       parcel,
       {"1", "周长：12.00 m", "面积：3.00 ㎡", "可编辑", true, true, true, false}},
      {"no perimeter", kParcels, flat, {"2", "周长", "面积", "可编辑", true, true, true, false}},
      {"base map",
       kBaseMap,
       basePoint,
       {"1", "周长", "面积", "不可编辑", false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown{};
    EXPECT_EQ(Run(c.layer, c.feature, [&](CDialog& dialog) { shown = Read(dialog); }), IDCANCEL);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(FeatureDialog, TheAreaUnitChangesTheAreaText) {
  const Feature parcel =
      NewFeature(kParcels, {At(0, 0), At(0, kShort), At(kLong, kShort), At(kLong, 0)}, true);
  std::vector<QString> texts;
  Run(kParcels, parcel, [&](CDialog& dialog) {
    EXPECT_EQ(EntriesOf(dialog, Dlg::IDC_AREA_UNIT), (QStringList{"平方米", "公顷", "亩"}));
    for (const char* unit : {"公顷", "亩", "平方米"}) {
      Choose(dialog, Dlg::IDC_AREA_UNIT, QString::fromUtf8(unit));
      texts.push_back(TextOf(dialog, Dlg::IDC_AREA));
    }
    EXPECT_EQ(TextOf(dialog, Dlg::IDC_PERIMETER), "周长：12.00 m");
  });
  EXPECT_EQ(texts,
            (std::vector<QString>{"面积：0.000300 h㎡", "面积：0.00450 a", "面积：3.00 ㎡"}));
}

// A feature without geometry, or with a geometry without vertices, shows
// no measure and still opens.
TEST_F(FeatureDialog, AFeatureWithoutVerticesShowsNoMeasure) {
  const Feature bare = NewFeature(kLines, {At(0, 0), At(1, 0)});
  auto empty = NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
  Gis_ObjPtr<ITF_Geometry> geometry;
  geometry.QueryFrom(empty.get(), L"ITF_Geometry");
  bare->SetGeometry(geometry.get());
  const Feature none = NewFeature(kParcels, {At(0, 0), At(1, 0), At(1, 1)});
  none->SetGeometry(nullptr);
  for (const auto& [layer, feature] : {std::pair{kLines, bare}, std::pair{kParcels, none}}) {
    QString perimeter, area;
    Run(layer, feature, [&](CDialog& dialog) {
      perimeter = TextOf(dialog, Dlg::IDC_PERIMETER);
      area = TextOf(dialog, Dlg::IDC_AREA);
    });
    EXPECT_EQ(perimeter, "周长");
    EXPECT_EQ(area, "面积");
  }
}

// A layer name the project does not list: no fields, no agent, no ledger
// table; the dialog still shows the feature.
TEST_F(FeatureDialog, ALayerWithoutFieldsShowsNoRowsAndLinksNothing) {
  Ledger("create table \"杆塔\"(\"使用者\" text);");
  int rows = -1;
  QString id;
  bool ledger = true;
  Run(L"无此层", NewFeature(kPoles, {At(1, 2)}), [&](CDialog& dialog) {
    rows = Item<CListCtrlCl>(dialog, CDlgAttriValue::IDC_LIST)->GetItemCount();
    id = TextOf(dialog, Dlg::IDC_FEATURE_ID);
    ledger = Item(dialog, Dlg::IDC_LEDGER)->isEnabled();
  });
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(id, "1");
  EXPECT_FALSE(ledger);
}

TEST_F(FeatureDialog, OkStoresANewFeatureOnlyInCollectionWork) {
  for (const int taskType : {1, 2, 3}) {
    SCOPED_TRACE(taskType);
    SetTaskType(taskType);
    const int before = FeatureCount(kPoles);
    const Feature feature = NewFeature(kPoles, {At(1, 2)});
    const int code = Run(kPoles, feature, [](CDialog& dialog) { dialog.OnCommand(IDOK); });
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(FeatureCount(kPoles), before + (taskType == 1 ? 1 : 0));
    EXPECT_EQ(feature->GetId() != 0, taskType == 1);
  }
}

// An existing feature that nothing changed is not written again: a trigger
// refusing every update would report it.
TEST_F(FeatureDialog, OkLeavesAnUnchangedFeatureAlone) {
  const Feature pole = NewFeature(kPoles, {At(1, 2)}, true);
  SqliteRows(projects / "P1" / "杆塔.db",
             "create trigger refuse before update on prop begin select raise(abort, 'no'); end;");
  EXPECT_EQ(Run(kPoles, pole, [](CDialog& dialog) { dialog.OnCommand(IDOK); }), IDOK);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FeatureDialog, TheLedgerButtonFollowsTheTaskTypeAndTheLedger) {
  const struct {
    const char* what;
    int taskType;
    const char* ledger;  // SQL making the ledger; null: no ledger database
    const char* caption;
    bool enabled;
  } cases[] = {
      {"no ledger", 1, nullptr, "关联台账", false},
      {"no table", 1, "create table \"线路\"(\"使用者\" text);", "关联台账", false},
      {"table", 1, "create table \"杆塔\"(\"使用者\" text);", "关联台账", true},
      {"inspection", 2, nullptr, "设备巡检", true},
      {"repair", 3, nullptr, "设备抢修", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(LedgerFile());
    if (c.ledger) Ledger(c.ledger);
    SetTaskType(c.taskType);
    QString caption;
    bool enabled = false;
    Run(kPoles, NewFeature(kPoles, {At(1, 2)}), [&](CDialog& dialog) {
      caption = Item<QPushButton>(dialog, Dlg::IDC_LEDGER)->text();
      enabled = Item(dialog, Dlg::IDC_LEDGER)->isEnabled();
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(enabled, c.enabled);
    // Asking never makes the database.
    EXPECT_EQ(fs::exists(LedgerFile()), c.ledger != nullptr);
  }
}

// In inspection and repair work the button opens the feature's defect
// list, which reads the layer and the id from its opener.
TEST_F(FeatureDialog, OutsideCollectionTheButtonOpensTheDefectList) {
  SetTaskType(2);
  const Feature pole = NewFeature(kPoles, {At(1, 2)}, true);
  std::vector<std::pair<std::wstring, int>> opened;
  RegisterDialog(IDD_FAULT_INFO, [&](QWidget* parent) {
    const auto* opener = dynamic_cast<Dlg*>(parent);
    if (opener) opened.push_back({opener->GetLayerName().toWString(), opener->GetFeatureId()});
    return std::make_unique<CDialog>(IDD_FAULT_INFO, parent);
  });
  Run(kPoles, pole, [](CDialog& dialog) { Press(dialog, Dlg::IDC_LEDGER); });
  EXPECT_EQ(opened, (std::vector<std::pair<std::wstring, int>>{{kPoles, int(pole->GetId())}}));
}

}  // namespace
}  // namespace features_test
