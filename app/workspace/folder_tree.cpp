// Folders are opened with O_NOFOLLOW and every entry is reached relative to
// its folder's descriptor (the *at calls), so a link met on the way is
// handled as a link and a folder cannot be swapped for one mid-way.

#include "workspace/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "geo_path.h"

namespace {

// An open folder descriptor, closed with the object.
class FolderHandle {
 public:
  explicit FolderHandle(int fd) : m_fd(fd) {}
  ~FolderHandle() {
    if (m_fd >= 0) close(m_fd);
  }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }

 private:
  int m_fd;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int OpenFolderAt(int parent, const char* name) { return openat(parent, name, kFolderFlags); }

// The path without trailing separators ("/" alone stays), as the system
// takes it.
std::string NativeFolder(const Geo_string& folder) {
  Geo_string trimmed = folder;
  while (trimmed.size() > 1 && (trimmed.back() == L'/' || trimmed.back() == L'\\'))
    trimmed.pop_back();
  return Geo_PathToNative(trimmed);
}

struct Entry {
  std::string name;
  mode_t type;  // S_IFDIR, S_IFLNK, S_IFREG, ...
};

// The folder's entries; false when it cannot be listed. Read whole before
// anything is changed in the folder.
bool ListFolder(int fd, std::vector<Entry>& entries) {
  const int listing = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (listing < 0) return false;
  DIR* dir = fdopendir(listing);
  if (!dir) {
    close(listing);
    return false;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;
    if (fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entries.push_back({name, static_cast<mode_t>(status.st_mode & S_IFMT)});
  }
  closedir(dir);
  return true;
}

// Deletes what the folder holds; false at the first file that stays.
bool DeleteContents(int fd) {
  std::vector<Entry> entries;
  if (!ListFolder(fd, entries)) return false;
  for (const Entry& entry : entries) {
    if (entry.type == S_IFDIR) {
      const FolderHandle sub(OpenFolderAt(fd, entry.name.c_str()));
      if (sub.IsOpen()) DeleteContents(sub.Fd());
      unlinkat(fd, entry.name.c_str(), AT_REMOVEDIR);
    } else if (unlinkat(fd, entry.name.c_str(), 0) != 0) {
      return false;
    }
  }
  return true;
}

// missingIsDone: a folder that cannot be listed counts as deleted.
bool DeleteTree(const Geo_string& folder, bool missingIsDone) {
  const std::string path = NativeFolder(folder);
  {
    const FolderHandle dir(open(path.c_str(), kFolderFlags));
    if (!dir.IsOpen() && missingIsDone) return true;
    if (dir.IsOpen() && !DeleteContents(dir.Fd())) return false;
  }
  return rmdir(path.c_str()) == 0;
}

bool CopyLink(int from, int to, const std::string& name, bool failIfExists) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlinkat(from, name.c_str(), target.data(), target.size());
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return false;
  target.resize(static_cast<std::size_t>(length));
  if (symlinkat(target.c_str(), to, name.c_str()) == 0) return true;
  if (errno != EEXIST || failIfExists || unlinkat(to, name.c_str(), 0) != 0) return false;
  return symlinkat(target.c_str(), to, name.c_str()) == 0;
}

bool CopyFileAt(int from, int to, const std::string& name, bool failIfExists) {
  // Non-blocking: a pipe put in the file's place since the listing must not
  // hold the copy up.
  const int in = openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat status;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
  const int out = fstat(in, &status) == 0 ? openat(to, name.c_str(), flags, 0600) : -1;
  // The copy takes the source's permissions, whatever the umask or the file
  // it replaces.
  bool copied = out >= 0 && fchmod(out, status.st_mode & 07777) == 0;
  char buffer[65536];
  while (copied) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    for (ssize_t done = 0; copied && done < got;) {
      const ssize_t written = write(out, buffer + done, static_cast<std::size_t>(got - done));
      copied = written > 0;
      done += written;
    }
  }
  close(in);
  if (out >= 0 && close(out) != 0) copied = false;
  return copied;
}

// Copies what the source folder holds into the target folder; single
// failures are skipped. False when the source cannot be listed.
bool CopyContents(int from, int to, bool failIfExists) {
  std::vector<Entry> entries;
  if (!ListFolder(from, entries)) return false;
  for (const Entry& entry : entries) {
    const char* name = entry.name.c_str();
    if (entry.type == S_IFDIR) {
      mkdirat(to, name, 0777);
      const FolderHandle source(OpenFolderAt(from, name));
      const FolderHandle target(OpenFolderAt(to, name));
      if (source.IsOpen() && target.IsOpen()) CopyContents(source.Fd(), target.Fd(), failIfExists);
    } else if (entry.type == S_IFLNK) {
      CopyLink(from, to, entry.name, failIfExists);
    } else if (entry.type == S_IFREG) {
      CopyFileAt(from, to, entry.name, failIfExists);
    }
  }
  return true;
}

bool MoveContents(int from, int to, bool failIfExists, const std::string& last = {});

// Moves one entry of the source folder into the target folder. An entry
// the target lacks is renamed there whole where both lie on one file
// system: its files stay the files they are, a layer's block journal with
// the files it repairs. Else a folder's entries move one by one, and a
// file or link leaves the source only once its copy is made, so one the
// target refuses (failIfExists and a file of that name there) or fails to
// take stays.
bool MoveEntry(int from, int to, const Entry& entry, bool failIfExists) {
  const char* name = entry.name.c_str();
  if (renameat2(from, name, to, name, RENAME_NOREPLACE) == 0) return true;
  if (entry.type == S_IFDIR) {
    mkdirat(to, name, 0777);
    const FolderHandle source(OpenFolderAt(from, name));
    const FolderHandle target(OpenFolderAt(to, name));
    return source.IsOpen() && target.IsOpen() &&
           MoveContents(source.Fd(), target.Fd(), failIfExists) &&
           unlinkat(from, name, AT_REMOVEDIR) == 0;
  }
  if (!failIfExists && renameat(from, name, to, name) == 0) return true;
  if (entry.type == S_IFLNK)
    return CopyLink(from, to, entry.name, failIfExists) && unlinkat(from, name, 0) == 0;
  if (entry.type == S_IFREG)
    return CopyFileAt(from, to, entry.name, failIfExists) && unlinkat(from, name, 0) == 0;
  return false;
}

// Moves what the source folder holds into the target folder, entry by
// entry, the entry named `last` after every other; a sub-folder goes when
// it is left empty. False when something stays or the source cannot be
// listed.
bool MoveContents(int from, int to, bool failIfExists, const std::string& last) {
  std::vector<Entry> entries;
  if (!ListFolder(from, entries)) return false;
  std::stable_partition(entries.begin(), entries.end(),
                        [&](const Entry& entry) { return entry.name != last; });
  bool all = true;
  for (const Entry& entry : entries) all = MoveEntry(from, to, entry, failIfExists) && all;
  return all;
}

}  // namespace

bool IsFolder(const Geo_string& path) {
  struct stat status {};
  return lstat(NativeFolder(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool DeleteFolder(const Geo_string& folder) { return DeleteTree(folder, false); }

bool DeleteFolderFiles(const Geo_string& folder) { return DeleteTree(folder, true); }

bool CopyFolder(const Geo_string& source, const Geo_string& target, bool failIfExists) {
  const std::string targetPath = NativeFolder(target);
  mkdir(targetPath.c_str(), 0777);
  const FolderHandle from(open(NativeFolder(source).c_str(), kFolderFlags));
  if (!from.IsOpen()) return false;
  // A target that cannot be opened fails every single copy, which counts
  // for nothing.
  const FolderHandle to(open(targetPath.c_str(), kFolderFlags));
  return !to.IsOpen() || CopyContents(from.Fd(), to.Fd(), failIfExists);
}

bool MoveFolder(const Geo_string& source, const Geo_string& target, bool failIfExists,
                const Geo_string& lastEntry) {
  const std::string sourcePath = NativeFolder(source);
  const std::string targetPath = NativeFolder(target);
  bool all = false;
  {
    const FolderHandle from(open(sourcePath.c_str(), kFolderFlags));
    if (!from.IsOpen()) return false;
    if (renameat2(AT_FDCWD, sourcePath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_NOREPLACE) ==
        0)
      return true;
    mkdir(targetPath.c_str(), 0777);
    const FolderHandle to(open(targetPath.c_str(), kFolderFlags));
    all =
        to.IsOpen() && MoveContents(from.Fd(), to.Fd(), failIfExists, Geo_PathToNative(lastEntry));
  }
  return all && rmdir(sourcePath.c_str()) == 0;
}
