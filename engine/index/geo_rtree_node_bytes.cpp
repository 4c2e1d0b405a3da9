// Byte form of an R-tree node, one storage entry per node (little-endian,
// packed, f64 as IEEE 754; dim is the tree's dimension):
//
//   offset  width            field
//   0       u32              node kind: 1 index node (level not 0), 2 leaf
//   4       u32              level
//   8       u32              entry count n
//   12      n times:         entry
//             dim x f64        low coordinates
//             dim x f64        high coordinates
//             u32              identifier (data id, or child node's entry id)
//             u32              data length L
//             L bytes          data (leaf entries only)
//   then    dim x f64        node MBR low coordinates
//           dim x f64        node MBR high coordinates
//
// Size: 12 + n x (16 x dim + 8) + total data length + 16 x dim bytes. A
// node without entries has the inverted MBR (lows +DBL_MAX, highs
// -DBL_MAX). Loading checks the kind against the level, n against the
// node's capacity and every length against the bytes there are: a corrupt
// node is reported as the index exception GEO_INDEX_BAD_STATE.

#include "index/geo_rtree_node.h"

#include "index/geo_byte_cursor.h"
#include "index/geo_rtree_exception.h"

namespace {

const char* const kCorruptNode = "Geo_RTreeNode::loadFromBytes: Corrupted node.";

}  // namespace

uint32_t Geo_RTreeNode::getByteSize() const {
  uint32_t dim = m_tree->m_dimension;
  return 12 + m_children * (16 * dim + 8) + m_totalDataLength + 16 * dim;
}

static void writeRegion(Geo_ByteWriter& out, const Geo_Region& region, uint32_t dim) {
  for (uint32_t k = 0; k < dim; ++k) out.f64(region.getLow(k));
  for (uint32_t k = 0; k < dim; ++k) out.f64(region.getHigh(k));
}

static void readRegion(Geo_ByteReader& in, double* coords, uint32_t dim) {
  for (uint32_t k = 0; k < 2 * dim; ++k) coords[k] = in.f64();
}

static void readRegion(Geo_ByteReader& in, Geo_Region& region, std::vector<double>& scratch,
                       uint32_t dim) {
  scratch.resize(2 * size_t(dim));
  readRegion(in, scratch.data(), dim);
  region.setCoordinates(scratch.data(), scratch.data() + dim);
}

void Geo_RTreeNode::storeToBytes(uint8_t** data, uint32_t& length) const {
  length = getByteSize();
  auto bytes = std::make_unique<uint8_t[]>(length);
  writeBytes(bytes.get(), length);
  *data = bytes.release();
}

void Geo_RTreeNode::writeBytes(uint8_t* data, uint32_t length) const {
  uint32_t dim = m_tree->m_dimension;
  Geo_ByteWriter out(data, length);
  out.u32(m_level == 0 ? 2 : 1);
  out.u32(m_level);
  out.u32(m_children);
  for (uint32_t i = 0; i < m_children; ++i) {
    writeRegion(out, *m_ptrMBR[i], dim);
    out.u32(uint32_t(m_pIdentifier[i]));
    out.u32(m_pDataLength[i]);
    out.bytes(m_pData[i], m_pDataLength[i]);
  }
  writeRegion(out, m_nodeMBR, dim);
}

void Geo_RTreeNode::loadFromBytes(const uint8_t* data, uint32_t length) {
  Geo_RTree& tree = *m_tree;
  uint32_t dim = tree.m_dimension;
  clearEntries(m_capacity);
  m_nodeMBR = tree.m_infiniteRegion;

  Geo_ByteReader in(data, length, kCorruptNode);
  uint32_t kind = in.u32();
  uint32_t level = in.u32();
  uint32_t count = in.u32();
  if (kind != (level == 0 ? 2u : 1u) ||
      kind != (dynamic_cast<const Geo_RTreeLeaf*>(this) ? 2u : 1u) || count > m_capacity)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kCorruptNode);
  m_level = level;
  for (uint32_t i = 0; i < count; ++i) {
    // A region this node still holds alone is reused: reloading a
    // pooled node then costs no pool round trip per entry.
    Geo_PoolPtr<Geo_Region>& region = m_ptrMBR[i];
    if (!region || !region.unique() || region->getDimension() != dim) {
      region = tree.m_regionPool.acquire(true);
      *region = tree.m_infiniteRegion;
    }
    readRegion(in, *region, tree.m_scratch, dim);
    int32_t id = int32_t(in.u32());
    uint32_t dataLength = in.u32();
    in.require(dataLength);
    uint8_t* block = nullptr;
    if (dataLength > 0) {
      block = new uint8_t[dataLength];
      in.bytes(block, dataLength);
    }
    m_pIdentifier[i] = id;
    m_pData[i] = block;
    m_pDataLength[i] = dataLength;
    m_totalDataLength += dataLength;
    m_children = i + 1;
  }
  readRegion(in, m_nodeMBR, tree.m_scratch, dim);
}

Geo_NodeBytes::Geo_NodeBytes(const uint8_t* data, uint32_t length, uint32_t dimension,
                             uint32_t indexCapacity, uint32_t leafCapacity)
    : m_in(data, length, kCorruptNode), m_dimension(dimension) {
  uint32_t kind = m_in.u32();
  m_level = m_in.u32();
  m_count = m_in.u32();
  if (kind != (m_level == 0 ? 2u : 1u) || m_count > (kind == 2 ? leafCapacity : indexCapacity))
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kCorruptNode);
  Geo_ByteReader walk = m_in;
  for (uint32_t i = 0; i < m_count; ++i) {
    walk.view(16 * size_t(dimension) + 4);
    walk.view(walk.u32());
  }
  m_nodeMBR = walk.view(16 * size_t(dimension));
}

void Geo_NodeBytes::nodeRegion(double* coords) const {
  Geo_ByteReader in(m_nodeMBR, 16 * size_t(m_dimension), kCorruptNode);
  readRegion(in, coords, m_dimension);
}
