#pragma once
// The HTTP requests the client sends to a caster. Each is built to the
// length its fields need: nothing is cut.

#include <string>
#include <string_view>

// The request for the source table (the root path).
std::string TableRequest(std::string_view address);
// The request for the correction stream of `mountPoint`, with Basic
// credentials.
std::string SessionRequest(std::string_view mountPoint, std::string_view address,
                           std::string_view user, std::string_view password);
// Base64 (RFC 4648 alphabet, "=" padding) of "user:password"; empty when
// both are empty.
std::string EncodeCredentials(std::string_view user, std::string_view password);
