#pragma once
// The bytes a sentence body should go out as, checksummed here on its own
// so the tests do not check the builders with the builders' code.

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string ExpectedSentence(const std::string& body) {
  std::uint8_t checksum = 0;
  for (std::size_t i = 1; i < body.size(); ++i) checksum ^= static_cast<std::uint8_t>(body[i]);
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, "*%02x\r\n", checksum);
  return body + suffix;
}
