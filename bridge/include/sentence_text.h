#pragma once
// The pieces the sentences are printed from, as printf under the "C"
// locale would print them, and the sentence's end.

#include <string>

#include "geo_string.h"

// As "%0*d": at least `width` characters, zeros after a minus sign.
std::wstring IntText(long long value, int width = 0);
// As "%lf": six decimals.
std::wstring RealText(double value);
// A magnitude in degrees as whole degrees times 100 plus minutes, eight
// decimals, zero-padded to `digitsBeforePoint`: 5.5 and 4 give
// "0530.00000000". Minutes are rounded first and a full 60 carries into
// the degrees.
std::wstring AngleText(double degrees, int digitsBeforePoint);

// The bytes of a sentence: the body in the system code page, "*", the
// checksum and CR LF.
std::string FinishSentence(const Geo_string& body);
