/*
 * Splits at CR and LF alike; empty lines are dropped.
 */
#include "geo_split_lines.h"

void Geo_SplitLines(std::vector<Geo_string>& lines, const Geo_string& text) {
  text.splitAny(lines, L"\r\n");
}
