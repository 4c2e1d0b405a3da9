/*
 * Cuts value-domain texts into their values, trimming trailing separators first.
 */
#include "settings/value_domain.h"

static constexpr std::wstring_view kSeparator = L",";

Geo_string TrimValueDomain(const Geo_string& domain) {
  Geo_string text = domain;
  text.trimRight(kSeparator);
  return text;
}

std::vector<Geo_string> SplitValueDomain(const Geo_string& domain) {
  std::vector<Geo_string> values;
  const Geo_string text = TrimValueDomain(domain);
  // A domain of separators alone, such as ",,", trims to empty and gives no values.
  if (!text.empty()) text.split(values, kSeparator);
  return values;
}
