#pragma once
// The records that wait in the upload queues until the sender thread takes
// them, and the retry rule of the records the server has not confirmed.

#include <cstdint>
#include <string>
#include <vector>

#include "comm_defect_records.h"
#include "comm_line_records.h"
#include "geo_blocking_queue.h"
#include "geo_string.h"
#include "itf_geometry.h"
#include "upload/record_revisions.h"

// The upload queues are unbounded: a record refused by a full queue would
// wait for its retry interval although memory was at hand.
template <class T>
class SendQueue : public Geo_BlockingQueue<T> {
 public:
  SendQueue() : Geo_BlockingQueue<T>(0) {}
};

// A collected feature's upload record: the fixed head that goes on the
// wire first (314 bytes there), then the geometry and attribute bytes.
struct GatherRecord {
  korvath_map::Gis_EnvelopeRect envelope{};  // of the feature's geometry
  char layerName[128] = {};                  // GBK, zero-padded
  char projectName[128] = {};                // GBK, zero-padded
  std::uint32_t featureId = 0;
  std::uint32_t ledgerId = 0;          // ledger row the caller linked
  std::uint32_t geometrySize = 0;      // bytes of `geometry`
  std::uint32_t attributeSize = 0;     // bytes of `attributes`, its zero included
  std::uint32_t photoSize = 0;         // bytes of the photo records sent after the record
  std::uint32_t time = 0;              // fix time in seconds, local zone taken off
  std::int16_t operation = 0;          // 0 add, 1 delete, 2 modify
  std::vector<std::uint8_t> geometry;  // OGC WKB, 2-D, little-endian
  std::string attributes;              // GBK text and its terminating zero
  std::vector<std::uint8_t> extra;     // nothing is ever put here
};

// `edit`: which edit of which project's record this copy is.
struct GatherSendItem {
  GatherRecord record;
  std::vector<Geo_string> photoPaths;  // full paths, sent in this order
  RecordEdit edit;
};

// An inspection or repair record; `record.data` is its trailing blob.
struct DefectSendItem {
  Comm_Defect record;
  std::vector<Geo_string> photoPaths;
  RecordEdit edit;
};

// A record sent or queued and not yet confirmed by the server.
struct PendingEntry {
  std::uint32_t interval = 0;  // seconds between two sends
  std::uint32_t elapsed = 0;   // idle, logged-in seconds since the last send
};

// Wire sizes of the fixed record heads, which the retry interval counts.
constexpr std::uint32_t kGatherHeadBytes = 314;
constexpr std::uint32_t kDefectHeadBytes = 1342;
// What an arrival report counts as: it always waits the shortest interval.
constexpr std::uint32_t kInPlaceCountedBytes = 10000;

// Ten seconds for every full 10000 bytes of a record, never less than a
// minute: a big record is not sent again while its first copy may still be
// on its way.
constexpr std::uint32_t RetryInterval(std::uint64_t bytes) {
  constexpr std::uint64_t kBytesPerStep = 10000;
  const std::uint64_t seconds = 10 * (bytes / kBytesPerStep);
  return seconds <= 60 ? 60 : static_cast<std::uint32_t>(seconds);
}
