#pragma once
// Value-domain texts: the allowed values of a field joined by ",". There is
// no quoting, so a value cannot hold ","; empty values between two
// separators are kept; trailing separators carry no value and are dropped.
// An empty text means the field has no domain.

#include <vector>

#include "geo_string.h"

// The text without its trailing separators.
Geo_string TrimValueDomain(const Geo_string& domain);

// The values of a domain text, in order ("a,,b," gives "a", "", "b").
std::vector<Geo_string> SplitValueDomain(const Geo_string& domain);
