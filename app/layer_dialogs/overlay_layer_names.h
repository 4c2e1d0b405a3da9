#pragma once
// The two layers an inspection task draws over the inspected layer: poles
// and towers inspected in place, and those with a defect reported. They
// only mark what the inspected layer holds, so they are never edited nor
// offered to identify.

#include "geo_string.h"

inline constexpr const wchar_t* kInspectedOverlay = L"RenderInplace";  // kind 0
inline constexpr const wchar_t* kFaultOverlay = L"RenderFault";        // kind 1

inline bool IsInspectionOverlay(const Geo_string& name) {
  return name == kInspectedOverlay || name == kFaultOverlay;
}
