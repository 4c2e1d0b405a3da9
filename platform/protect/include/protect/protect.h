#pragma once
// Protected storage of small secrets (the caster password): the data-
// protection facility of the handheld, here AES-256-GCM under a key that
// belongs to the user.
//
// The key is 32 random bytes in a key file of mode 0600, made on first use:
// OMBRIX_PROTECT_KEY_FILE when it is set, else
// $XDG_CONFIG_HOME/ombrix/protect.key ($HOME/.config when XDG_CONFIG_HOME is
// unset). A key file of another size, or one that others may read, is
// refused rather than used or replaced.
//
// A protected blob: "OPK1", the 12-byte nonce, the ciphertext (as long as
// the secret) and the 16-byte tag. The magic and the version are bound into
// the tag as associated data.

#include <cstdint>
#include <string>
#include <vector>

// Seals `secret` into `blob`; false (blob emptied) when the key cannot be
// had or the cipher fails.
bool ProtectSecret(const std::string& secret, std::vector<std::uint8_t>& blob);

// Opens a blob made by ProtectSecret with the same key; false (secret
// emptied) for a blob that is malformed, altered or sealed under another key.
bool UnprotectSecret(const std::vector<std::uint8_t>& blob, std::string& secret);
