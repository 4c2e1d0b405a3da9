// Setting a tree up on a storage manager, new or stored, with the checks of
// its parameters, and its header record.
//
// Header record (the entry of the header id; little-endian, packed, f64 as
// IEEE 754):
//
//   offset  size   field
//   0       4      u32 root id
//   4       4      u32 tree variant (0 linear, 1 quadratic, 2 R*)
//   8       8      f64 fill factor
//   16      4      u32 index capacity
//   20      4      u32 leaf capacity
//   24      4      u32 near-minimum-overlap factor
//   28      8      f64 split distribution factor
//   36      8      f64 reinsert factor
//   44      4      u32 dimension
//   48      1      u8 tight-MBR flag (written 0 or 1; non-zero reads as true)
//   49      4      u32 node count
//   53      4      u32 data count (entries in the tree)
//   57      4      u32 tree height h
//   61      4 x h  u32 nodes in each level, leaves first
//
// 61 + 4h bytes; a new tree's header is 65. The pool capacities are not
// stored. The header id is also kept under key 0 of the storage manager's
// key/value table. A stored header whose values no tree could have been
// created with, or whose dimension the root node's bytes cannot hold, is
// refused as corrupt (GEO_INDEX_BAD_STATE).

#include "index/geo_rtree.h"

#include "index/geo_byte_cursor.h"
#include "index/geo_rtree_exception.h"
#include "index/geo_rtree_node.h"

#include <string>

namespace {

const char* const kCorruptHeader = "Geo_RTree::readHeader: Corrupted tree header.";

// Largest capacity whose entry arrays (capacity + 1 slots) can be counted.
constexpr uint32_t kMaxCapacity = 0xFFFFFFFE;

bool isULong(const Geo_Variant& v) { return v.m_varType == Geo_Variant::VT_ULONG; }
bool present(const Geo_Variant& v) { return v.m_varType != Geo_Variant::VT_EMPTY; }
bool openUnit(double v) { return v > 0.0 && v < 1.0; }

}  // namespace

Geo_RTree::Geo_RTree(ITC_StorageManager& storage, Geo_PropSet& properties) : m_storage(storage) {
  Geo_Variant id = properties.getProperty("IndexIdentifier");
  if (id.m_varType == Geo_Variant::VT_EMPTY) {
    initNew(properties);
    properties.setProperty("IndexIdentifier",
                           Geo_Variant::ofLongLong(int64_t(int32_t(m_headerID))));
  } else if (id.m_varType == Geo_Variant::VT_LONGLONG) {
    m_headerID = uint32_t(id.m_val.llVal);
    initOld(properties);
  } else if (id.m_varType == Geo_Variant::VT_LONG) {
    m_headerID = uint32_t(id.m_val.lVal);
    initOld(properties);
  } else {
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              "RTree: Property IndexIdentifier must be VT_LONGLONG");
  }
}

Geo_RTree::~Geo_RTree() = default;

// The properties both set-ups read, with the message prefix of each.
static void readCommonProperties(Geo_RTree::Settings& s, const Geo_PropSet& ps, bool creating) {
  const std::string pre = creating ? "init_new: Property " : "initOld: Property ";
  const std::string vt = creating ? "VT_" : "Geo_Variant::VT_";
  auto fail = [](const std::string& text) {
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT, text.c_str());
  };

  Geo_Variant v = ps.getProperty("NearMinimumOverlapFactor");
  if (present(v)) {
    if (!isULong(v) || v.m_val.ulVal < 1 || v.m_val.ulVal > s.indexCapacity ||
        v.m_val.ulVal > s.leafCapacity)
      fail(pre + "NearMinimumOverlapFactor must be " + vt +
           "ULONG and less than both index and leaf capacities");
    s.nearMinimumOverlapFactor = v.m_val.ulVal;
  }
  v = ps.getProperty("SplitDistributionFactor");
  if (present(v)) {
    if (v.m_varType != Geo_Variant::VT_DOUBLE || !openUnit(v.m_val.dblVal))
      fail(pre + "SplitDistributionFactor must be " + vt + "DOUBLE and in (0.0, 1.0)");
    s.splitDistributionFactor = v.m_val.dblVal;
  }
  v = ps.getProperty("ReinsertFactor");
  if (present(v)) {
    if (v.m_varType != Geo_Variant::VT_DOUBLE || !openUnit(v.m_val.dblVal))
      fail(pre + "ReinsertFactor must be " + vt + "DOUBLE and in (0.0, 1.0)");
    s.reinsertFactor = v.m_val.dblVal;
  }
  if (creating) {
    v = ps.getProperty("Dimension");
    if (present(v)) {
      if (!isULong(v)) fail("init_new: Property Dimension must be VT_ULONG");
      if (v.m_val.ulVal < 2) fail("init_new: Property Dimension must be greater than 1");
      s.dimension = v.m_val.ulVal;
    }
  }
  v = ps.getProperty("EnsureTightMBRs");
  if (present(v)) {
    if (v.m_varType != Geo_Variant::VT_BOOL) fail(pre + "EnsureTightMBRs must be " + vt + "BOOL");
    s.tightMBRs = v.m_val.blVal;
  }
  const char* pools[] = {"IndexPoolCapacity", "LeafPoolCapacity", "RegionPoolCapacity",
                         "PointPoolCapacity"};
  uint32_t* targets[] = {&s.indexPool, &s.leafPool, &s.regionPool, &s.pointPool};
  for (int i = 0; i < 4; ++i) {
    v = ps.getProperty(pools[i]);
    if (!present(v)) continue;
    if (!isULong(v)) fail(pre + pools[i] + " must be " + vt + "ULONG");
    *targets[i] = v.m_val.ulVal;
  }
}

static void readVariant(Geo_RTree::Settings& s, const Geo_PropSet& ps, bool creating) {
  Geo_Variant v = ps.getProperty("TreeVariant");
  if (!present(v)) return;
  if (v.m_varType != Geo_Variant::VT_LONG || v.m_val.lVal < 0 || v.m_val.lVal > int32_t(RSTAR))
    throw Geo_RTree_Exception(
        GEO_INDEX_BAD_ARGUMENT,
        creating
            ? "init_new: Property TreeVariant must be VT_LONG and of RTREE_TYPE type"
            : "initOld: Property TreeVariant must be Geo_Variant::VT_LONG and of RTREE_TYPE type");
  s.variant = RTREE_TYPE(v.m_val.lVal);
}

Geo_RTree::Settings Geo_RTree::settings() const {
  return {m_treeVariant,
          m_fillFactor,
          m_indexCapacity,
          m_leafCapacity,
          m_nearMinimumOverlapFactor,
          m_splitDistributionFactor,
          m_reinsertFactor,
          m_dimension,
          m_tightMBRs,
          m_indexPool.getCapacity(),
          m_leafPool.getCapacity(),
          m_regionPool.getCapacity(),
          m_pointPool.getCapacity()};
}

void Geo_RTree::apply(const Settings& s) {
  m_treeVariant = s.variant;
  m_fillFactor = s.fillFactor;
  m_indexCapacity = s.indexCapacity;
  m_leafCapacity = s.leafCapacity;
  m_nearMinimumOverlapFactor = s.nearMinimumOverlapFactor;
  m_splitDistributionFactor = s.splitDistributionFactor;
  m_reinsertFactor = s.reinsertFactor;
  m_dimension = s.dimension;
  m_tightMBRs = s.tightMBRs;
  m_indexPool.setCapacity(s.indexPool);
  m_leafPool.setCapacity(s.leafPool);
  m_regionPool.setCapacity(s.regionPool);
  m_pointPool.setCapacity(s.pointPool);
}

void Geo_RTree::initNew(const Geo_PropSet& ps) {
  Settings s = settings();
  readVariant(s, ps, true);

  Geo_Variant v = ps.getProperty("FillFactor");
  if (present(v)) {
    if (v.m_varType != Geo_Variant::VT_DOUBLE)
      throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                                "init_new: Property FillFactor was not of type VT_DOUBLE");
    double f = v.m_val.dblVal;
    if (!(f > 0.0))
      throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                                "init_new: Property FillFactor was less than 0.0");
    if ((s.variant == LINEAR || s.variant == QUADRATIC) && f > 0.5)
      throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                                "init_new: Property FillFactor must be in range (0.0, 0.5) for "
                                "LINEAR or QUADRATIC index types");
    if (f >= 1.0)
      throw Geo_RTree_Exception(
          GEO_INDEX_BAD_ARGUMENT,
          "init_new: Property FillFactor must be in range (0.0, 1.0) for RSTAR index type");
    s.fillFactor = f;
  }
  v = ps.getProperty("IndexCapacity");
  if (present(v)) {
    if (!isULong(v) || v.m_val.ulVal < 4 || v.m_val.ulVal > kMaxCapacity)
      throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                                "init_new: Property IndexCapacity must be VT_ULONG and >= 4");
    s.indexCapacity = v.m_val.ulVal;
  }
  v = ps.getProperty("LeafCapacity");
  if (present(v)) {
    if (!isULong(v) || v.m_val.ulVal < 4 || v.m_val.ulVal > kMaxCapacity)
      throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                                "init_new: Property LeafCapacity must be VT_ULONG and >= 4");
    s.leafCapacity = v.m_val.ulVal;
  }
  readCommonProperties(s, ps, true);
  apply(s);

  m_infiniteRegion.makeInverted(m_dimension);
  m_stats.m_treeHeight = 1;
  m_stats.m_nodesInLevel.assign(1, 0);
  Geo_RTreeLeaf root(this, -1);
  m_rootID = storeNode(root);
  writeHeader();
}

void Geo_RTree::initOld(const Geo_PropSet& ps) {
  readHeader();
  Settings s = settings();
  readVariant(s, ps, false);
  readCommonProperties(s, ps, false);
  apply(s);
  m_infiniteRegion.makeInverted(m_dimension);
}

void Geo_RTree::writeHeader() {
  uint32_t height = m_stats.m_treeHeight;
  m_stats.m_nodesInLevel.resize(std::max<size_t>(m_stats.m_nodesInLevel.size(), height));
  uint32_t size = 61 + 4 * height;
  std::vector<uint8_t> bytes(size);
  Geo_ByteWriter out(bytes.data(), size);
  out.u32(m_rootID);
  out.u32(m_treeVariant);
  out.f64(m_fillFactor);
  out.u32(m_indexCapacity);
  out.u32(m_leafCapacity);
  out.u32(m_nearMinimumOverlapFactor);
  out.f64(m_splitDistributionFactor);
  out.f64(m_reinsertFactor);
  out.u32(m_dimension);
  out.u8(m_tightMBRs ? 1 : 0);
  out.u32(m_stats.m_nodes);
  out.u32(m_stats.m_data);
  out.u32(height);
  for (uint32_t level = 0; level < height; ++level) out.u32(m_stats.m_nodesInLevel[level]);
  m_storage.storeByteArray(m_headerID, size, bytes.data());
  m_storage.setExtra(m_headerID, 0);
}

void Geo_RTree::readHeader() {
  uint32_t length = 0;
  uint8_t* data = nullptr;
  m_storage.loadByteArray(m_headerID, length, data);
  std::unique_ptr<uint8_t[]> owned(length > ITC_StorageManager::LoadBufferSize ? data : nullptr);

  Geo_ByteReader in(data, length, kCorruptHeader);
  m_rootID = in.u32();
  uint32_t variant = in.u32();
  m_fillFactor = in.f64();
  m_indexCapacity = in.u32();
  m_leafCapacity = in.u32();
  m_nearMinimumOverlapFactor = in.u32();
  m_splitDistributionFactor = in.f64();
  m_reinsertFactor = in.f64();
  m_dimension = in.u32();
  m_tightMBRs = in.u8() != 0;
  m_stats.m_nodes = in.u32();
  m_stats.m_data = in.u32();
  uint32_t height = in.u32();
  in.require(4 * uint64_t(height));
  for (uint32_t level = 0; level < height; ++level) m_stats.m_nodesInLevel.push_back(in.u32());
  m_stats.m_treeHeight = height;

  // Values no tree could have been created with would make the node code
  // size its arrays wrongly or split past its entries.
  bool valid = variant <= RSTAR && openUnit(m_fillFactor) && m_indexCapacity >= 4 &&
               m_indexCapacity <= kMaxCapacity && m_leafCapacity >= 4 &&
               m_leafCapacity <= kMaxCapacity && m_nearMinimumOverlapFactor >= 1 &&
               openUnit(m_splitDistributionFactor) && openUnit(m_reinsertFactor) &&
               m_dimension >= 2 && height >= 1;
  if (!valid) throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kCorruptHeader);
  m_treeVariant = RTREE_TYPE(variant);

  // Every region is sized by the dimension before a node's bytes are
  // checked: a dimension the root's bytes cannot hold (12 bytes and its
  // MBR at least) is refused here, before it asks for gigabytes.
  owned.reset();
  m_storage.loadByteArray(m_rootID, length, data);
  owned.reset(length > ITC_StorageManager::LoadBufferSize ? data : nullptr);
  if (length < 12 + 16 * uint64_t(m_dimension))
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kCorruptHeader);
}

void Geo_RTree::getTreeProperties(Geo_PropSet& out) {
  out.setProperty("Dimension", Geo_Variant::ofULong(m_dimension));
  out.setProperty("IndexCapacity", Geo_Variant::ofULong(m_indexCapacity));
  out.setProperty("LeafCapacity", Geo_Variant::ofULong(m_leafCapacity));
  out.setProperty("TreeVariant", Geo_Variant::ofLong(int32_t(m_treeVariant)));
  out.setProperty("FillFactor", Geo_Variant::ofDouble(m_fillFactor));
  out.setProperty("NearMinimumOverlapFactor", Geo_Variant::ofULong(m_nearMinimumOverlapFactor));
  out.setProperty("SplitDistributionFactor", Geo_Variant::ofDouble(m_splitDistributionFactor));
  out.setProperty("ReinsertFactor", Geo_Variant::ofDouble(m_reinsertFactor));
  out.setProperty("EnsureTightMBRs", Geo_Variant::ofBool(m_tightMBRs));
  out.setProperty("IndexPoolCapacity", Geo_Variant::ofULong(m_indexPool.getCapacity()));
  out.setProperty("LeafPoolCapacity", Geo_Variant::ofULong(m_leafPool.getCapacity()));
  out.setProperty("RegionPoolCapacity", Geo_Variant::ofULong(m_regionPool.getCapacity()));
  out.setProperty("PointPoolCapacity", Geo_Variant::ofULong(m_pointPool.getCapacity()));
}

void Geo_RTree::copyStatistics(ITC_Statistics** out) { *out = new Geo_Statistics(m_stats); }
