// The calls of the C library that write, cut, allocate, open for writing,
// delete or rename, taken over by name (card_faults.h): each asks the rules
// below, then calls the C library's own function, found with
// dlsym(RTLD_NEXT). A fortified build would make inline wrappers of some of
// them in the headers, which this file defines itself.
#undef _FORTIFY_SOURCE

#include "card_faults.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The C library's function of that name, looked up once.
template <class Function>
Function* Real(Function*& cached, const char* name) {
  if (!cached) cached = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
  return cached;
}

enum class Mode { kSpace, kReadOnly, kFailing };

// What the card does under one folder or file.
struct Rule {
  Mode mode;
  std::string path;             // made absolute
  unsigned long long room = 0;  // kSpace: bytes the files under it may hold in all
};

// Set while any rule is: the calls go straight on otherwise.
std::atomic<bool> g_ruled{false};
std::atomic<unsigned long long> g_refused{0};
// Held while a rule is set or asked, and across a limited write, so that two
// threads never both take the last free bytes.
std::recursive_mutex g_lock;
std::vector<Rule> g_rules;  // one per path

// Where the power fails: after a number of renames, of deletions or of
// bytes written under a folder (0: not counted that way). Under g_lock.
struct PowerLoss {
  std::string path;  // made absolute
  unsigned renames = 0;
  unsigned long long bytes = 0;
  unsigned unlinks = 0;
};
std::atomic<bool> g_powerLossDue{false};
PowerLoss g_powerLoss;

bool Below(const std::string& path, const std::string& folder) {
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == '/');
}

std::string FdPath(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// An absolute path of `path` as given to open or unlink (relative to
// `dirFd`): its folder resolved, its last part as it is, since the file
// may not exist yet.
std::string AbsolutePath(int dirFd, const char* path) {
  std::string whole = path;
  if (whole.empty()) return whole;
  if (whole[0] != '/') {
    std::string base;
    if (dirFd == AT_FDCWD) {
      char cwd[PATH_MAX];
      if (getcwd(cwd, sizeof cwd)) base = cwd;
    } else {
      base = FdPath(dirFd);
    }
    whole = base + "/" + whole;
  }
  const size_t slash = whole.rfind('/');
  const std::string folder = slash == 0 ? "/" : whole.substr(0, slash);
  char resolved[PATH_MAX];
  if (!realpath(folder.c_str(), resolved)) return whole;
  return std::string(resolved) + (std::strcmp(resolved, "/") == 0 ? "" : "/") +
         whole.substr(slash + 1);
}

// A rename of `from` to `to` was made: the power fails when it was the
// last one due.
void CountRename(int fromDir, const char* from, int toDir, const char* to) {
  if (!g_powerLossDue) return;
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  if (g_powerLoss.renames == 0) return;
  if (!Below(AbsolutePath(fromDir, from), g_powerLoss.path) &&
      !Below(AbsolutePath(toDir, to), g_powerLoss.path))
    return;
  if (--g_powerLoss.renames == 0) kill(getpid(), SIGKILL);
}

// A deletion of `path` was made: the power fails when it was the last one
// due.
void CountUnlink(int dirFd, const char* path) {
  if (!g_powerLossDue) return;
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  if (g_powerLoss.unlinks == 0 || !Below(AbsolutePath(dirFd, path), g_powerLoss.path)) return;
  if (--g_powerLoss.unlinks == 0) kill(getpid(), SIGKILL);
}

// How much of a write of some bytes to a file goes before the power fails,
// and whether it fails right after them.
struct WriteShare {
  size_t bytes;
  bool last;
};

WriteShare ShareBeforePowerLoss(int fd, size_t size) {
  if (!g_powerLossDue) return {size, false};
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  if (g_powerLoss.bytes == 0 || !Below(FdPath(fd), g_powerLoss.path)) return {size, false};
  if (size < g_powerLoss.bytes) {
    g_powerLoss.bytes -= size;
    return {size, false};
  }
  return {static_cast<size_t>(g_powerLoss.bytes), true};
}

// Bytes the regular files under `folder` hold.
unsigned long long FolderBytes(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return 0;
  if (!S_ISDIR(status.st_mode)) return S_ISREG(status.st_mode) ? status.st_size : 0;
  unsigned long long bytes = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      bytes += FolderBytes(folder + "/" + entry->d_name);
    }
    closedir(dir);
  }
  return bytes;
}

// Counts the refusal and sets errno; false, for the callers' answer.
bool Refused(int error) {
  ++g_refused;
  errno = error;
  return false;
}

// The errno a card of that mode answers a change with.
int RefusalOf(Mode mode) { return mode == Mode::kFailing ? EIO : EROFS; }

// Whether a file of `fd` may end at `end`: always outside the rules' paths;
// under one, not on a read-only or failing card, and on a full one only
// while the room holds what the file grows by. errno is set when not.
bool MayWrite(int fd, unsigned long long end) {
  const std::string path = FdPath(fd);
  for (const Rule& rule : g_rules) {
    if (!Below(path, rule.path)) continue;
    if (rule.mode != Mode::kSpace) return Refused(RefusalOf(rule.mode));
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const unsigned long long size = static_cast<unsigned long long>(status.st_size);
    if (end <= size) continue;
    if (FolderBytes(rule.path) + (end - size) > rule.room) return Refused(ENOSPC);
  }
  return true;
}

// Whether the data of `fd` may be synced: not on a failing card.
bool MaySync(int fd) {
  if (!g_ruled) return true;
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  const std::string path = FdPath(fd);
  for (const Rule& rule : g_rules)
    if (rule.mode == Mode::kFailing && Below(path, rule.path)) return Refused(EIO);
  return true;
}

// Where a write without its own position begins.
unsigned long long WritePosition(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_APPEND)) {
    struct stat status {};
    return fstat(fd, &status) == 0 ? static_cast<unsigned long long>(status.st_size) : 0;
  }
  const off_t at = lseek(fd, 0, SEEK_CUR);
  return at < 0 ? 0 : static_cast<unsigned long long>(at);
}

// Whether the name `path` may be made, removed or cut: not on a read-only
// card, and not on a failing one, whose folders take no change either.
// `existing`: only a read-only card refuses (opening a file that is there
// for writing changes nothing yet).
bool NameMayChange(int dirFd, const char* path, bool existing = false) {
  if (!g_ruled || !path) return true;
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  const std::string whole = AbsolutePath(dirFd, path);
  for (const Rule& rule : g_rules) {
    if (rule.mode == Mode::kSpace || !Below(whole, rule.path)) continue;
    if (existing && rule.mode == Mode::kFailing) continue;
    return Refused(RefusalOf(rule.mode));
  }
  return true;
}

bool MayOpen(int dirFd, const char* path, int flags) {
  if (!g_ruled || !(flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC))) return true;
  struct stat status {};
  const bool existing = !(flags & O_TRUNC) && path && fstatat(dirFd, path, &status, 0) == 0;
  return NameMayChange(dirFd, path, existing);
}

// Runs `write` (the real call) when a write of `size` bytes at `position`
// may go; position -1 for the file's own position.
template <class Write>
auto Limited(int fd, long long position, unsigned long long size, Write write)
    -> decltype(write()) {
  if (!g_ruled) return write();
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  const unsigned long long start =
      position < 0 ? WritePosition(fd) : static_cast<unsigned long long>(position);
  if (size > 0 && !MayWrite(fd, start + size)) return -1;
  return write();
}

template <class Stat>
void ReportRoom(const char* path, Stat* buffer) {
  if (!g_ruled) return;
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  const std::string whole = AbsolutePath(AT_FDCWD, path);
  for (const Rule& rule : g_rules) {
    if (rule.mode != Mode::kSpace || (!Below(whole, rule.path) && !Below(path, rule.path)))
      continue;
    const unsigned long long used = FolderBytes(rule.path);
    const unsigned long long left = used < rule.room ? rule.room - used : 0;
    const unsigned long long blocks = buffer->f_frsize ? left / buffer->f_frsize : 0;
    if (blocks < buffer->f_bavail) buffer->f_bavail = blocks;
    if (blocks < buffer->f_bfree) buffer->f_bfree = blocks;
  }
}

// `path` made absolute: resolved, or its folder resolved when it is not
// there yet.
std::string ResolvedPath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? std::string(resolved) : AbsolutePath(AT_FDCWD, path);
}

// The rule for `path` takes the place of the one it had, if any.
void SetRule(Rule rule) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  g_rules.erase(std::remove_if(g_rules.begin(), g_rules.end(),
                               [&](const Rule& held) { return held.path == rule.path; }),
                g_rules.end());
  g_rules.push_back(std::move(rule));
  g_refused = 0;
  g_ruled = true;
}

int (*g_open)(const char*, int, ...);
int (*g_open64)(const char*, int, ...);
int (*g_openat)(int, const char*, int, ...);
int (*g_openat64)(int, const char*, int, ...);
int (*g_creat)(const char*, mode_t);
ssize_t (*g_write)(int, const void*, size_t);
ssize_t (*g_pwrite)(int, const void*, size_t, off_t);
ssize_t (*g_pwrite64)(int, const void*, size_t, off64_t);
ssize_t (*g_writev)(int, const iovec*, int);
int (*g_ftruncate)(int, off_t);
int (*g_ftruncate64)(int, off64_t);
int (*g_fallocate)(int, int, off_t, off_t);
int (*g_fallocate64)(int, int, off64_t, off64_t);
int (*g_posix_fallocate)(int, off_t, off_t);
int (*g_posix_fallocate64)(int, off64_t, off64_t);
int (*g_fsync)(int);
int (*g_fdatasync)(int);
int (*g_unlink)(const char*);
int (*g_unlinkat)(int, const char*, int);
int (*g_rename)(const char*, const char*);
int (*g_renameat)(int, const char*, int, const char*);
int (*g_renameat2)(int, const char*, int, const char*, unsigned);
int (*g_statvfs)(const char*, struct statvfs*);
int (*g_statvfs64)(const char*, struct statvfs64*);

mode_t ModeOf(int flags, va_list& rest) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" {

void CardFaults_SetFreeSpace(const char* folder, unsigned long long freeBytes) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  const std::string path = ResolvedPath(folder);
  SetRule({Mode::kSpace, path, FolderBytes(path) + freeBytes});
}

void CardFaults_SetReadOnly(const char* path) { SetRule({Mode::kReadOnly, ResolvedPath(path)}); }

void CardFaults_SetFailing(const char* path) { SetRule({Mode::kFailing, ResolvedPath(path)}); }

int CardFaults_DamagePage(const char* file, unsigned page) {
  const int fd = Real(g_open, "open")(file, O_RDWR, 0);
  if (fd < 0) return 0;
  // The page size of a SQLite file: big-endian at byte 16, 1 for 65536.
  unsigned char header[28] = {};
  struct stat status {};
  const bool sqlite =
      pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) && fstat(fd, &status) == 0;
  const unsigned size = header[16] << 8 | header[17];
  const unsigned long long pageSize = size == 1 ? 65536 : size;
  const unsigned long long at = (static_cast<unsigned long long>(page) - 1) * pageSize;
  bool damaged = sqlite && page > 0 && pageSize >= 512 &&
                 at + pageSize <= static_cast<unsigned long long>(status.st_size);
  if (damaged) {
    std::string garbage(pageSize, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
      garbage[i] = static_cast<char>((i * 151 + 77) ^ 0x5a);
    damaged = Real(g_pwrite, "pwrite")(fd, garbage.data(), garbage.size(), off_t(at)) ==
              ssize_t(garbage.size());
  }
  if (damaged && page != 1) {
    // The file change counter moved on, as by another process's commit:
    // a connection holding the file reads its pages again.
    unsigned char counter[4];
    const unsigned next =
        (unsigned(header[24]) << 24 | header[25] << 16 | header[26] << 8 | header[27]) + 1;
    for (int i = 0; i < 4; ++i) counter[i] = static_cast<unsigned char>(next >> (24 - 8 * i));
    damaged = Real(g_pwrite, "pwrite")(fd, counter, sizeof counter, 24) == ssize_t(sizeof counter);
  }
  close(fd);
  return damaged ? 1 : 0;
}

void CardFaults_KillAfterRename(const char* folder, unsigned nth) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  char resolved[PATH_MAX];
  g_powerLoss = {realpath(folder, resolved) ? resolved : folder, nth, 0};
  g_powerLossDue = nth > 0;
}

void CardFaults_KillAtWrittenBytes(const char* folder, unsigned long long bytes) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  char resolved[PATH_MAX];
  g_powerLoss = {realpath(folder, resolved) ? resolved : folder, 0, bytes};
  g_powerLossDue = bytes > 0;
}

void CardFaults_KillAfterUnlink(const char* folder, unsigned nth) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  char resolved[PATH_MAX];
  g_powerLoss = {realpath(folder, resolved) ? resolved : folder, 0, 0, nth};
  g_powerLossDue = nth > 0;
}

void CardFaults_Clear() {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  g_ruled = false;
  g_rules.clear();
  g_powerLossDue = false;
  g_powerLoss = {};
}

unsigned long long CardFaults_Refused() { return g_refused; }

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (!MayOpen(AT_FDCWD, path, flags)) return -1;
  return Real(g_open, "open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (!MayOpen(AT_FDCWD, path, flags)) return -1;
  return Real(g_open64, "open64")(path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (!MayOpen(dirFd, path, flags)) return -1;
  return Real(g_openat, "openat")(dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  if (!MayOpen(dirFd, path, flags)) return -1;
  return Real(g_openat64, "openat64")(dirFd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
  if (!MayOpen(AT_FDCWD, path, O_CREAT | O_WRONLY)) return -1;
  return Real(g_creat, "creat")(path, mode);
}

ssize_t write(int fd, const void* bytes, size_t size) {
  const WriteShare share = ShareBeforePowerLoss(fd, size);
  const ssize_t written =
      Limited(fd, -1, share.bytes, [&] { return Real(g_write, "write")(fd, bytes, share.bytes); });
  if (share.last) kill(getpid(), SIGKILL);
  return written;
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at) {
  return Limited(fd, at, size, [&] { return Real(g_pwrite, "pwrite")(fd, bytes, size, at); });
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t at) {
  return Limited(fd, at, size, [&] { return Real(g_pwrite64, "pwrite64")(fd, bytes, size, at); });
}

ssize_t writev(int fd, const iovec* parts, int count) {
  unsigned long long size = 0;
  for (int i = 0; i < count; ++i) size += parts[i].iov_len;
  return Limited(fd, -1, size, [&] { return Real(g_writev, "writev")(fd, parts, count); });
}

int ftruncate(int fd, off_t length) {
  return Limited(fd, 0, static_cast<unsigned long long>(length),
                 [&] { return Real(g_ftruncate, "ftruncate")(fd, length); });
}

int ftruncate64(int fd, off64_t length) {
  return Limited(fd, 0, static_cast<unsigned long long>(length),
                 [&] { return Real(g_ftruncate64, "ftruncate64")(fd, length); });
}

int fallocate(int fd, int mode, off_t at, off_t length) {
  return Limited(fd, at, static_cast<unsigned long long>(length),
                 [&] { return Real(g_fallocate, "fallocate")(fd, mode, at, length); });
}

int fallocate64(int fd, int mode, off64_t at, off64_t length) {
  return Limited(fd, at, static_cast<unsigned long long>(length),
                 [&] { return Real(g_fallocate64, "fallocate64")(fd, mode, at, length); });
}

// These two answer the error instead of setting errno.
int posix_fallocate(int fd, off_t at, off_t length) {
  const int result = Limited(fd, at, static_cast<unsigned long long>(length), [&] {
    return Real(g_posix_fallocate, "posix_fallocate")(fd, at, length);
  });
  return result == -1 ? errno : result;
}

int posix_fallocate64(int fd, off64_t at, off64_t length) {
  const int result = Limited(fd, at, static_cast<unsigned long long>(length), [&] {
    return Real(g_posix_fallocate64, "posix_fallocate64")(fd, at, length);
  });
  return result == -1 ? errno : result;
}

int fsync(int fd) {
  if (!MaySync(fd)) return -1;
  return Real(g_fsync, "fsync")(fd);
}

int fdatasync(int fd) {
  if (!MaySync(fd)) return -1;
  return Real(g_fdatasync, "fdatasync")(fd);
}

int unlink(const char* path) {
  if (!NameMayChange(AT_FDCWD, path)) return -1;
  const int result = Real(g_unlink, "unlink")(path);
  if (result == 0) CountUnlink(AT_FDCWD, path);
  return result;
}

int unlinkat(int dirFd, const char* path, int flags) {
  if (!NameMayChange(dirFd, path)) return -1;
  const int result = Real(g_unlinkat, "unlinkat")(dirFd, path, flags);
  if (result == 0) CountUnlink(dirFd, path);
  return result;
}

int rename(const char* from, const char* to) {
  if (!NameMayChange(AT_FDCWD, from) || !NameMayChange(AT_FDCWD, to)) return -1;
  const int result = Real(g_rename, "rename")(from, to);
  if (result == 0) CountRename(AT_FDCWD, from, AT_FDCWD, to);
  return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  if (!NameMayChange(fromDir, from) || !NameMayChange(toDir, to)) return -1;
  const int result = Real(g_renameat, "renameat")(fromDir, from, toDir, to);
  if (result == 0) CountRename(fromDir, from, toDir, to);
  return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (!NameMayChange(fromDir, from) || !NameMayChange(toDir, to)) return -1;
  const int result = Real(g_renameat2, "renameat2")(fromDir, from, toDir, to, flags);
  if (result == 0) CountRename(fromDir, from, toDir, to);
  return result;
}

int statvfs(const char* path, struct statvfs* buffer) {
  const int result = Real(g_statvfs, "statvfs")(path, buffer);
  if (result == 0) ReportRoom(path, buffer);
  return result;
}

int statvfs64(const char* path, struct statvfs64* buffer) {
  const int result = Real(g_statvfs64, "statvfs64")(path, buffer);
  if (result == 0) ReportRoom(path, buffer);
  return result;
}

}  // extern "C"
