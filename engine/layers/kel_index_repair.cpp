// Bringing a vector layer's R-tree in step with its rows when it is
// opened. The rows are where an edit commits; the storage files may lag
// behind them by the edits committed since their last commit (or hold
// one the rows never committed, when the crash came inside a caller's
// transaction).
//
// After the storage's journal put its files back as their last commit
// left them, the tree is repaired: each leaf entry and each row is taken
// as its id, box bytes and geometry bytes; entries no row matches go,
// rows no entry matches come in. When the files cannot be trusted (a
// journal that could not be matched to them, a tree that cannot be walked
// or is not consistent, counters that disagree with the rows as a layer
// opened after its journal was deleted shows) the tree is rebuilt from
// the rows in the emptied storage, and only the metadata entry is taken
// from the files. Either way the counters follow the rows, the max id
// never goes down (so no id is given out twice), and the caller commits
// the storage at the end: a crash before that leaves the journal, and the
// next opening does the same again.

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "index/geo_region.h"
#include "layers/blob_codec.h"
#include "layers/gis_kel_layer.h"

namespace korvath_map {

namespace {

// A feature as both stores hold it: id, box bytes, geometry bytes.
using FeatureKey = std::tuple<uint32_t, std::string, std::string>;
using FeatureCounts = std::map<FeatureKey, int>;

std::string RegionBytes(const Geo_Region& region) {
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  region.storeToBytes(&bytes, length);
  std::string text(reinterpret_cast<const char*>(bytes), length);
  delete[] bytes;
  return text;
}

uint32_t CountEntry(uintptr_t counts, uintptr_t, uintptr_t, uintptr_t, ITC_Shape* mbr, uint32_t id,
                    const uint8_t* data, uint32_t length) {
  Geo_Region box;
  mbr->getMBR(box);
  const std::string bytes(reinterpret_cast<const char*>(data), length);
  ++(*reinterpret_cast<FeatureCounts*>(counts))[{id, RegionBytes(box), bytes}];
  return 0;
}

uint32_t EnterNode(uintptr_t, uintptr_t, uintptr_t, ITC_Shape*) { return 1; }

Geo_Region Everywhere() {
  constexpr double kFar = std::numeric_limits<double>::max();
  const double low[2] = {-kFar, -kFar}, high[2] = {kFar, kFar};
  return Geo_Region(low, high, 2);
}

Geo_Region RegionOf(const std::string& bytes) {
  Geo_Region region;
  region.loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
  return region;
}

// Calls take(id, box bytes, geometry bytes) for each row whose blobs
// decode; the number of rows and the largest id, of every row.
template <class Take>
std::pair<uint32_t, uint32_t> ForEachRow(SqliteDatabase& db, Take take) {
  uint32_t rows = 0, maxId = 0;
  SqliteStatement query(db, "select F_id, MBR, F_Geo from prop");
  while (query.Step()) {
    ++rows;
    const auto id = uint32_t(query.ColumnInt(0));
    maxId = std::max(maxId, id);
    std::vector<uint8_t> box, geometry;
    if (DecodeBinary(query.ColumnText(1), box) && DecodeBinary(query.ColumnText(2), geometry))
      take(FeatureKey{id, std::string(box.begin(), box.end()),
                      std::string(geometry.begin(), geometry.end())});
  }
  return {rows, maxId};
}

void InsertEntry(ITC_SpatialIndex& index, const FeatureKey& key) {
  const auto& [id, box, geometry] = key;
  index.insertData(uint32_t(geometry.size()), reinterpret_cast<const uint8_t*>(geometry.data()),
                   RegionOf(box), id);
}

}  // namespace

bool Gis_KelLayer::BringIndexInStep() {
  if (!m_storage->mustRebuild()) {
    try {
      OpenIndex();
      if (m_storage->recovered()) {
        if (RepairIndex()) return true;
      } else if (IndexAgreesWithRows()) {
        return false;
      }
    } catch (const Geo_Exception&) {
      // A tree that cannot be read is rebuilt like one that disagrees.
    }
  }
  RebuildIndex();
  return true;
}

bool Gis_KelLayer::RepairIndex() {
  m_storage->holdJournal();
  // Consistency first: it follows children only down the levels, so a
  // torn node cannot send the walk below round in a circle.
  if (!m_index->checkConsistency()) return false;
  FeatureCounts entries;
  m_index->intersectsWithQuery(CountEntry, EnterNode, reinterpret_cast<uintptr_t>(&entries), 0, 0,
                               0, Everywhere());

  std::vector<FeatureKey> missing;
  const auto [rows, maxId] = ForEachRow(*m_db, [&](FeatureKey key) {
    auto found = entries.find(key);
    if (found != entries.end() && found->second > 0)
      --found->second;
    else
      missing.push_back(std::move(key));
  });

  for (const auto& [key, extra] : entries)
    for (int i = 0; i < extra; ++i)
      m_index->deleteData(RegionOf(std::get<1>(key)), std::get<0>(key));
  for (const FeatureKey& key : missing) InsertEntry(*m_index, key);
  TakeRowCounters(rows, maxId);
  return true;
}

bool Gis_KelLayer::IndexAgreesWithRows() {
  ITC_Statistics* copied = nullptr;
  m_index->copyStatistics(&copied);
  const std::unique_ptr<ITC_Statistics> statistics(copied);
  SqliteStatement query(*m_db, "select count(*), max(F_id) from prop");
  if (!query.Step()) return false;
  const auto rows = uint64_t(query.ColumnInt(0));
  const auto maxId = uint64_t(query.ColumnInt(1));
  return statistics->getDataCount() == rows && m_meta.featureCount == rows && maxId <= m_meta.maxId;
}

void Gis_KelLayer::RebuildIndex() {
  m_index.reset();
  m_storage->holdJournal();
  m_storage->clear();
  CreateIndex();
  const auto [rows, maxId] =
      ForEachRow(*m_db, [&](const FeatureKey& key) { InsertEntry(*m_index, key); });
  TakeRowCounters(rows, maxId);
}

void Gis_KelLayer::TakeRowCounters(uint32_t rows, uint32_t maxId) {
  m_meta.featureCount = rows;
  m_meta.maxId = std::max(m_meta.maxId, maxId);
  RecomputeExtent();
  m_meta.Write(m_metadataStream.get());
}

}  // namespace korvath_map
