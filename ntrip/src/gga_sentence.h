#pragma once
// The GGA position report a client sends to its caster, so that a network
// caster can make corrections for where the receiver is.

#include <ctime>
#include <string>
#include <string_view>

// "$" + body + "*" + the XOR of the body's bytes as two lower-case
// hexadecimal digits + CR LF.
std::string NmeaSentence(std::string_view body);

// "$GPGGA,hhmmss.00,ddmm.mmmm,N|S,dddmm.mmmm,E|W,1,09,0.7,1.00,M,0.0,M,,*cs"
// and CR LF, for degrees south and west negative at the UTC time `utc`.
// The minutes are rounded to four places before they are printed, a
// carry going into the degrees. The numbers print the same in every
// locale.
std::string GgaSentence(double latitude, double longitude, const std::tm& utc);
