// Multi-cell quadtree body (Save, Load), little-endian:
//
//   f64   grid origin x (lower left corner of cell (0, 0))
//   f64   grid origin y
//   u32   cell count c
//   c x   i32 cell key, then the cell's Gis_SingleQuadTree as an object
//         record written without a context (id 0, full body), in
//         ascending key order
//   u32   spanning count m
//   m x   36 bytes: u32 item id, f64 left, top, right, bottom, in
//         ascending id order
//   32    parameters of cell (0, 0)'s tree, its size being the cell size
//         (quad_cell_params.cpp)
//
// A key or id read twice keeps the later entry.

#include "index/gis_multi_quad_tree.h"

#include <cmath>

#include "core/gis_class_registry.h"
#include "core/object_record.h"
#include "core/stream_io.h"
#include "geometry/envelope_rect.h"
#include "index/quad_cell_params.h"

namespace korvath_map {

namespace {

int16_t CellIndex(double v, double origin, double size) {
  const double cell = std::floor((v - origin) * (1 / size));
  if (!std::isfinite(cell)) return 0;
  // Exact for any double; keeps the low 16 bits as the grid wraps.
  return static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<int64_t>(std::fmod(cell, 65536.0))));
}

}  // namespace

int32_t Gis_MultiQuadTree::CellKey(double x, double y) const {
  const uint16_t ix = static_cast<uint16_t>(CellIndex(x, m_originX, m_params.size));
  const uint16_t iy = static_cast<uint16_t>(CellIndex(y, m_originY, m_params.size));
  return static_cast<int32_t>(static_cast<uint32_t>(iy) << 16 | ix);
}

int Gis_MultiQuadTree::GetParameter(int index, double* out) {
  return CellParameter(m_params, index, out);
}

void Gis_MultiQuadTree::GetCellParams(Gis_QuadCellParams* out) {
  if (out) *out = m_params;
}

int Gis_MultiQuadTree::Insert(const uint32_t* id, const Gis_EnvelopeRect* envelope) {
  if (!id || !envelope) return 0;
  const int32_t key = CellKey(envelope->left, envelope->bottom);
  if (key != CellKey(envelope->right, envelope->top)) {
    m_spanning[*id] = *envelope;
    return 1;
  }
  Gis_ObjPtr<Gis_SingleQuadTree>& cell = m_cells[key];
  if (!cell) {
    const int16_t ix = static_cast<int16_t>(key & 0xffff);
    const int16_t iy = static_cast<int16_t>(static_cast<uint32_t>(key) >> 16);
    Gis_QuadCellParams record = m_params;
    record.centreX = ix * m_params.size + m_params.centreX;
    record.centreY = iy * m_params.size + m_params.centreY;
    cell = new Gis_SingleQuadTree(record);
  }
  return cell->Insert(id, envelope);
}

int Gis_MultiQuadTree::Remove(const uint32_t* id, const Gis_EnvelopeRect* envelope) {
  if (!id) return 0;
  for (auto& [key, cell] : m_cells)
    if (cell->Remove(id, envelope)) return 1;
  return m_spanning.erase(*id) ? 1 : 0;
}

int Gis_MultiQuadTree::Reset() {
  for (auto& [key, cell] : m_cells) cell->Reset();
  return 1;
}

uint32_t Gis_MultiQuadTree::GetCount() {
  size_t count = m_spanning.size();
  for (auto& [key, cell] : m_cells) count += cell->GetCount();
  return static_cast<uint32_t>(count);
}

int Gis_MultiQuadTree::Search(Gis_ObjPtr<Gis_SISearchResult>* out, const Gis_EnvelopeRect* query) {
  if (!out) return 0;
  Gis_ObjPtr<Gis_QTreeSearchResult> result(new Gis_QTreeSearchResult());
  for (auto& [key, cell] : m_cells) cell->SearchInto(result.get(), query);
  for (auto& [id, envelope] : m_spanning)
    if (!query || EnvelopeIntersects(&envelope, query)) result->Hits().push_back(id);
  result->Rewind();
  *out = result.get();
  return 1;
}

uint32_t Gis_MultiQuadTree::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteF64(stream, m_originX);
  WriteF64(stream, m_originY);
  WriteU32(stream, static_cast<uint32_t>(m_cells.size()));
  for (auto& [key, cell] : m_cells) {
    WriteI32(stream, key);
    cell->SaveObject(stream, nullptr);
  }
  ByteWriter tail(4 + 36 * m_spanning.size() + 32);
  tail.U32(static_cast<uint32_t>(m_spanning.size()));
  for (auto& [id, e] : m_spanning) {
    tail.U32(id);
    tail.F64(e.left), tail.F64(e.top), tail.F64(e.right), tail.F64(e.bottom);
  }
  WriteCellParams(tail, m_params);
  tail.WriteTo(stream);
  return span.Moved();
}

uint32_t Gis_MultiQuadTree::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  m_cells.clear();
  m_spanning.clear();
  uint32_t cellCount = 0;
  if (!ReadF64(stream, m_originX) || !ReadF64(stream, m_originY) || !ReadU32(stream, cellCount))
    return span.Moved();
  for (uint32_t i = 0; i < cellCount; ++i) {
    int32_t key = 0;
    if (!ReadI32(stream, key)) return span.Moved();
    Gis_ObjPtr<ITF_Obj> loaded;
    LoadObject(stream, &loaded, context);
    Gis_ObjPtr<Gis_CellQuadTree> tree;
    // Records carry no length: after a cell that is not a single tree the
    // rest cannot be found, so the load ends there.
    if (!tree.QueryFrom(loaded.get(), L"Gis_SingleQuadTree")) return span.Moved();
    m_cells[key] = static_cast<Gis_SingleQuadTree*>(tree.get());
  }
  uint32_t spanCount = 0;
  if (!ReadU32(stream, spanCount)) return span.Moved();
  for (uint32_t i = 0; i < spanCount; ++i) {
    uint32_t id = 0;
    Gis_EnvelopeRect e;
    if (!ReadU32(stream, id) || !ReadF64(stream, e.left) || !ReadF64(stream, e.top) ||
        !ReadF64(stream, e.right) || !ReadF64(stream, e.bottom))
      return span.Moved();
    m_spanning[id] = e;
  }
  ReadCellParams(stream, m_params);
  return span.Moved();
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MultiQuadTree)
