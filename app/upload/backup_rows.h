#pragma once
// The rows of a project's backup database (backup_db.h) as the upload
// queue reads and writes them: records waiting for the server, what a
// deleted feature was, and edits noted before they are made.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geo_string.h"
#include "itf_geometry.h"

// A row of BACKUP_GATHER.
struct GatherRow {
  Geo_string dataId;
  Geo_string layerName;
  std::uint32_t featureId = 0;
  std::uint32_t ledgerId = 0;
  std::int16_t operation = 0;
  std::uint32_t time = 0;
  Geo_string pictureNames;  // joined by ","
};

// What a deleted feature was, kept beside its row: the feature itself is
// gone by the time the record is sent again.
struct GatherShape {
  korvath_map::Gis_EnvelopeRect envelope{};
  std::vector<std::uint8_t> geometry;  // WKB
  std::string attributes;              // GBK, without its terminating zero
};

// A collected feature's edit noted before it reaches its layer: the row
// its record will have (for an addition, whose id the layer gives, the
// highest id the layer held before) and, for a deletion, the feature as it
// was.
struct EditNote {
  GatherRow row;
  std::optional<GatherShape> shape = std::nullopt;
};

// A row of BACKUP_INSPECT or BACKUP_REPAIR.
struct DefectRow {
  Geo_string dataId;
  Geo_string layerName;
  std::uint32_t featureId = 0;
  std::uint32_t defectId = 0;
  std::int16_t operation = 0;
  Geo_string faultInfo;
  Geo_string pictureNames;
  std::uint32_t senderId = 0;
  Geo_string inspector;
};

// The operation of a defect edit's note that stands for a repair's
// confirmation: its record is an addition (operation 0) under the repaired
// defect's own id, which the note of a new defect would not tell apart.
constexpr std::int16_t kRepairNoteOperation = 3;

// A row as the unsent-data list shows it: the stored texts.
struct UnsentRow {
  Geo_string dataId;
  Geo_string layerName;
  Geo_string featureId;
  Geo_string linkId;  // ledger row or defect id; empty for arrival reports
  Geo_string operation;
};
