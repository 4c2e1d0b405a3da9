#pragma once
// The user's protection key and where it lives.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

using ProtectKey = std::array<std::uint8_t, 32>;

// The key file's path (see protect.h); empty when no home is known.
std::string ProtectKeyPath();

// The key of the key file, made (with its folder, 0700) when the file does
// not exist yet; none when it cannot be made or read, has another size, or
// is open to others.
std::optional<ProtectKey> LoadOrCreateProtectKey();
