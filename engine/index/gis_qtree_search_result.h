#pragma once
// The hits of one quadtree search, independent of the tree once made.

#include <vector>

#include "core/gis_object.h"
#include "index/gis_spatial_index.h"

namespace korvath_map {

class Gis_CellQuadTree::Gis_QTreeSearchResult final
    : public Gis_Object<Gis_CellQuadTree::Gis_QTreeSearchResult,
                        Gis_SpatialIndex::Gis_SISearchResult> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_QTreeSearchResult";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"Gis_SpatialIndex",
                                              L"Gis_QTreeSearchResult"};

  int Clone(ITF_Obj**) override { return 0; }
  int Next(uint32_t* out) override {
    if (!out || m_cursor >= m_hits.size()) return 0;
    *out = m_hits[m_cursor++];
    return 1;
  }
  int IsBOF() override { return m_cursor == 0; }
  uint32_t GetCount() override { return static_cast<uint32_t>(m_hits.size()); }
  int IsEOF() override { return m_cursor >= m_hits.size(); }

  std::vector<uint32_t>& Hits() { return m_hits; }
  void Rewind() { m_cursor = 0; }

 private:
  std::vector<uint32_t> m_hits;  // in the order found
  size_t m_cursor = 0;           // index of the next hit
};

using Gis_QTreeSearchResult = Gis_CellQuadTree::Gis_QTreeSearchResult;

}  // namespace korvath_map
