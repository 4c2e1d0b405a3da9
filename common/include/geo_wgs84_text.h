#pragma once
// The coordinate-system text of WGS 84 geographic coordinates, which a new
// configuration file (its SpatialValue) and every new map view start with.
// The text is ASCII, so the engine's narrow form (the ANSI code page) and
// the settings' wide form hold the same characters; both are made from the
// one literal here.

#include <array>
#include <cstddef>

inline constexpr char kWgs84CoordSysText[] =
    "GCS_WGS_1984,WGS_1984,WGS_1984,6378137.0,298.257223563,0.0000000000000000,Degree,"
    "0.0174532925199433,";

namespace geo_detail {

template <std::size_t N>
constexpr std::array<wchar_t, N> WidenAscii(const char (&ascii)[N]) {
  std::array<wchar_t, N> wide{};
  for (std::size_t i = 0; i < N; ++i) wide[i] = static_cast<wchar_t>(ascii[i]);
  return wide;
}

}  // namespace geo_detail

// The same text as wide characters, zero-terminated: use .data().
inline constexpr std::array<wchar_t, sizeof kWgs84CoordSysText> kWgs84CoordSysTextW =
    geo_detail::WidenAscii(kWgs84CoordSysText);
