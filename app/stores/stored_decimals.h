#pragma once
// The stores keep coordinates as "%.nf" writes them: what a store hands
// back, and what it binds, is the value that text reads as, in every
// locale.

#include "geo_number_text.h"

inline double RoundedToDecimals(double value, int decimals) {
  return Geo_TextToDouble(Geo_FixedText(value, decimals));
}
