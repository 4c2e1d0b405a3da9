// The project's coordinates through the workspace manager: the same
// conversions as the transformation made from the project's texts, new
// parameters reaching the layers and the file, and the receiver position
// in map coordinates.

#include <cmath>

#include "geo_mercator.h"
#include "itf_remote_layer.h"
#include "workspace_fixture.h"

namespace workspace_test {
namespace {

using WorkspaceCoordsTest = WorkspaceTest;

CCoordTransform TransformOf(const wchar_t* spatialValue, const wchar_t* refPara) {
  CCoordTransform trans;
  trans.SetSpatialReference(spatialValue);
  trans.SetTransPara(refPara);
  return trans;
}

void ExpectSameConversions(const CWorkspaceMgr& manager, const CCoordTransform& expected) {
  const double places[][3] = {{117, 30, 0}, {116.391234, 39.907654, 52.5}, {118.5, 22.25, -10}};
  for (const auto& p : places) {
    double x, y, z, ex, ey, ez;
    ASSERT_TRUE(manager.GeoToPlane(p[0], p[1], p[2], x, y, z));
    ASSERT_TRUE(expected.GeographicToPlane(p[0], p[1], p[2], ex, ey, ez));
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    EXPECT_EQ(z, ez);
    double lon, lat, h, elon, elat, eh;
    ASSERT_TRUE(manager.PlaneToGeo(x, y, z, lon, lat, h));
    ASSERT_TRUE(expected.PlaneToGeographic(x, y, z, elon, elat, eh));
    EXPECT_EQ(lon, elon);
    EXPECT_EQ(lat, elat);
    EXPECT_EQ(h, eh);
    EXPECT_NEAR(lon, p[0], 1e-7);
  }
}

TEST_F(WorkspaceCoordsTest, NewParametersReachConversionsLayersAndFile) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A"), Item(L"B", 3)}));
  ExpectSameConversions(*manager, TransformOf(kGauss117, kNoShift));

  spatialValue = kBeijing117;
  ASSERT_TRUE(Create(L"P1", {Item(L"A"), Item(L"B", 3)}));
  ExpectSameConversions(*manager, TransformOf(kBeijing117, kNoShift));
  ASSERT_TRUE(manager->ApplyTransPara(kShifted));
  ExpectSameConversions(*manager, TransformOf(kBeijing117, kShifted));
  double x, y, z, oldX, oldY, oldZ;
  ASSERT_TRUE(manager->GeoToPlane(117, 30, 0, x, y, z));
  ASSERT_TRUE(TransformOf(kBeijing117, kNoShift).GeographicToPlane(117, 30, 0, oldX, oldY, oldZ));
  EXPECT_GT(std::hypot(x - oldX, y - oldY), 1.0);
  Geo_string text;
  manager->GetTransPara(text);
  EXPECT_EQ(text, kShifted);
  EXPECT_EQ(XPath("string(//gps_TransPara)"), Utf8(kShifted));
  for (const wchar_t* name : {L"A", L"B"}) {
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(manager->AttachLayerByName(name, agent));
    EXPECT_EQ(Geo_string(agent->GetLayerNoteText()), kShifted) << Utf8(name);
  }

  // The new parameters are the project's when it is opened again.
  manager->CloseProject();
  Reopen();
  ASSERT_TRUE(Open(L"P1"));
  ExpectSameConversions(*manager, TransformOf(kBeijing117, kShifted));
}

// New parameters that cannot be applied leave the project's parameters as
// they were, everywhere at once: a text the transformation cannot read, and
// a settings file that cannot be written.
TEST_F(WorkspaceCoordsTest, ParametersThatCannotBeAppliedChangeNothing) {
  const struct {
    const char* name;
    const wchar_t* refPara;
    bool settingsUnwritable;
  } cases[] = {{"empty text", L"", false}, {"settings file not writable", kShifted, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    spatialValue = kBeijing117;
    ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
    const std::string file = ReadBytes(ProjectFile());
    if (c.settingsUnwritable) {
      fs::remove(ProjectFile());
      fs::create_directory(ProjectFile());
    }
    EXPECT_FALSE(manager->ApplyTransPara(c.refPara));
    Geo_string text;
    manager->GetTransPara(text);
    EXPECT_EQ(text, kNoShift);
    ExpectSameConversions(*manager, TransformOf(kBeijing117, kNoShift));
    Gis_ObjPtr<ITF_VectorLayerAgent> agent;
    ASSERT_TRUE(manager->AttachLayerByName(L"A", agent));
    EXPECT_EQ(Geo_string(agent->GetLayerNoteText()), kNoShift);
    if (c.settingsUnwritable) {
      fs::remove(ProjectFile());
      WriteBytes(ProjectFile(), file);
    }
    EXPECT_EQ(ReadBytes(ProjectFile()), file);
    manager->CloseProject();
  }
}

// The four-parameter height offset is the text's thirteenth field: it is
// stored with the project and applied again when the project is reopened.
TEST_F(WorkspaceCoordsTest, HeightOffsetSurvivesReopening) {
  const wchar_t withOffset[] = L"1,0,0,0,0,0,0,1,3.5,-2.25,0,1,12.345,";
  spatialValue = kBeijing117;
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  ASSERT_TRUE(manager->ApplyTransPara(withOffset));
  manager->CloseProject();
  Reopen();
  ASSERT_TRUE(Open(L"P1"));
  Geo_string text;
  manager->GetTransPara(text);
  EXPECT_EQ(text, withOffset);
  double x, y, z, noOffsetX, noOffsetY, noOffsetZ;
  ASSERT_TRUE(manager->GeoToPlane(117, 30, 50, x, y, z));
  ASSERT_TRUE(TransformOf(kBeijing117, L"1,0,0,0,0,0,0,1,3.5,-2.25,0,1,")
                  .GeographicToPlane(117, 30, 50, noOffsetX, noOffsetY, noOffsetZ));
  EXPECT_EQ(x, noOffsetX);
  EXPECT_EQ(y, noOffsetY);
  EXPECT_NEAR(z, noOffsetZ - 12.345, 1e-9);
}

// Map coordinates of the receiver: Mercator for the web base map, the
// project's plane otherwise; without a fix nothing is written.
class WorkspaceReceiverTest : public WorkspaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorkspaceReceiverTest, PositionInMapCoordinates) {
  const int coordType = GetParam();
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}, {}, coordType));
  CDataGPGGA gga;
  gga.longitude = 116.391234;
  gga.latitude = 39.907654;
  gga.altitude = 48.25;
  gga.quality = 0;
  CGlobalData::GetInstance()->SetGga(gga);
  double x = -1, y = -2, z = -3;
  EXPECT_FALSE(manager->HasGpsFix());
  EXPECT_FALSE(manager->GetGpsMapPosition(x, y, z));
  EXPECT_FALSE(manager->GetGpsGeoPosition(x, y, z));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -2);
  EXPECT_EQ(z, -3);

  gga.quality = 4;
  CGlobalData::GetInstance()->SetGga(gga);
  ASSERT_TRUE(manager->GetGpsMapPosition(x, y, z));
  double ex, ey, ez = gga.altitude;
  if (coordType == 1) {
    LonLatToMercator(gga.longitude, gga.latitude, ex, ey);
  } else {
    TransformOf(kGauss117, kNoShift)
        .GeographicToPlane(gga.longitude, gga.latitude, gga.altitude, ex, ey, ez);
  }
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  EXPECT_EQ(z, ez);
}

INSTANTIATE_TEST_SUITE_P(CoordTypes, WorkspaceReceiverTest, ::testing::Values(0, 1),
                         [](const auto& info) {
                           return std::string(info.param == 1 ? "WebMap" : "Plane");
                         });

// The web tile base map comes before any other layer, so it lies at the
// back of the map, and the full extent leaves it out.
TEST_F(WorkspaceCoordsTest, WebBaseMapComesFirst) {
  MakeBaseMapLayer(L"M", {{500000, 3000000, 0}});
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}, {BaseItem(L"M")}, 1));
  EXPECT_EQ(manager->GetCoordType(), 1);
  EXPECT_EQ(Trans()->GetMapUnits(), kUnitsMetre);
  const int count = static_cast<int>(map->GetLayerCount());
  ASSERT_EQ(count, 3);
  Layer webMap;
  ASSERT_TRUE(manager->GetLayerAt(count - 1, webMap));
  EXPECT_EQ(Geo_string(webMap->GetName()), L"网络底图");
  EXPECT_TRUE(webMap->IsVisible());
  EXPECT_EQ(manager->IsBaseLayer(webMap), 1);
  EXPECT_FALSE(manager->RemoveLayer(L"网络底图"));
  EXPECT_EQ(LayerNames("MapLayer_contol"), "M");
  Gis_ObjPtr<ITF_RemoteLayer> remote;
  ASSERT_TRUE(remote.QueryFrom(webMap.get(), L"ITF_RemoteLayer"));
  EXPECT_EQ(Geo_string(remote->GetCacheDir()), PathText(dataRoot / "GMap") + L"/");
}

}  // namespace
}  // namespace workspace_test
