// Files and paths on POSIX calls.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <string_view>

#include "geo_env_setting.h"
#include "geo_path.h"

namespace {

// Seconds from 1601-01-01 (the handheld's epoch) to 1970-01-01.
constexpr std::uint64_t kEpochDifference = 11644473600ULL;

// Counts 100 ns steps from 1601, so 1970-01-01 gives 116444736000000000. A negative tv_sec wraps
// in the cast and the addition wraps it back: -1 becomes 11644473599 seconds.
Geo_FileTime toFileTime(const statx_timestamp& t) {
  const std::uint64_t seconds = static_cast<std::uint64_t>(t.tv_sec) + kEpochDifference;
  return seconds * 10000000ULL + t.tv_nsec / 100;
}

// One iconv run over the whole input; empty when any of it cannot be converted.
std::string convert(const char* from, const char* to, const void* data, std::size_t bytes,
                    std::size_t capacity) {
  // The capacity in bytes must cover the longest possible result, as the output is not grown and a
  // conversion that runs out of room fails as a whole.
  std::string out(capacity, '\0');
  char* in = static_cast<char*>(const_cast<void*>(data));
  char* next = out.data();
  std::size_t inLeft = bytes;
  std::size_t outLeft = capacity;
  if (Geo_CodeConvert(from, to, &in, &inLeft, &next, &outLeft) == static_cast<std::size_t>(-1) ||
      inLeft != 0) {
    return {};
  }
  out.resize(capacity - outLeft);
  return out;
}

std::size_t lastSeparator(const Geo_string& path) { return path.find_last_of(L"/\\"); }

// The "." that starts the extension of the last path component; a "." in
// a folder name starts none (a layer "/home/a.b/Project/P1/线" must not
// become "/home/a").
std::size_t extensionDot(const Geo_string& name) {
  // A leading dot counts too: ".profile" has an empty base and the extension "profile".
  const std::size_t dot = name.rfind(L'.');
  const std::size_t separator = lastSeparator(name);
  if (dot == Geo_string::npos || (separator != Geo_string::npos && dot < separator))
    return Geo_string::npos;
  return dot;
}

}  // namespace

// A path that cannot be converted comes back empty, and the system calls here then fail on it with
// ENOENT.
std::string Geo_PathToNative(const Geo_string& path) {
  // At most four UTF-8 bytes for each character.
  return convert("WCHAR_T", "UTF-8", path.data(), path.size() * sizeof(wchar_t), path.size() * 4);
}

Geo_string Geo_PathFromNative(const std::string& path) {
  // Each character takes at least one UTF-8 byte, so one wchar_t for each byte is enough room.
  const std::string units =
      convert("UTF-8", "WCHAR_T", path.data(), path.size(), path.size() * sizeof(wchar_t));
  return std::wstring(reinterpret_cast<const wchar_t*>(units.data()),
                      units.size() / sizeof(wchar_t));
}

bool Geo_FileExists(const Geo_string& path) {
  struct stat status;
  if (stat(Geo_PathToNative(path).c_str(), &status) == 0) {
    return true;
  }
  // Only a missing name or parent folder means "no". After another error, such as a folder that
  // may not be searched, the file counts as existing.
  return errno != ENOENT && errno != ENOTDIR;
}

bool Geo_IsRegularFile(const Geo_string& path) {
  struct stat status;
  return stat(Geo_PathToNative(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Device and inode decide, so two spellings, a symbolic link or a hard link of one file match. If
// either path cannot be examined, the answer is false.
bool Geo_IsSameFile(const Geo_string& first, const Geo_string& second) {
  struct stat one, other;
  return stat(Geo_PathToNative(first).c_str(), &one) == 0 &&
         stat(Geo_PathToNative(second).c_str(), &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

bool Geo_DeleteFile(const Geo_string& path) { return unlink(Geo_PathToNative(path).c_str()) == 0; }

bool Geo_GetFileInfo(const Geo_string& path, Geo_FileInfo& info) {
  struct statx status;
  if (statx(AT_FDCWD, Geo_PathToNative(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME,
            &status) != 0) {
    return false;
  }
  info.size = status.stx_size;
  info.accessTime = toFileTime(status.stx_atime);
  // Not every file system keeps a birth time; the mask tells whether one was filled in. Otherwise
  // the time of the last status change takes its place.
  const bool born = (status.stx_mask & STATX_BTIME) != 0;
  info.createTime = toFileTime(born ? status.stx_btime : status.stx_ctime);
  info.writeTime = toFileTime(status.stx_mtime);
  info.flags = GEO_FILE_READABLE;
  // Any one of the three write bits sets the flag, whether or not this process may write the file.
  if (status.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) {
    info.flags |= GEO_FILE_WRITABLE;
  }
  if (S_ISDIR(status.stx_mode)) {
    info.flags |= GEO_FILE_DIRECTORY;
  }
  return true;
}

// Keeps the low 32 bits only: a file of exactly 4 GiB gives 0, the same as an empty file or a
// failed query.
std::uint32_t Geo_GetFileSize(const Geo_string& path) {
  Geo_FileInfo info;
  return Geo_GetFileInfo(path, info) ? static_cast<std::uint32_t>(info.size) : 0;
}

Geo_string Geo_RemoveExtension(const Geo_string& name) {
  const std::size_t dot = extensionDot(name);
  return dot == Geo_string::npos ? name : Geo_string(name.substr(0, dot));
}

// A name without an extension comes back whole: "a.txt" gives "txt", "a." gives an empty text, and
// "README" gives "README".
Geo_string Geo_GetExtension(const Geo_string& name) {
  const std::size_t dot = extensionDot(name);
  return dot == Geo_string::npos ? name : Geo_string(name.substr(dot + 1));
}

// The separator goes to neither part: "/a" gives an empty folder and the name "a". Without a
// separator both outputs stay untouched.
bool Geo_SplitPath(const Geo_string& path, Geo_string& folder, Geo_string& name) {
  const std::size_t separator = lastSeparator(path);
  if (separator == Geo_string::npos) {
    return false;
  }
  folder = Geo_string(path.substr(0, separator));
  name = Geo_string(path.substr(separator + 1));
  return true;
}

Geo_string Geo_GetModuleFileName() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminating zero and cuts a long path silently, so a completely filled buffer
  // is treated as a failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
    return {};
  }
  return Geo_PathFromNative(std::string(buffer, static_cast<std::size_t>(length)));
}

Geo_string Geo_GetProgramFolder() {
  const std::string configured = Geo_GetEnvSetting("OMBRIX_PROGRAM_DIR");
  if (!configured.empty()) {
    // Trailing separators are dropped to match the other branch, which cuts the program's path
    // before its last separator.
    Geo_string folder = Geo_PathFromNative(configured);
    // "/" alone stays the root folder.
    while (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\')) {
      folder.pop_back();
    }
    return folder;
  }
  const Geo_string program = Geo_GetModuleFileName();
  const std::size_t separator = lastSeparator(program);
  return separator == Geo_string::npos ? Geo_string() : Geo_string(program.substr(0, separator));
}

Geo_string Geo_JoinPath(const Geo_string& folder, const Geo_string& name) {
  if (folder.empty()) {
    return name;
  }
  const wchar_t last = folder.back();
  if (last == L'/' || last == L'\\') {
    return folder + name;
  }
  return folder + L"/" + name;
}

// Accepts a single path component only: separators, "." and ".." are refused, and so are control
// characters, including 0x7F to 0x9F.
bool Geo_IsPlainName(const Geo_string& name) {
  if (name.empty() || name == L"." || name == L"..") {
    return false;
  }
  for (const wchar_t c : name) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (control || c == L'/' || c == L'\\') {
      return false;
    }
  }
  return true;
}
