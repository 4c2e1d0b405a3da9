#pragma once

#include <cstdint>

// Map projection of a coordinate system. Angles are packed ddd.mmss.
struct ProjectionParam {
  double zoneWidth = 6.0;          // degrees; carried and stored, not used by the formulas
  int32_t kind = 0;                // 0 geographic coordinates, 1 Gauss-Krueger (2 reserved)
  double centralMeridian = 117.0;  // packed
  double originLatitude = 0;       // packed
  double falseNorthing = 0;        // metres
  double falseEasting = 500000.0;  // metres
  double reserved1 = 0;            // carried and stored only
  double reserved2 = 0;            // carried and stored only
  double scaleFactor = 1.0;        // carried and stored; the formulas do not apply it
};

// Projection kinds that the texts and the formulas know.
enum : int32_t { kProjectionNone = 0, kProjectionGauss = 1 };
