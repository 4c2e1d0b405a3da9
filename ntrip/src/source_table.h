#pragma once
// The caster's source table as the session keeps it: the raw bytes of the
// last download (or of "SourceTable.dat") and the STR records parsed from
// them. Each record is a line "STR;mount;identifier;format;details;carrier;
// navigation;network;country;latitude;longitude;nmea;solution;..." of which
// the first thirteen fields are kept, each cut to its width.

#include <array>
#include <cstddef>
#include <string_view>

// Bytes of the raw table kept; a longer table is kept up to this size.
constexpr std::size_t kRawSourceTableSize = 6144;
// STR records kept; later ones are dropped.
constexpr std::size_t kSourceTableEntries = 256;

struct SourceTableEntry {
  char type[4];             // "STR"
  char mountPoint[100];     // the name a session asks for
  char identifier[256];     // the place the stream stands for
  char format[64];          // "RTCM 3.2", ...
  char formatDetails[128];  // message types and rates
  int carrier;              // 0 none, 1 L1, 2 L1 and L2
  char navSystem[32];       // "GPS+GLO", ...
  char network[32];         // the network the stream belongs to
  char country[4];          // ISO 3166 code
  double latitude;          // degrees, south negative
  double longitude;         // degrees, west negative
  int nmea;                 // 1: the caster wants GGA reports
  int solution;             // 0 single base, 1 network
};

using SourceTableEntries = std::array<SourceTableEntry, kSourceTableEntries>;

// Parses the first `length` bytes of `raw`: lines end at every CR and
// every LF, and a last line without an ending is ignored. Each line that
// begins "STR" fills the next entry (cleared first) until all are used;
// only fields followed by ";" are stored, empty ones stay empty or 0.
// Result: the entries filled.
int ParseSourceTable(const char* raw, std::size_t length, SourceTableEntries& entries);

// Whether `raw` holds a line of the table's own (one that begins "STR;",
// "CAS;" or "NET;"), lines ending as ParseSourceTable's do.
bool HoldsSourceTableRecord(std::string_view raw);
