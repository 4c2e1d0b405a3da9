#pragma once
// What the feature dialog tests share: project P1 made by the workspace
// manager over the real engine library with a point, a line and an area
// layer and a base map, its ledger database made and read by the sqlite3
// tool, the upload queue opened on it (never started, so what it queues
// stays in its backup database for the sqlite3 tool to read), and the
// attribute dialog run with a script.

#include <QComboBox>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "dialog_driving.h"
#include "engine_binding/engine_out.h"
#include "features/dlg_tab_attritute.h"
#include "geometry/feature_geometry.h"
#include "resources/resource_ids.h"
#include "settings/global_data.h"
#include "ui/dialog_registry.h"
#include "ui/modal_run.h"
#include "upload/data_backup_sender.h"
#include "workspace_fixture.h"

namespace features_test {

using namespace workspace_test;
using Feature = Gis_ObjPtr<ITF_VectorFeature>;
using Points = std::vector<Gis_PointXYZ>;
using Dlg = CDlgTabAttritute;

inline const wchar_t kPoles[] = L"杆塔";
inline const wchar_t kLines[] = L"线路";
inline const wchar_t kParcels[] = L"地块";
inline const wchar_t kBaseMap[] = L"底图";

// The poles' fields: every type the ledger copy treats apart is there.
inline std::vector<FieldDef> PoleFields() {
  return {Field(L"名称", L"字符型"), Field(L"材质", L"字符型"), Field(L"高度", L"浮点型"),
          Field(L"日期", L"日期型"), Field(L"照片", L"照片型"), Field(L"长度", L"长度型"),
          Field(L"面积", L"面积型")};
}

// Where the project's plane starts: vertices are offsets from it.
inline constexpr double kEast = 500000, kNorth = 3480000;
inline Gis_PointXYZ At(double dx, double dy) { return {kEast + dx, kNorth + dy, 0}; }

class FeatureDialogTest : public WorkspaceTest {
 public:
  void SetUp() override {
    WorkspaceTest::SetUp();
    MakeBaseMapLayer(kBaseMap, {At(1, 1)});
    ASSERT_TRUE(Create(
        L"P1",
        {Item(kPoles, FeatureKindPoint, PoleFields()),
         Item(kLines, FeatureKindLine, {Field(L"名称", L"字符型"), Field(L"长度", L"长度型")}),
         Item(kParcels, FeatureKindPolygon,
              {Field(L"名称", L"字符型"), Field(L"周长", L"长度型"), Field(L"面积", L"面积型")})},
        {BaseItem(kBaseMap)}));
    ASSERT_TRUE(errors.empty());
    // The ledger query looks in the edit layer's table.
    ASSERT_TRUE(manager->SetEditLayerByName(kPoles));
    ClearDialogScripts();
    ClearMessageBoxScript();
  }
  void TearDown() override {
    queue.reset();
    ClearDialogScripts();
    RegisterDialog(IDD_FAULT_INFO, nullptr);
    WorkspaceTest::TearDown();
  }

  // The project with its settings file saying `taskType`, opened again.
  void SetTaskType(int taskType) {
    EditProjectFile("task_type", std::to_string(taskType).c_str());
    manager->CloseProject();
    ASSERT_TRUE(Open(L"P1"));
  }
  // Network working mode, with the upload queue on the open project.
  void NetworkMode() {
    CGlobalData* global = CGlobalData::GetInstance();
    ASSERT_TRUE(global->WriteVersionMode(1));
    global->LoadVersionMode();
    queue = std::make_unique<CDataBackupSender>();
    queue->Open(manager.get());
  }

  // A new feature of the layer, built from the points; stored when asked.
  Feature NewFeature(const wchar_t* layer, const Points& points, bool store = false) {
    Layer found;
    EXPECT_TRUE(manager->FindLayer(layer, found));
    Feature feature;
    EXPECT_TRUE(CreateVectorFeature(found.get(), points, feature));
    if (feature && store) {
      EXPECT_EQ(feature->Store(), 1);
    }
    return feature;
  }
  // The feature of that id as the layer holds it now.
  Feature Stored(const wchar_t* layer, uint32_t id) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(manager->AttachLayerByName(layer, agent));
    return TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) {
      if (agent) agent->GetFeature(int(id), out);
    });
  }
  int FeatureCount(const wchar_t* layer) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(manager->AttachLayerByName(layer, agent));
    return agent ? agent->GetFeatureCount() : -1;
  }
  static std::wstring Value(ITF_VectorFeature* feature, uint32_t index) {
    const auto value =
        TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(index, out); });
    std::string text;
    if (value) value->ToString(text);
    return Geo_string(text).toWString();
  }

  // The attribute dialog on the feature, worked by `driver`; its result.
  int Run(const wchar_t* layer, const Feature& feature, DialogDriver driver) {
    ScriptDialog(Dlg::IDD, std::move(driver));
    Dlg dialog(nullptr, manager.get(), queue.get());
    dialog.SetLayerName(layer);
    dialog.SetFeature(feature);
    return dialog.DoModal();
  }

  fs::path LedgerFile() const { return projects / "P1" / "P1-Ledger.db"; }
  fs::path BackupFile() const { return projects / "P1" / "P1.bak"; }
  std::string Ledger(const std::string& sql) const { return SqliteRows(LedgerFile(), sql); }
  // What the upload queue keeps of its records: feature id, ledger row id
  // and operation, one line a record.
  std::string Queued() const {
    if (!fs::exists(BackupFile())) return "<no backup>";
    return SqliteRows(BackupFile(), "select geoid, ledgerid, distype from BACKUP_GATHER;");
  }
  // The poles' ledger: 使用者 and `columns`, and the rows given as SQL
  // value lists.
  void MakeLedger(const std::vector<std::string>& columns, const std::vector<std::string>& rows) {
    std::string sql = "create table \"杆塔\"(\"使用者\" text";
    for (const std::string& column : columns) sql += ", \"" + column + "\" text";
    sql += ");";
    for (const std::string& row : rows) sql += "insert into \"杆塔\" values(" + row + ");";
    Ledger(sql);
  }
  std::string LinksOfLedger() const {
    return Ledger("select rowid || ':' || \"使用者\" from \"杆塔\" order by rowid;");
  }

  std::unique_ptr<CDataBackupSender> queue;
};

// The ledger button pressed on `dialog`: the query lists every row, the
// result dialog takes the row at `row` of its first page.
void PickLedgerRow(CDialog& dialog, int row);

}  // namespace features_test
