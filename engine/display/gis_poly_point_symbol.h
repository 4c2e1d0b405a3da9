#pragma once
// The polygon-shape point symbol: a shape given by its vertices. Its
// record is described in gis_poly_point_symbol.cpp.

#include <vector>

#include "display/gis_point_symbol.h"
#include "itf_point_symbols.h"

namespace korvath_map {

struct VertexShape {
  // Vertices beyond this many are kept but not drawn.
  static constexpr size_t kMaxDrawn = 1000;

  std::vector<PlanePoint> vertices;  // mm, y up

  void Write(ITF_StreamX* stream) const;
  bool Read(ITF_StreamX* stream);
};

class Gis_PolyPointSymbol final
    : public Gis_PointSymbolOf<Gis_PolyPointSymbol, ITF_PolyPointSymbol, VertexShape> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_PolyPointSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",         L"ITF_Persist",         L"Gis_Persist",        L"ITF_Symbol",
      L"ITF_PointSymbol", L"ITF_PolyPointSymbol", L"Gis_PolyPointSymbol"};

  explicit Gis_PolyPointSymbol(uint8_t filled = 0, int32_t id = -1)
      : Gis_PointSymbolOf(id, filled) {}

  int AddVertex(const double* xy) override;
  int ReplaceVertex(const double* xy, int32_t index) override;
  int RemoveVertex(int32_t index) override;
  int GetVertex(int32_t index, double* xy) override;
  int SetVertex(int32_t index, const double* xy) override { return ReplaceVertex(xy, index); }
  int MoveVertex(int32_t from, int32_t to) override;
  int32_t GetVertexCount() override { return static_cast<int32_t>(m_shape.vertices.size()); }
  int ClearVertices() override;

  // The first kMaxDrawn vertices, each turned by the angle, moved by the
  // offset and then placed; a filled polygon, or an open outline that does
  // not come back to the first vertex.
  void DrawAt(const PointPass& pass, int32_t x, int32_t y);

 private:
  bool Holds(int32_t index) const { return static_cast<uint32_t>(index) < m_shape.vertices.size(); }
};

}  // namespace korvath_map
