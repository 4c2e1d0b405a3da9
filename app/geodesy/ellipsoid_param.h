#pragma once

#include <cstdint>

#include "geo_string.h"

// Built-in ellipsoid types.
enum : int32_t {
  kEllipsoidWgs84 = 0,
  kEllipsoidBeijing1954 = 1,  // Krasovsky 1940
  kEllipsoidXian1980 = 2,
  kEllipsoidCgcs2000 = 3,
};

// Reference ellipsoid of a datum. Copies carry all fields.
struct EllipsoidParam {
  EllipsoidParam();                       // WGS 84
  explicit EllipsoidParam(int32_t type);  // a, b and f of a built-in type

  int32_t type;         // kEllipsoid...; outside 0..3 leaves a, b and f unset
  Geo_string name;      // empty by default
  char tag[50] = {};    // narrow text carried with the record
  char note[260] = {};  // narrow text carried with the record
  double a = 0;         // semi-major axis, metres
  double b = 0;         // semi-minor axis, metres: a * (1 - f)
  double f = 0;         // flattening: 1 / inverse flattening
};
