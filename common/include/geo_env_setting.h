#pragma once
// The deployment and test knobs: environment variables named OMBRIX_*. They
// are read here and nowhere else, and docs/environment.md lists them.

#include <cstdint>
#include <optional>
#include <string>

// The variable's text; empty when it is unset or set to nothing.
std::string Geo_GetEnvSetting(const std::string& name);

// The variable as a whole decimal number (an optional sign and digits, no
// blanks, nothing after them); none when it is unset, empty or anything
// else.
std::optional<long> Geo_GetEnvNumber(const std::string& name);

// The variable as a port number (1 to 65535); `fallback` for anything else.
std::uint16_t Geo_GetEnvPort(const std::string& name, std::uint16_t fallback);
