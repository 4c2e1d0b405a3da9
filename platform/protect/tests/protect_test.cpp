// Sealing and opening secrets under a key file in a temporary folder.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "protect/protect.h"
#include "temp_folder.h"

namespace {

// Points the key file into a fresh folder while it lives.
class KeyFolder {
 public:
  KeyFolder() { ::setenv("OMBRIX_PROTECT_KEY_FILE", keyPath.c_str(), 1); }
  ~KeyFolder() { ::unsetenv("OMBRIX_PROTECT_KEY_FILE"); }

  const ombrix_test::TempFolder folder;
  const std::string keyPath = folder.join("keys/protect.key");
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The first use makes a private key file (and its folder); the blob holds
// no byte run of the secret, and opens back to it, empty secrets included.
TEST(Protect, SealsAndOpensUnderAPrivateKeyMadeOnFirstUse) {
  KeyFolder keys;
  for (const std::string& secret : {std::string("caster-Pass:63"), std::string(),
                                    std::string(63, 'p'), std::string("\xB2\xE2\xCA\xD4", 4)}) {
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(ProtectSecret(secret, blob));
    const std::string bytes(blob.begin(), blob.end());
    if (secret.size() >= 4) {
      EXPECT_EQ(bytes.find(secret), std::string::npos);
    }
    std::string opened = "stale";
    ASSERT_TRUE(UnprotectSecret(blob, opened));
    EXPECT_EQ(opened, secret);
  }
  struct stat status {};
  ASSERT_EQ(::stat(keys.keyPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, 32);
  ASSERT_EQ(::stat(keys.folder.join("keys").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// Two seals of one secret differ (fresh nonces); every altered byte, a cut
// blob and a blob sealed under another key are refused with an empty secret.
TEST(Protect, RefusesAlteredCutAndForeignBlobs) {
  std::vector<std::uint8_t> blob, again;
  {
    KeyFolder keys;
    ASSERT_TRUE(ProtectSecret("secret", blob));
    ASSERT_TRUE(ProtectSecret("secret", again));
    EXPECT_NE(blob, again);
    for (std::size_t i = 0; i < blob.size(); ++i) {
      std::vector<std::uint8_t> altered = blob;
      altered[i] ^= 0x01;
      std::string opened = "stale";
      EXPECT_FALSE(UnprotectSecret(altered, opened)) << i;
      EXPECT_TRUE(opened.empty());
    }
    for (std::size_t size : {std::size_t{0}, std::size_t{4}, blob.size() - 1}) {
      std::string opened;
      EXPECT_FALSE(UnprotectSecret({blob.begin(), blob.begin() + size}, opened)) << size;
    }
  }
  KeyFolder otherKeys;
  std::string opened;
  EXPECT_FALSE(UnprotectSecret(blob, opened));
}

// A key file that others may read, or of the wrong size, is neither used
// nor replaced.
TEST(Protect, RefusesAKeyFileOpenToOthersOrOfAnotherSize) {
  struct Case {
    std::string bytes;
    mode_t mode;
  };
  for (const Case& c : {Case{std::string(32, 'k'), 0644}, Case{std::string(31, 'k'), 0600},
                        Case{std::string(33, 'k'), 0600}}) {
    KeyFolder keys;
    const std::string path = keys.folder.join("protect.key");
    ::setenv("OMBRIX_PROTECT_KEY_FILE", path.c_str(), 1);
    std::ofstream(path, std::ios::binary) << c.bytes;
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    std::vector<std::uint8_t> blob{1};
    EXPECT_FALSE(ProtectSecret("secret", blob)) << c.bytes.size() << " " << c.mode;
    EXPECT_TRUE(blob.empty());
    EXPECT_EQ(FileBytes(path), c.bytes);
  }
}
