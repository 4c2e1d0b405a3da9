/*
 * Seals a secret into a self-contained blob and opens it again through OpenSSL's EVP calls. Both
 * public functions load the key for one call, hand it to Seal or Open and wipe it afterwards. Seal
 * and Open may leave their output partly filled on failure, so their callers empty it.
 */
#include "protect/protect.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <memory>

#include "protect_key.h"

namespace {

constexpr char kMagic[4] = {'O', 'P', 'K', '1'};
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// 4 + 12 + 16 = 32 bytes, so a 6-byte secret makes a 38-byte blob and an empty one exactly 32.
constexpr std::size_t kOverhead = sizeof kMagic + kNonceSize + kTagSize;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Magic() { return reinterpret_cast<const unsigned char*>(kMagic); }

bool Seal(const ProtectKey& key, const std::string& secret, std::vector<std::uint8_t>& blob) {
  // EVP takes lengths as int; this bound keeps the cast below and the whole blob within INT_MAX.
  if (secret.size() > INT_MAX - kOverhead) return false;
  blob.assign(kOverhead + secret.size(), 0);
  std::memcpy(blob.data(), kMagic, sizeof kMagic);
  std::uint8_t* nonce = blob.data() + sizeof kMagic;
  std::uint8_t* cipher = nonce + kNonceSize;
  std::uint8_t* tag = cipher + secret.size();
  if (RAND_bytes(nonce, kNonceSize) != 1) return false;
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  // The update with a null output feeds the magic in as associated data and has to precede the
  // secret. The tag can be fetched only after the final step.
  return context != nullptr &&
         EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
         EVP_EncryptUpdate(context.get(), nullptr, &length, Magic(), sizeof kMagic) == 1 &&
         EVP_EncryptUpdate(context.get(), cipher, &length,
                           reinterpret_cast<const unsigned char*>(secret.data()),
                           static_cast<int>(secret.size())) == 1 &&
         EVP_EncryptFinal_ex(context.get(), cipher + length, &length) == 1 &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
}

bool Open(const ProtectKey& key, const std::vector<std::uint8_t>& blob, std::string& secret) {
  // The size test comes first: it lets memcmp read four bytes and keeps the subtraction below from
  // wrapping.
  if (blob.size() < kOverhead || blob.size() > INT_MAX ||
      std::memcmp(blob.data(), kMagic, sizeof kMagic) != 0) {
    return false;
  }
  const std::uint8_t* nonce = blob.data() + sizeof kMagic;
  const std::uint8_t* cipher = nonce + kNonceSize;
  const std::size_t size = blob.size() - kOverhead;
  std::uint8_t tag[kTagSize];
  std::memcpy(tag, cipher + size, kTagSize);
  secret.assign(size, '\0');
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  auto* plain = reinterpret_cast<unsigned char*>(secret.data());
  // Plaintext is written before the tag is checked; only the final call, with the tag set
  // beforehand, tells whether it is genuine.
  return context != nullptr &&
         EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
         EVP_DecryptUpdate(context.get(), nullptr, &length, Magic(), sizeof kMagic) == 1 &&
         EVP_DecryptUpdate(context.get(), plain, &length, cipher, static_cast<int>(size)) == 1 &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
         EVP_DecryptFinal_ex(context.get(), plain + length, &length) == 1;
}

}  // namespace

bool ProtectSecret(const std::string& secret, std::vector<std::uint8_t>& blob) {
  std::optional<ProtectKey> key = LoadOrCreateProtectKey();
  const bool sealed = key && Seal(*key, secret, blob);
  if (key) OPENSSL_cleanse(key->data(), key->size());
  if (!sealed) blob.clear();
  return sealed;
}

bool UnprotectSecret(const std::vector<std::uint8_t>& blob, std::string& secret) {
  std::optional<ProtectKey> key = LoadOrCreateProtectKey();
  const bool opened = key && Open(*key, blob, secret);
  if (key) OPENSSL_cleanse(key->data(), key->size());
  if (!opened) {
    // Without a key Open never ran, and this wipes the caller's old text.
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
  }
  return opened;
}
