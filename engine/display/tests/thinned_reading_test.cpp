// Reading geometry records for drawing: lines and rings thinned to what
// the view can show, every other kind read as the record reader reads it,
// and the whole record consumed whatever the thinning drops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gis_memory_stream.h"
#include "display/gis_display_trans.h"
#include "display/thinned_geometry_reader.h"
#include "geometry/gis_circle.h"
#include "geometry/gis_envelope.h"
#include "geometry/gis_multipoint.h"
#include "geometry/gis_point.h"
#include "geometry/gis_polygon.h"
#include "geometry/gis_polyline.h"
#include "geometry_test_util.h"

using namespace korvath_map;
using korvath_map::test::XY;

namespace {

Gis_ObjPtr<ITF_Geometry> Polyline(const std::vector<std::vector<XY>>& parts) {
  return test::PolylineOf(parts).get();
}

Gis_ObjPtr<ITF_Geometry> Polygon(const std::vector<std::vector<XY>>& rings) {
  return test::PolygonOf(rings).get();
}

Gis_ObjPtr<ITF_StreamX> RecordOf(std::initializer_list<Gis_ObjPtr<ITF_Geometry>> geometries) {
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  for (const auto& g : geometries) GeometryToStream(g, stream);
  stream->Seek(0, kSeekBegin);
  return stream;
}

// Vertex i at (i dx, i dy) with height i.
std::vector<XY> Line(int count, double dx, double dy) {
  std::vector<XY> vertices;
  for (int i = 0; i < count; ++i) vertices.push_back({i * dx, i * dy, double(i)});
  return vertices;
}

template <class Member>
std::vector<XY> VerticesIn(Member* member) {
  std::vector<XY> got;
  Gis_PointXYZ p;
  uint8_t flag = 0;
  for (uint32_t i = 0; member->GetPoint(i, &p, &flag); ++i) got.push_back({p.x, p.y, p.z, flag});
  return got;
}

std::vector<std::vector<XY>> PartsOf(ITF_Geometry* g) {
  std::vector<std::vector<XY>> parts;
  test::ForEachMember(g, [&](auto* member) { parts.push_back(VerticesIn(member)); });
  return parts;
}

// Heights and flags travel with the kept vertices.
void ExpectVertices(const std::vector<XY>& got, const std::vector<XY>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
    EXPECT_EQ(got[i].z, want[i].z) << i;
    EXPECT_EQ(got[i].flag, want[i].flag) << i;
  }
}

class Thinning : public ::testing::Test {
 protected:
  // 800 pixels over 800 map units: the tolerance is 0.9 map units.
  Gis_ObjPtr<ITF_DisplayTrans> m_trans{new Gis_DisplayTrans()};
  Gis_ObjPtr<ITF_Geometry> m_out;

  uint32_t Read(Gis_ObjPtr<ITF_StreamX> stream) {
    return GeometryFromStreamThinned(stream, m_out, m_trans);
  }
};

TEST_F(Thinning, ToleranceIsNineTenthsOfAPixel) {
  EXPECT_DOUBLE_EQ(ThinningTolerance(m_trans.get()), 0.9);
  Gis_EnvelopeRect wide{0, 1000, 8000, 0};
  m_trans->SetVisibleExtent(&wide);
  EXPECT_DOUBLE_EQ(ThinningTolerance(m_trans.get()), 9.0);
}

TEST_F(Thinning, HundredCollinearVerticesReadAsTwo) {
  auto stream = RecordOf({Polyline({Line(100, 10, 5)})});
  EXPECT_EQ(Read(stream), 4u + 4 + 4 + 2500);
  EXPECT_EQ(stream->GetPosition(), 2512u);
  auto parts = PartsOf(m_out.get());
  ASSERT_EQ(parts.size(), 1u);
  ExpectVertices(parts[0], {{0, 0, 0}, {990, 495, 99}});
}

TEST_F(Thinning, EmptyPartStaysEmptyAndTheNextIsRead) {
  auto stream = RecordOf({Polyline({Line(5, 1, 0), {}, {{0, 0}, {100, 0}, {100, 100}}})});
  EXPECT_EQ(Read(stream), stream->GetSize());
  auto parts = PartsOf(m_out.get());
  ASSERT_EQ(parts.size(), 3u);
  ExpectVertices(parts[0], {{0, 0, 0}, {4, 0, 4}});
  EXPECT_TRUE(parts[1].empty());
  ExpectVertices(parts[2], {{0, 0}, {100, 0}, {100, 100}});  // the corner stays
}

TEST_F(Thinning, RingSmallerThanAPixelKeepsItsEnds) {
  std::vector<XY> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  auto stream = RecordOf({Polygon({square})});
  ASSERT_EQ(Read(stream), stream->GetSize());
  ExpectVertices(PartsOf(m_out.get())[0], square);  // at 0.9 units every corner shows

  Gis_EnvelopeRect far{0, 1e6, 1e6, 0};
  m_trans->SetVisibleExtent(&far);  // 0.9 pixel is now 1,500 map units
  stream->Seek(0, kSeekBegin);
  ASSERT_EQ(Read(stream), stream->GetSize());
  ExpectVertices(PartsOf(m_out.get())[0], {{0, 0}, {0, 0}});
}

// A vertex that moves the line by less than 0.9 pixel goes; one that
// moves it by more stays, whatever the map units.
TEST_F(Thinning, DeviationAgainstTheViewDecides) {
  struct Case {
    double offset;  // of the middle vertex from the straight line, map units
    double scale;   // 0: the fresh view, 1 pixel per unit
    size_t kept;
  } cases[] = {
      {0.3, 0, 2},
      {5, 0, 3},
      {-5, 0, 3},
      {0.3, 420739635.0 / 10, 3},  // ten pixels per unit: 3 pixels off
      {5, 420739635.0 * 100, 2},   // a hundredth of a pixel per unit
  };
  for (const Case& c : cases) {
    if (c.scale > 0) m_trans->SetScale(&c.scale);
    auto stream = RecordOf({Polyline({{{0, 0}, {50, c.offset}, {100, 0}}})});
    ASSERT_EQ(Read(stream), stream->GetSize());
    EXPECT_EQ(PartsOf(m_out.get())[0].size(), c.kept) << c.offset << " at 1:" << c.scale;
  }
}

TEST_F(Thinning, EndsKeepTheirFlags) {
  auto stream =
      RecordOf({Polyline({{{0, 0, 10, 7}, {1, 0, 11, 3}, {2, 0, 12, 4}, {3, 0, 13, 9}}})});
  Read(stream);
  ExpectVertices(PartsOf(m_out.get())[0], {{0, 0, 10, 7}, {3, 0, 13, 9}});

  // A single vertex comes back twice, with its flag both times.
  Gis_ObjPtr<ITF_Geometry> path(test::PathOf({{5, 6, 1.5, 2}}).get());
  auto one = RecordOf({path});
  EXPECT_EQ(Read(one), 4u + 4 + 25);
  Gis_ObjPtr<ITF_Path> read;
  ASSERT_TRUE(read.QueryFrom(m_out.get(), L"ITF_Path"));
  ExpectVertices(VerticesIn(read.get()), {{5, 6, 1.5, 2}, {5, 6, 1.5, 2}});
}

TEST_F(Thinning, OtherKindsReadAsTheRecordReaderReadsThem) {
  Gis_PointXYZ centre{1, 2, 3};
  Gis_ObjPtr<ITF_MultiPoint> points(new Gis_MultiPoint());
  points->AddPoint(&centre);
  points->AddPoint(&centre);
  Gis_ObjPtr<ITF_Geometry> kinds[] = {
      Gis_ObjPtr<ITF_Geometry>(new Gis_Point(centre)),
      Gis_ObjPtr<ITF_Geometry>(new Gis_Circle(centre, 4.0)),
      Gis_ObjPtr<ITF_Geometry>(points.get()),
  };
  for (const auto& g : kinds) {
    auto stream = RecordOf({g});
    Gis_ObjPtr<ITF_Geometry> plain;
    uint32_t consumed = GeometryFromStream(stream, plain);
    stream->Seek(0, kSeekBegin);
    EXPECT_EQ(Read(stream), consumed);
    ASSERT_TRUE(m_out);
    EXPECT_EQ(m_out->GetGeometryType(), g->GetGeometryType());
    auto again = RecordOf({m_out});
    auto original = RecordOf({g});
    ASSERT_EQ(again->GetSize(), original->GetSize());
    EXPECT_EQ(std::string(static_cast<char*>(again->GetBuffer()), again->GetSize()),
              std::string(static_cast<char*>(original->GetBuffer()), original->GetSize()));
  }
}

TEST_F(Thinning, RecordsFollowEachOther) {
  auto stream = RecordOf({Polyline({Line(50, 1, 1)}), Polygon({{{0, 0}, {9, 0}, {9, 9}, {0, 0}}})});
  uint32_t first = Read(stream);
  EXPECT_EQ(first, 4u + 4 + 4 + 50 * 25);
  EXPECT_EQ(m_out->GetGeometryType(), kGeometryPolyline);
  EXPECT_EQ(Read(stream), stream->GetSize() - first);
  EXPECT_EQ(m_out->GetGeometryType(), kGeometryPolygon);
  EXPECT_EQ(PartsOf(m_out.get())[0].size(), 4u);
}

TEST_F(Thinning, UnknownTypeAndMissingArguments) {
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  const unsigned char unknown[] = {42, 0, 0, 0, 1, 2, 3};
  stream->WriteRaw(unknown, sizeof unknown);
  stream->Seek(0, kSeekBegin);
  m_out = Polyline({});
  EXPECT_EQ(Read(stream), 4u);
  EXPECT_FALSE(m_out);

  EXPECT_EQ(Read(Gis_ObjPtr<ITF_StreamX>()), 0u);
  // Without a view there is no tolerance: nothing is read.
  auto record = RecordOf({Polyline({Line(3, 1, 0)})});
  EXPECT_EQ(GeometryFromStreamThinned(record, m_out, Gis_ObjPtr<ITF_DisplayTrans>()), 0u);
  EXPECT_EQ(record->GetPosition(), 0u);
}

// A record the stream cannot hold is refused as the record reader refuses
// it: nothing consumed, the receiving pointer as it was.
TEST_F(Thinning, RecordCutShortIsRefused) {
  struct Case {
    const char* what;
    Gis_ObjPtr<ITF_Geometry> geometry;
    uint32_t cut;  // bytes taken off the end
  } cases[] = {
      {"path vertices", Polyline({Line(10, 1, 2)}), 1},
      {"second part", Polyline({Line(3, 1, 2), Line(3, 2, 1)}), 30},
      {"ring count", Polygon({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}), 101},
      {"type word", Polyline({}), 6},
  };
  for (const Case& c : cases) {
    auto whole = RecordOf({c.geometry});
    Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
    stream->WriteRaw(whole->GetBuffer(), whole->GetSize() - c.cut);
    stream->Seek(0, kSeekBegin);
    Gis_ObjPtr<ITF_Geometry> before = Polyline({});
    m_out = before;
    EXPECT_EQ(Read(stream), 0u) << c.what;
    EXPECT_EQ(stream->GetPosition(), 0u) << c.what;
    EXPECT_EQ(m_out.get(), before.get()) << c.what;
  }
}

}  // namespace
