#pragma once
// Texts for the NTRIP client library's fixed-size fields, which take bytes
// of the system code page (GBK).

#include <cstddef>
#include <string>

#include "geo_string.h"

// The text's code-page bytes, cut at a character boundary so that they and
// a terminating zero fit `fieldSize` bytes. False, `bytes` emptied, when
// the text has a character without a code-page form.
bool ToAnsiField(const Geo_string& text, std::size_t fieldSize, std::string& bytes);
