// The split of the defect store's layer by inspection state, in the program
// started off screen in the network working mode over an inspection
// project: defects stored by the defect store, arrival reports queued in
// the frame's upload queue and kept in the project's backup database.

#include "geo_gbk_field.h"
#include "upload/data_backup_sender.h"
#include "view_fixture.h"

namespace view_test {
namespace {

class InspectionSplit : public ViewTest {
 protected:
  void Arrive(int id) {
    Comm_Defect_InPlace report{};
    Geo_FillGbkField(report.layerName, sizeof report.layerName, kPoleLayer);
    report.geoId = std::uint32_t(id);
    report.state = 1;
    frame->GetUploadQueue().QueueInPlace(report);
  }
  void AddDefect(int id) {
    FaultRecord record;
    record.featureId = id;
    record.deviceType = L"线路";
    std::int32_t faultId = 0;
    ASSERT_TRUE(view->GetFaultStore().InsertFault(record, faultId));
  }
};

// Poles 1 to 5 in layer order; the rows give each its defects and arrival
// report, stored in the rows' order, which the lists keep.
TEST_F(InspectionSplit, EachPoleLandsInTheListsOfItsRecordsInTheSourcesOrder) {
  enum Lists { kDefective = 1, kInspected = 2, kNotInspected = 4 };
  const struct {
    int pole;
    int defects;
    bool arrived;
    int lists;
  } rows[] = {
      {4, 2, true, kDefective}, {2, 1, false, kDefective | kNotInspected},
      {5, 0, true, kInspected}, {1, 0, false, kNotInspected},
      {3, 0, true, kInspected},
  };
  WriteWorkingMode(1);
  StartView();
  OpenProject(CKel_MapperView::kInspectionTask);
  ASSERT_TRUE(view->SetupInspectionOverlays(kPoleLayer));
  std::vector<int> ids;
  for (int n = 1; n <= 5; ++n) ids.push_back(int(AddPole({500000.0 + n, 3490000.0, 0})));
  std::vector<int> defective, inspected, notInspected;
  for (const auto& row : rows) {
    const int id = ids[std::size_t(row.pole - 1)];
    for (int i = 0; i < row.defects; ++i) AddDefect(id);
    if (row.arrived) Arrive(id);
    if (row.lists & kDefective) defective.push_back(id);
    if (row.lists & kInspected) inspected.push_back(id);
  }
  for (int n = 1; n <= 5; ++n)
    for (const auto& row : rows)
      if (row.pole == n && (row.lists & kNotInspected))
        notInspected.push_back(ids[std::size_t(n - 1)]);

  // Whatever the lists held before goes.
  std::vector<int> outDefective{99}, outInspected{99}, outNotInspected{99};
  view->SplitInspectionFeatures(outDefective, outInspected, outNotInspected);
  EXPECT_EQ(outDefective, defective);
  EXPECT_EQ(outInspected, inspected);
  EXPECT_EQ(outNotInspected, notInspected);

  // Without a layer in the store, all three are empty.
  view->OpenFaultStore(CKel_MapperView::kCollectionTask);
  view->SplitInspectionFeatures(outDefective, outInspected, outNotInspected);
  EXPECT_TRUE(outDefective.empty() && outInspected.empty() && outNotInspected.empty());
}

}  // namespace
}  // namespace view_test
