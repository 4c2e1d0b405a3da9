/*
 * Reads environment variables as text, as a whole decimal number or as a port, each reader built
 * on the one before; an unset variable and an empty one look the same.
 */
#include "geo_env_setting.h"

#include <charconv>
#include <cstdlib>

std::string Geo_GetEnvSetting(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::string(value) : std::string();
}

std::optional<long> Geo_GetEnvNumber(const std::string& name) {
  const std::string text = Geo_GetEnvSetting(name);
  // from_chars takes no "+"; a leading one before a digit is allowed.
  const bool plus = text.size() > 1 && text[0] == '+' && text[1] != '-';
  const char* first = text.data() + (plus ? 1 : 0);
  const char* last = text.data() + text.size();
  long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // The number must fill the text: "80x" and a lone "+" give nullopt.
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return value;
}

std::uint16_t Geo_GetEnvPort(const std::string& name, std::uint16_t fallback) {
  const std::optional<long> port = Geo_GetEnvNumber(name);
  // The range is checked before the cast, which would turn 65536 into 0.
  return port && *port >= 1 && *port <= 65535 ? static_cast<std::uint16_t>(*port) : fallback;
}
