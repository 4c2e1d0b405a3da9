#pragma once
// The encoded texts of the directions and coordinate-conversion services.
//
// Polyline (the published encoded polyline format): a run of values, each
// a signed integer in 5-bit groups, lowest first, every group plus 63 as
// one character, 0x20 set on all groups but the last; the value is the
// integer halved, bit-inverted when its lowest bit is set. Values come in
// pairs, latitude then longitude, each the change from the previous point,
// in units of 1e-5 degree.
//
// Base64 variant: "A"-"Z" 0-25, "a"-"z" 26-51, "0"-"9" 52-61, "*" 62,
// "-" 63, any other symbol 0; "[" ends the data. Four symbols make three
// bytes, highest first; at "[" the group in progress gives its first byte,
// and its second when it held three symbols; a group cut short without
// "[" gives nothing.
//
// Conversion reply: "{" then parts split at ","; the first part has the
// status digit at index 9 ("0" success), the second and third carry x and
// y from index 5 to their next-to-last character, as decimal texts in the
// base64 variant.

#include <cstdint>
#include <string_view>
#include <vector>

#include "itf_remote_layer.h"

namespace korvath_map {

// Appends the decoded points. Decoding stops at a value or a pair cut
// short by the end of the text, which adds nothing.
void DecodePolyline(std::string_view text, std::vector<RoutePoint>* out);

// The bytes written, at most `capacity`: symbols that would write past it
// end the decoding.
int32_t DecodeBase64Variant(std::wstring_view text, uint8_t* out, int32_t capacity);

// 1 with x and y written (the x text cut to 10 characters, the y text to
// 9, decoded values to 127 bytes); 0, outputs untouched, otherwise.
int ParseConvertReply(std::wstring_view text, double* x, double* y);

}  // namespace korvath_map
