// Photo file names of features in a real work layer.

#include "itf_geometry.h"
#include "workspace/photo_file_name.h"
#include "workspace_fixture.h"

namespace workspace_test {
namespace {

using Feature = Gis_ObjPtr<ITF_VectorFeature>;

// Tests address fields by their position in the layer made here: 0 备注, 1 编号, 2 照片, 3 ../x.
// Reordering the list in SetUp changes what every case below means.
class PhotoNameTest : public WorkspaceTest {
 public:
  // Layer 巡检 holding features 1 to 41, of which 10 is deleted again: the
  // highest id is 41 while 40 are stored.
  void SetUp() override {
    WorkspaceTest::SetUp();
    ASSERT_TRUE(Create(L"P1", {Item(L"巡检", 1,
                                    {Field(L"备注", L"字符型"), Field(L"编号", L"整型"),
                                     Field(L"照片", L"照片型"), Field(L"../x", L"照片型")})}));
    ASSERT_TRUE(manager->AttachLayerByName(L"巡检", agent));
    for (int i = 0; i < 41; ++i) ASSERT_EQ(StoredFeature()->GetId(), uint32_t(i + 1));
    // The gap separates two ways of finding the next id: stored count plus one gives 41, highest
    // id plus one gives 42. The tests expect 42.
    ASSERT_EQ(agent->DeleteFeature(10), 1);
    ASSERT_EQ(agent->GetFeatureCount(), 40);
  }

  // Returns a feature with a point but not yet stored, so calling it repeatedly uses up no id. The
  // checks are EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  Feature NewFeature() const {
    ITF_VectorFeature* raw = nullptr;
    EXPECT_EQ(agent->CreateFeature(&raw), 1);
    Feature feature;
    feature.Adopt(raw);
    auto point = NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
    const Gis_PointXYZ at{500000, 3000000, 0};
    point->SetCoords(&at);
    feature->SetGeometry(point.get());
    return feature;
  }
  // Each call takes the next id for good, so the order of calls decides the numbers a test sees.
  Feature StoredFeature() const {
    Feature feature = NewFeature();
    EXPECT_EQ(feature->Store(), 1);
    return feature;
  }

  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
};

TEST_F(PhotoNameTest, JoinsLayerIdAndFieldAndGivesANewFeatureTheNextId) {
  struct Case {
    const char* what;
    bool stored;
    int field;
    const wchar_t* name;
  };
  // The stored case has to stay last: both unstored ones expect 42, which storing then takes.
  const Case cases[] = {
      {"new feature, photo field", false, 2, L"巡检_42_照片.jpg"},
      {"new feature, first field", false, 0, L"巡检_42_备注.jpg"},
      {"stored feature keeps its id", true, 2, L"巡检_42_照片.jpg"},
  };
  for (const Case& c : cases) {
    const Feature feature = c.stored ? StoredFeature() : NewFeature();
    Geo_string name = L"unchanged";
    EXPECT_TRUE(MakePhotoFileName(*manager, feature, c.field, name)) << c.what;
    EXPECT_EQ(name, Geo_string(c.name)) << c.what;
    // The stored one took 42, so the next new feature is 43.
    if (c.stored) {
      EXPECT_TRUE(MakePhotoFileName(*manager, NewFeature(), 2, name));
      EXPECT_EQ(name, Geo_string(L"巡检_43_照片.jpg"));
    }
  }
  // A feature read back from the layer is named by its own id, 7, and an integer field serves as
  // well as a photo field.
  Feature earlier;
  ITF_VectorFeature* raw = nullptr;
  ASSERT_EQ(agent->GetFeature(7, &raw), 1);
  earlier.Adopt(raw);
  Geo_string name;
  EXPECT_TRUE(MakePhotoFileName(*manager, earlier, 1, name));
  EXPECT_EQ(name, Geo_string(L"巡检_7_编号.jpg"));
}

TEST_F(PhotoNameTest, RefusesAndLeavesTheNameUnchanged) {
  const Feature deleted = StoredFeature();
  ASSERT_EQ(deleted->Delete(), 1);
  struct Case {
    const char* what;
    Feature feature;
    int field;
  };
  // With four fields the valid indexes are 0 to 3, so -1 and 4 lie just outside either end. Index
  // 3 is in range and is refused for its name alone.
  const Case cases[] = {
      {"field named ../x", NewFeature(), 3},      {"index below the fields", NewFeature(), -1},
      {"index past the fields", NewFeature(), 4}, {"no feature", Feature(), 0},
      {"feature without a layer", deleted, 0},
  };
  for (const Case& c : cases) {
    Geo_string name = L"unchanged";
    EXPECT_FALSE(MakePhotoFileName(*manager, c.feature, c.field, name)) << c.what;
    EXPECT_EQ(name, Geo_string(L"unchanged")) << c.what;
  }
}

}  // namespace
}  // namespace workspace_test
