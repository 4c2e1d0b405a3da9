#pragma once
// A defect as the defect dialogs pass it round, and its defect text: the
// eight level texts joined by "*#*" (seven separators, none at either
// end), which the defect database stores and the server receives.

#include <array>
#include <cstdint>
#include <vector>

#include "geo_string.h"

struct FaultRecord {
  static constexpr int kLevelCount = 8;

  std::int32_t featureId = 0;    // the pole or tower in its layer
  Geo_string deviceType;         // level 1
  Geo_string deviceKind;         // level 2
  Geo_string component;          // level 3
  Geo_string componentKind;      // level 4
  Geo_string componentPosition;  // level 5
  Geo_string defectDescription;  // level 6
  Geo_string defectDetail;       // level 7
  Geo_string defectLevel;        // level 8
  Geo_string pictureName;        // photo file in the project folder; empty for none

  // The level texts in level order, for reading and for writing.
  std::array<Geo_string*, kLevelCount> Levels();
  std::array<const Geo_string*, kLevelCount> Levels() const;
};

inline constexpr wchar_t kFaultTextSeparator[] = L"*#*";

// The eight level texts joined by the separator.
Geo_string JoinFaultText(const FaultRecord& record);
// Every part between separators, empty ones kept: a stored text of eight
// levels gives its eight parts back, whatever they hold.
std::vector<Geo_string> SplitFaultText(const Geo_string& text);
// Parts 1 to 8 of a split text become the record's levels; a missing part
// is empty, parts past the eighth are not read.
void SetFaultLevels(FaultRecord& record, const std::vector<Geo_string>& parts);
// False for a level text that would not come back as it went: one holding
// the separator (it would split into more levels and shift the later
// ones), or one without a GBK form (the server's text would lose it).
bool IsStorableLevelText(const Geo_string& text);
