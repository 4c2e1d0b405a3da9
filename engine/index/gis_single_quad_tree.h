#pragma once
// A quadtree of fixed depth over one square: every node is made when the
// tree is initialised, and each item sits in the deepest node whose box
// holds its whole envelope.

#include <vector>

#include "core/gis_persistent.h"
#include "index/gis_qtree_search_result.h"
#include "index/gis_spatial_index.h"

namespace korvath_map {

class Gis_SingleQuadTree final : public Gis_Persistent<Gis_SingleQuadTree, Gis_CellQuadTree> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_SingleQuadTree";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",          L"ITF_Persist",
                                              L"Gis_Persist",      L"Gis_SpatialIndex",
                                              L"Gis_CellQuadTree", L"Gis_SingleQuadTree"};

  // No nodes until a load.
  Gis_SingleQuadTree() = default;
  // The full node tree of the record (none when its depth is below 1).
  explicit Gis_SingleQuadTree(const Gis_QuadCellParams& params) { Init(params); }

  // Builds the (4^depth - 1) / 3 nodes: 1, or 0 with nothing changed when
  // the depth is below 1.
  int Init(const Gis_QuadCellParams& params);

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

  // Appends the hits to `result` (nothing when the query misses the
  // extent) and puts its cursor on the first hit.
  void SearchInto(Gis_QTreeSearchResult* result, const Gis_EnvelopeRect* query);

  // The box of quadrant q (0 upper left, 1 upper right, 2 lower right,
  // 3 lower left) of a node's box; neighbours share their borders.
  static Gis_EnvelopeRect QuadrantBox(int q, const Gis_EnvelopeRect& box);

 private:
  // Nodes live in one array, so that neither a deep tree read from a
  // stream nor its destruction recurses; the four children of a node are
  // neighbours in it.
  struct Node {
    Gis_EnvelopeRect box;
    Gis_EnvelopeRect quadrants[4];  // the children's boxes, for inserting
    int64_t firstChild = -1;        // index of child 0, -1 for a leaf
    std::vector<uint32_t> items;    // in the order added
  };

  int64_t AddChildren(size_t parent);
  // Appends the items of the nodes whose boxes meet the query, children
  // before their parent, in quadrant order.
  void Collect(Gis_QTreeSearchResult* result, const Gis_EnvelopeRect* query);

  Gis_QuadCellParams m_params = {};
  Gis_EnvelopeRect m_extent = {};
  std::vector<Node> m_nodes;  // empty, or the root first
};

}  // namespace korvath_map
