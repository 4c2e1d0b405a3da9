#pragma once
// The one design behind paths and rings: an ordered list of vertices held
// by value, addressed by a 0-based index. A ring does not close itself:
// what is stored is what was added. The body is a count and the vertices
// with their flags (geometry_stream.cpp).
//
// kMinVertices is the count below which the list has no envelope (2 for a
// path, 3 for a ring).

#include <vector>

#include "geometry/envelope_rect.h"
#include "geometry/geometry_stream.h"
#include "geometry/gis_geometry.h"

namespace korvath_map {

template <class Derived, class Itf, uint32_t kMinVertices>
class Gis_VertexListOf : public Gis_Geometry<Derived, Itf> {
 public:
  Derived* Copy() const {
    auto* copy = new (std::nothrow) Derived();
    if (copy) copy->m_vertices = m_vertices;
    return copy;
  }

  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext*) override {
    return stream ? SaveVerticesBody(stream, m_vertices) : 0;
  }
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext*) override {
    return stream ? LoadVerticesBody(stream, m_vertices) : 0;
  }

  int GetEnvelope(Gis_EnvelopeRect* out) override {
    if (!out || m_vertices.size() < kMinVertices) return 0;
    const Gis_PointXYZ& first = m_vertices[0].point;
    Gis_EnvelopeRect r{first.x, first.y, first.x, first.y};
    for (const Gis_Vertex& v : m_vertices) EnvelopeExtend(r, v.point.x, v.point.y);
    *out = r;
    return 1;
  }
  int Move(const double* dx, const double* dy) override {
    for (Gis_Vertex& v : m_vertices) {
      v.point.x += *dx;
      v.point.y += *dy;
    }
    return 1;
  }

  int AddPoint(const Gis_PointXYZ* point, int32_t flag) override {
    if (!point) return 0;
    m_vertices.push_back({*point, static_cast<uint8_t>(flag)});
    return 1;
  }
  int InsertPoint(uint32_t index, const Gis_PointXYZ* point, int32_t flag) override {
    if (!point || index >= m_vertices.size()) return 0;
    m_vertices.insert(m_vertices.begin() + index, Gis_Vertex{*point, static_cast<uint8_t>(flag)});
    return 1;
  }
  int RemovePoint(uint32_t index) override {
    if (index >= m_vertices.size()) return 0;
    m_vertices.erase(m_vertices.begin() + index);
    return 1;
  }
  void Clear() override { m_vertices.clear(); }
  int SetPoint(uint32_t index, const Gis_PointXYZ* point, int32_t flag) override {
    if (!point || index >= m_vertices.size()) return 0;
    m_vertices[index] = {*point, static_cast<uint8_t>(flag)};
    return 1;
  }
  int GetPoint(uint32_t index, Gis_PointXYZ* out, uint8_t* flag) override {
    if (!out || !flag || index >= m_vertices.size()) return 0;
    *out = m_vertices[index].point;
    *flag = m_vertices[index].flag;
    return 1;
  }
  int GetPointCoords(uint32_t index, Gis_PointXYZ* out) override {
    if (!out || index >= m_vertices.size()) return 0;
    *out = m_vertices[index].point;
    return 1;
  }
  uint32_t GetPointCount() override { return static_cast<uint32_t>(m_vertices.size()); }
  std::vector<uint32_t> GetPointsInEnvelope(const Gis_EnvelopeRect* envelope) override {
    std::vector<uint32_t> inside;
    if (!envelope || m_vertices.size() < 2) return inside;
    for (uint32_t i = 0; i < m_vertices.size(); ++i) {
      const Gis_PointXYZ& p = m_vertices[i].point;
      if (EnvelopeContainsXY(&p.x, &p.y, envelope)) inside.push_back(i);
    }
    return inside;
  }
  int IsValid() override { return m_vertices.size() >= kMinVertices; }

 protected:
  std::vector<Gis_Vertex> m_vertices;  // list order
};

// The length of the open line through the vertices (gis_path.cpp).
double SumOfEdges(const std::vector<Gis_Vertex>& vertices);
// Whether an edge between consecutive vertices meets a side of the
// envelope (gis_path.cpp).
bool EdgeCrossesEnvelope(const std::vector<Gis_Vertex>& vertices, const Gis_EnvelopeRect& envelope);

}  // namespace korvath_map
