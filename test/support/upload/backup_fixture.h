#pragma once
// What the upload queue's tests share: project P1 over the real engine with
// the line layer 线路 (a remark, a number and five photo values), the
// project's upload queue, and the sqlite3 tool on its backup database.

#include <cstdlib>
#include <string>
#include <vector>

#include "geo_gbk_field.h"
#include "itf_paths.h"
#include "itf_polys.h"
#include "upload/data_backup_sender.h"
#include "workspace_fixture.h"

namespace backup_test {

using namespace workspace_test;
using Feature = Gis_ObjPtr<ITF_VectorFeature>;

inline const wchar_t* const kLayer = L"线路";

inline std::string Gbk(const wchar_t* text) { return Geo_string(text).toMultiByte(); }

// The server link loads the message codec from the program folder.
struct CodecInProgramFolder {
  explicit CodecInProgramFolder(const fs::path& folder) {
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libmsgcodec_ce.so",
                       folder / "libmsgcodec_ce.so");
  }
};

class BackupTest : public WorkspaceTest {
 public:
  void TearDown() override {
    // The queue lets go of the workspace before it goes.
    sender.Stop();
    WorkspaceTest::TearDown();
  }

  static LayerItem LineLayer() {
    return Item(kLayer, 3,
                {Field(L"备注", L"字符型"), Field(L"编号", L"整型"), Field(L"照片1", L"字符型"),
                 Field(L"照片2", L"字符型"), Field(L"照片3", L"字符型"), Field(L"照片4", L"字符型"),
                 Field(L"照片5", L"字符型")});
  }

  // P1 of that task type with `layers`, open in the workspace and in the
  // upload queue.
  void OpenProject(int taskType, const std::vector<LayerItem>& layers = {LineLayer()}) {
    ASSERT_TRUE(Create(L"P1", layers)) << (errors.empty() ? "" : Utf8(errors[0]));
    if (taskType != 1) {
      EditProjectFile("task_type", std::to_string(taskType).c_str());
      Reopen();
      ASSERT_TRUE(Open(L"P1"));
    }
    ASSERT_EQ(manager->GetTaskType(), taskType);
    sender.Open(manager.get());
  }

  // A stored line feature of 线路 through `points`, with attribute texts
  // in field order.
  Feature StoreLine(const std::vector<Gis_PointXYZ>& points,
                    const std::vector<const wchar_t*>& values = {}) {
    auto path = NewObject<ITF_Path>(L"Gis_Path", L"ITF_Path");
    for (const Gis_PointXYZ& point : points) path->AddPoint(&point, 0);
    auto line = NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
    line->AddPart(path.get());
    return StoreFeature(kLayer, line.get(), values);
  }

  // A stored area feature of `layer` with one ring through `points`.
  Feature StoreArea(const wchar_t* layer, const std::vector<Gis_PointXYZ>& points,
                    const std::vector<const wchar_t*>& values = {}) {
    auto ring = NewObject<ITF_Ring>(L"Gis_Ring", L"ITF_Ring");
    for (const Gis_PointXYZ& point : points) ring->AddPoint(&point, 0);
    auto area = NewObject<ITF_Polygon>(L"Gis_Polygon", L"ITF_Polygon");
    area->AddRing(ring.get());
    return StoreFeature(layer, area.get(), values);
  }

  Feature StoreFeature(const wchar_t* layer, ITF_Geometry* geometry,
                       const std::vector<const wchar_t*>& values) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    EXPECT_TRUE(manager->AttachLayerByName(layer, agent));
    ITF_VectorFeature* raw = nullptr;
    EXPECT_EQ(agent->CreateFeature(&raw), 1);
    Feature feature;
    feature.Adopt(raw);
    feature->SetGeometry(geometry);
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(feature->SetValueText(static_cast<uint32_t>(i), Gbk(values[i]).c_str()), 1);
    EXPECT_EQ(feature->Store(), 1);
    return feature;
  }

  bool DeleteFeature(std::uint32_t id) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    return manager->AttachLayerByName(kLayer, agent) && agent->DeleteFeature(int(id)) == 1;
  }

  fs::path ProjectFolder() const { return projects / "P1"; }
  fs::path BackupFile() const { return ProjectFolder() / "P1.bak"; }

  // What the sqlite3 tool prints for `sql` on the backup database, its
  // last line break taken off.
  std::string Sql(const std::string& sql) const {
    const ombrix_test::ProgramRun run = RunProgram({"sqlite3", BackupFile().string(), sql});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::string out = run.output;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // An inspection or repair record as the defect tab hands it in.
  static Comm_Defect Defect(const wchar_t* layer, std::uint32_t featureId, std::uint32_t defectId,
                            std::uint16_t operation) {
    Comm_Defect record;
    Geo_FillGbkField(record.layerName, sizeof record.layerName, layer);
    Geo_FillGbkField(record.projectName, sizeof record.projectName, L"P1");
    Geo_FillGbkField(record.faultInfo, sizeof record.faultInfo, L"断股*#*一般");
    Geo_FillGbkField(record.inspecter, sizeof record.inspecter, L"张三");
    record.geoId = featureId;
    record.faultId = defectId;
    record.senderId = 258;
    record.disType = operation;
    return record;
  }

  static Comm_Defect_InPlace InPlace(const wchar_t* layer, std::uint32_t featureId) {
    Comm_Defect_InPlace record;
    Geo_FillGbkField(record.projectName, sizeof record.projectName, L"P1");
    Geo_FillGbkField(record.layerName, sizeof record.layerName, layer);
    record.geoId = featureId;
    record.state = 1;
    return record;
  }

  // The pending entry of `dataId`; interval 0 when there is none.
  PendingEntry PendingOf(const Geo_string& dataId) const {
    const auto entry = sender.Pending().find(dataId);
    return entry == sender.Pending().end() ? PendingEntry{} : entry->second;
  }

  template <class T>
  static std::vector<T> Drain(SendQueue<T>& queue) {
    std::vector<T> items;
    T item;
    while (queue.pop(item, 0)) items.push_back(item);
    return items;
  }

  CDataBackupSender sender;
};

}  // namespace backup_test
