// Bringing a vector layer's R-tree in step with its rows after a crash.
// The rows are where an edit commits; the storage files, put back as their
// last commit left them, may lag behind the rows by the edits committed
// since (or hold one the rows never committed, when the crash came inside
// a caller's transaction). Each leaf entry and each row is taken as its
// id, box bytes and geometry bytes: entries no row matches go, rows no
// entry matches come in, and the counters follow the rows. The max id
// never goes down, so no id is given out twice.

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <tuple>

#include "blob_codec.h"
#include "geo_region.h"
#include "gis_kel_layer.h"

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

}  // namespace

void Gis_KelLayer::RepairIndex() {
  BringIndexInStep();
  StoreMetadata();
}

void Gis_KelLayer::BringIndexInStep() {
  m_storage->holdJournal();
  FeatureCounts entries;
  m_index->intersectsWithQuery(CountEntry, EnterNode, reinterpret_cast<uintptr_t>(&entries), 0, 0,
                               0, Everywhere());

  std::vector<FeatureKey> missing;
  uint32_t rows = 0, maxId = m_meta.maxId;
  SqliteStatement query(*m_db, "select F_id, MBR, F_Geo from prop");
  while (query.Step()) {
    ++rows;
    const auto id = uint32_t(query.ColumnInt(0));
    maxId = std::max(maxId, id);
    std::vector<uint8_t> box, geometry;
    if (!DecodeBinary(query.ColumnText(1), box) || !DecodeBinary(query.ColumnText(2), geometry))
      continue;
    FeatureKey key{id, std::string(box.begin(), box.end()),
                   std::string(geometry.begin(), geometry.end())};
    auto found = entries.find(key);
    if (found != entries.end() && found->second > 0)
      --found->second;
    else
      missing.push_back(std::move(key));
  }

  for (const auto& [key, extra] : entries)
    for (int i = 0; i < extra; ++i)
      m_index->deleteData(RegionOf(std::get<1>(key)), std::get<0>(key));
  for (const auto& [id, box, geometry] : missing)
    m_index->insertData(uint32_t(geometry.size()),
                        reinterpret_cast<const uint8_t*>(geometry.data()), RegionOf(box), id);

  m_meta.featureCount = rows;
  m_meta.maxId = maxId;
  RecomputeExtent();
  m_meta.Write(m_metadataStream.get());
}

}  // namespace korvath_map
