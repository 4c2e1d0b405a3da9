#pragma once
// A grid of equal square cells over the plane: each cell that holds
// something has its own single quadtree; items that cross cell borders are
// kept once, with their envelopes, as spanning items.

#include <map>

#include "core/gis_persistent.h"
#include "index/gis_single_quad_tree.h"

namespace korvath_map {

class Gis_MultiQuadTree final : public Gis_Persistent<Gis_MultiQuadTree, Gis_CellQuadTree> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_MultiQuadTree";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",          L"ITF_Persist",
                                              L"Gis_Persist",      L"Gis_SpatialIndex",
                                              L"Gis_CellQuadTree", L"Gis_MultiQuadTree"};

  int Clone(ITF_Obj**) override { return 0; }
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int GetParameter(int index, double* out) override;
  int Insert(const uint32_t* id, const Gis_EnvelopeRect* envelope) override;
  int Remove(const uint32_t* id, const Gis_EnvelopeRect* envelope) override;
  int Reset() override;
  int Search(Gis_ObjPtr<Gis_SISearchResult>* out, const Gis_EnvelopeRect* query) override;
  uint32_t GetCount() override;
  void GetCellParams(Gis_QuadCellParams* out) override;

  // The key of the cell holding (x, y): the 16-bit cell index in x in the
  // low half, in y in the high half; indexes wrap beyond 16 bits.
  int32_t CellKey(double x, double y) const;

 private:
  double m_originX = 0;  // lower left corner of cell (0, 0)
  double m_originY = 0;
  Gis_QuadCellParams m_params = {};  // tree of cell (0, 0); size is the cell size
  std::map<int32_t, Gis_ObjPtr<Gis_SingleQuadTree>> m_cells;  // ascending keys
  std::map<uint32_t, Gis_EnvelopeRect> m_spanning;            // ascending ids
};

}  // namespace korvath_map
