#include "bridge_commands.h"

namespace {

constexpr std::wstring_view kFrameStart = L"$GPCMD";
constexpr std::wstring_view kFrameEnd = L"$GPEND";

}  // namespace

std::optional<Geo_string> ExtractCommand(std::string_view received) {
  // The bounded view keeps the conversion and the search inside what was
  // received: the buffer holds no terminator, and a zero byte is no end.
  const Geo_string text{std::string(received)};
  const std::size_t first = text.find(kFrameStart);
  if (first == std::wstring::npos) return std::nullopt;
  const std::size_t last = text.rfind(kFrameEnd);
  if (last == std::wstring::npos || last < first) return std::nullopt;
  std::wstring_view command(text);
  command = command.substr(first + kFrameStart.size(), last - first - kFrameStart.size());
  if (command.starts_with(L',')) command.remove_prefix(1);
  if (command.ends_with(L',')) command.remove_suffix(1);
  if (command.empty()) return std::nullopt;
  return Geo_string(std::wstring(command));
}
