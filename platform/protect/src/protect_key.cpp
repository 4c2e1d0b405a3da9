/*
 * Finds, checks and, on first use, creates the key file. LoadOrCreateProtectKey resolves the path,
 * then either reads the existing file or makes the folders and a new key. Both branches end in
 * ReadKeyFile, so a key just created passes the same owner, mode and size checks as an old one.
 */
#include "protect_key.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "geo_env_setting.h"

namespace {

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Makes every missing folder of `path`'s parent, private to the user.
void MakeParentFolders(const std::string& path) {
  // Starting at 1 skips the root slash; for /a/b/key this makes /a and /a/b. Failures, such as a
  // folder that exists, are ignored, and mkostemp later shows whether the parent is usable.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

bool ReadWhole(int fd, ProtectKey& key) {
  std::size_t got = 0;
  while (got < key.size()) {
    const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  // The file must end here: a 33-byte file yields one more byte and is refused, a 31-byte one
  // already failed above.
  char extra = 0;
  return ::read(fd, &extra, 1) == 0;
}

bool WriteWhole(int fd, const ProtectKey& key) {
  std::size_t put = 0;
  while (put < key.size()) {
    const ssize_t n = ::write(fd, key.data() + put, key.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0;
}

std::optional<ProtectKey> ReadKeyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  ProtectKey key{};
  // Checked on the open descriptor, so it is the very file read. Mode 0644 & 077 leaves 044 and is
  // refused.
  const bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                  status.st_uid == ::geteuid() && (status.st_mode & 077) == 0 && ReadWhole(fd, key);
  ::close(fd);
  if (!ok) {
    OPENSSL_cleanse(key.data(), key.size());
    return std::nullopt;
  }
  return key;
}

// A new key goes to a temporary name first and is linked into place, so a
// second process never reads a key half written, and of two processes that
// race only one key survives, which both then read.
std::optional<ProtectKey> CreateKeyFile(const std::string& path) {
  ProtectKey key{};
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const bool written = ::fchmod(fd, 0600) == 0 && WriteWhole(fd, key);
  ::close(fd);
  OPENSSL_cleanse(key.data(), key.size());
  // link fails when the path exists, where rename would replace another process's key.
  if (written) ::link(temporary.c_str(), path.c_str());
  ::unlink(temporary.c_str());
  return ReadKeyFile(path);
}

}  // namespace

std::string ProtectKeyPath() {
  const std::string configured = Geo_GetEnvSetting("OMBRIX_PROTECT_KEY_FILE");
  if (!configured.empty()) return configured;
  std::string config = EnvText("XDG_CONFIG_HOME");
  if (config.empty()) {
    const std::string home = EnvText("HOME");
    if (home.empty()) return {};
    config = home + "/.config";
  }
  return config + "/ombrix/protect.key";
}

std::optional<ProtectKey> LoadOrCreateProtectKey() {
  const std::string path = ProtectKeyPath();
  if (path.empty()) return std::nullopt;
  struct stat status {};
  // lstat sees a dangling symlink as present, so it goes to ReadKeyFile, whose O_NOFOLLOW refuses
  // it.
  if (::lstat(path.c_str(), &status) == 0) return ReadKeyFile(path);
  MakeParentFolders(path);
  return CreateKeyFile(path);
}
