#pragma once
// The splitting of a text into its lines.

#include <vector>

#include "geo_string.h"

// The non-empty lines of text, cut at CR and LF; `lines` is cleared first.
void Geo_SplitLines(std::vector<Geo_string>& lines, const Geo_string& text);
