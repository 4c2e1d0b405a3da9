// Single quadtree body (Save, Load), little-endian:
//
//   0   32  parameters (quad_cell_params.cpp)
//   32  32  extent: f64 left, top, right, bottom
//   64  4   i32 root flag: a root node follows unless 0
//   68  ... the root node
//
// A node, depth first:
//
//   0       32  box: f64 left, top, right, bottom
//   32      4   u32 item count n
//   36      4n  the item ids in stored order
//   36+4n   4   i32 children flag: four child nodes follow (quadrants 0,
//               1, 2, 3) unless 0
//
// Quadrant boxes are not stored; they are computed again from the node's
// box. Loading does not check the nodes against the parameters.

#include "index/gis_single_quad_tree.h"

#include <new>

#include "core/byte_access.h"
#include "core/gis_class_registry.h"
#include "core/stream_io.h"
#include "geometry/envelope_rect.h"
#include "index/quad_cell_params.h"

namespace korvath_map {

namespace {

constexpr double kMinSize = 0.0001;

void WriteRect(ByteWriter& out, const Gis_EnvelopeRect& r) {
  out.F64(r.left), out.F64(r.top), out.F64(r.right), out.F64(r.bottom);
}

bool ReadRect(ITF_StreamX* in, Gis_EnvelopeRect& r) {
  unsigned char bytes[32];
  if (!ReadBytes(in, bytes, sizeof bytes)) return false;
  ByteReader reader(bytes, sizeof bytes);
  return reader.F64(r.left) && reader.F64(r.top) && reader.F64(r.right) && reader.F64(r.bottom);
}

}  // namespace

Gis_EnvelopeRect Gis_SingleQuadTree::QuadrantBox(int q, const Gis_EnvelopeRect& b) {
  const double cx = (b.right + b.left) * 0.5;
  const double cy = (b.bottom + b.top) * 0.5;
  switch (q) {
    case 0:
      return {b.left, b.top, cx, cy};
    case 1:
      return {cx, b.top, b.right, cy};
    case 2:
      return {cx, cy, b.right, b.bottom};
    default:
      return {b.left, cy, cx, b.bottom};
  }
}

int64_t Gis_SingleQuadTree::AddChildren(size_t parent) {
  const int64_t first = static_cast<int64_t>(m_nodes.size());
  m_nodes.resize(m_nodes.size() + 4);
  Node& p = m_nodes[parent];
  p.firstChild = first;
  for (int q = 0; q < 4; ++q) {
    p.quadrants[q] = QuadrantBox(q, p.box);
    m_nodes[first + q].box = p.quadrants[q];
  }
  return first;
}

int Gis_SingleQuadTree::Init(const Gis_QuadCellParams& params) {
  if (params.depth < 1) return 0;
  m_params = params;
  if (m_params.size < kMinSize) m_params.size = kMinSize;
  m_nodes.clear();
  const double half = m_params.size / 2;
  m_extent = {m_params.centreX - half, m_params.centreY + half, m_params.centreX + half,
              m_params.centreY - half};
  try {
    const int levels = static_cast<int16_t>(m_params.depth);
    m_nodes.push_back(Node{});
    m_nodes[0].box = m_extent;
    // Level by level: the nodes of one level are a contiguous range.
    size_t levelBegin = 0, levelEnd = 1;
    for (int level = levels; level >= 2; --level) {
      for (size_t n = levelBegin; n < levelEnd; ++n) AddChildren(n);
      levelBegin = levelEnd;
      levelEnd = m_nodes.size();
    }
  } catch (const std::bad_alloc&) {
    // A depth too large for memory leaves a tree without nodes.
    m_nodes.clear();
    return 0;
  }
  return 1;
}

int Gis_SingleQuadTree::GetParameter(int index, double* out) {
  return CellParameter(m_params, index, out);
}

void Gis_SingleQuadTree::GetCellParams(Gis_QuadCellParams* out) {
  if (out) *out = m_params;
}

int Gis_SingleQuadTree::Insert(const uint32_t* id, const Gis_EnvelopeRect* envelope) {
  if (!id || !envelope || m_nodes.empty() || !EnvelopeIntersects(envelope, &m_extent)) return 0;
  size_t n = 0;
  for (bool deeper = true; deeper && m_nodes[n].firstChild >= 0;) {
    deeper = false;
    for (int q = 0; q < 4; ++q) {
      if (EnvelopeContains(&m_nodes[n].quadrants[q], envelope)) {
        n = static_cast<size_t>(m_nodes[n].firstChild + q);
        deeper = true;
        break;
      }
    }
  }
  m_nodes[n].items.push_back(*id);
  return 1;
}

int Gis_SingleQuadTree::Remove(const uint32_t* id, const Gis_EnvelopeRect* envelope) {
  if (!id || m_nodes.empty()) return 0;
  std::vector<size_t> pending{0};
  while (!pending.empty()) {
    Node& node = m_nodes[pending.back()];
    pending.pop_back();
    for (auto it = node.items.begin(); it != node.items.end(); ++it) {
      if (*it == *id) {
        node.items.erase(it);
        return 1;
      }
    }
    if (node.firstChild < 0) continue;
    if (!envelope) {
      for (int q = 3; q >= 0; --q) pending.push_back(static_cast<size_t>(node.firstChild + q));
      continue;
    }
    // Only the first child whose box meets the envelope is searched.
    for (int q = 0; q < 4; ++q) {
      size_t child = static_cast<size_t>(node.firstChild + q);
      if (EnvelopeIntersects(&m_nodes[child].box, envelope)) {
        pending.push_back(child);
        break;
      }
    }
  }
  return 0;
}

int Gis_SingleQuadTree::Reset() {
  m_nodes.clear();
  return Init(m_params);
}

uint32_t Gis_SingleQuadTree::GetCount() {
  size_t count = 0;
  for (const Node& node : m_nodes) count += node.items.size();
  return static_cast<uint32_t>(count);
}

void Gis_SingleQuadTree::SearchInto(Gis_QTreeSearchResult* result, const Gis_EnvelopeRect* query) {
  if (!query || EnvelopeIntersects(query, &m_extent)) Collect(result, query);
  result->Rewind();
}

void Gis_SingleQuadTree::Collect(Gis_QTreeSearchResult* result, const Gis_EnvelopeRect* query) {
  if (m_nodes.empty()) return;
  // Children before their parent, child 0's subtree first: a node is
  // visited twice, first to queue its children, then to take its items.
  std::vector<std::pair<size_t, bool>> pending{{0, false}};
  while (!pending.empty()) {
    auto [n, childrenDone] = pending.back();
    pending.pop_back();
    const Node& node = m_nodes[n];
    if (childrenDone) {
      result->Hits().insert(result->Hits().end(), node.items.begin(), node.items.end());
      continue;
    }
    pending.emplace_back(n, true);
    if (node.firstChild < 0) continue;
    for (int q = 3; q >= 0; --q)
      if (!query || EnvelopeIntersects(&node.quadrants[q], query))
        pending.emplace_back(static_cast<size_t>(node.firstChild + q), false);
  }
}

int Gis_SingleQuadTree::Search(Gis_ObjPtr<Gis_SISearchResult>* out, const Gis_EnvelopeRect* query) {
  if (!out) return 0;
  Gis_ObjPtr<Gis_QTreeSearchResult> result(new Gis_QTreeSearchResult());
  // The root's items are hits of every query, also one that misses the
  // extent.
  Collect(result.get(), query);
  result->Rewind();
  *out = result.get();
  return 1;
}

uint32_t Gis_SingleQuadTree::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  ByteWriter out(68 + m_nodes.size() * 40);
  WriteCellParams(out, m_params);
  WriteRect(out, m_extent);
  out.U32(m_nodes.empty() ? 0 : 1);
  std::vector<size_t> pending;
  if (!m_nodes.empty()) pending.push_back(0);
  while (!pending.empty()) {
    const Node& node = m_nodes[pending.back()];
    pending.pop_back();
    WriteRect(out, node.box);
    out.U32(static_cast<uint32_t>(node.items.size()));
    for (uint32_t id : node.items) out.U32(id);
    out.U32(node.firstChild >= 0 ? 1 : 0);
    if (node.firstChild >= 0)
      for (int q = 3; q >= 0; --q) pending.push_back(static_cast<size_t>(node.firstChild + q));
  }
  return out.WriteTo(stream);
}

uint32_t Gis_SingleQuadTree::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  m_nodes.clear();
  if (!ReadCellParams(stream, m_params)) return span.Moved();
  int32_t rootFlag = 0;
  if (!ReadRect(stream, m_extent) || !ReadI32(stream, rootFlag) || rootFlag == 0)
    return span.Moved();
  // Every node read takes at least 40 bytes of the stream, so the array
  // never outgrows what the stream holds.
  m_nodes.push_back(Node{});
  std::vector<size_t> pending{0};
  while (!pending.empty()) {
    const size_t n = pending.back();
    pending.pop_back();
    uint32_t count = 0;
    if (!ReadRect(stream, m_nodes[n].box) || !ReadU32(stream, count)) break;
    if (count > Remaining(stream) / 4) break;
    std::vector<uint32_t> items(count);
    for (uint32_t& id : items) ReadU32(stream, id);
    m_nodes[n].items = std::move(items);
    int32_t childrenFlag = 0;
    if (!ReadI32(stream, childrenFlag)) break;
    if (childrenFlag == 0) continue;
    const int64_t first = AddChildren(n);
    for (int q = 3; q >= 0; --q) pending.push_back(static_cast<size_t>(first + q));
  }
  return span.Moved();
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_SingleQuadTree)
