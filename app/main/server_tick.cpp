#include "main/server_tick.h"

#include "geo_env_setting.h"

namespace {

constexpr std::uint32_t kServerTickMs = 1000;

}  // namespace

std::uint32_t ServerTickMs() {
  const std::optional<long> setting = Geo_GetEnvNumber("OMBRIX_FRAME_TICK_MS");
  // Never slower than the program's own second, never a busy loop.
  if (!setting || *setting < 1 || *setting > long{kServerTickMs}) return kServerTickMs;
  return static_cast<std::uint32_t>(*setting);
}
