// Files are created with O_EXCL | O_NOFOLLOW after the old name is
// removed, so a link planted under a received name is replaced, never
// written through.

#include "stores/file_block.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "geo_path.h"

namespace {

constexpr size_t kLengthBytes = 4;
// Length, an empty name's terminator: the shortest record.
constexpr uint32_t kShortestRecord = kLengthBytes + 1;

uint32_t ReadLength(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The wide name when the GBK bytes convert whole and form one plain path
// component; empty otherwise.
Geo_string PlainNameOf(const std::string& bytes) {
  const Geo_string name(bytes);
  if (name.toMultiByte() != bytes || !Geo_IsPlainName(name)) return {};
  return name;
}

// One record of a block, its content still in the block.
struct ReceivedFile {
  Geo_string name;
  const uint8_t* content;
  size_t size;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Replaces the file at `path` with the content; false when the old one
// cannot be removed or the new one not made.
bool ReplaceFile(const Geo_string& path, const uint8_t* content, size_t size) {
  const std::string native = Geo_PathToNative(path);
  if (unlink(native.c_str()) != 0 && errno != ENOENT) return false;
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // On the card before the block counts as stored: a task is renamed into
  // place once its files are written.
  const bool written = WriteAll(fd, content, size) && fdatasync(fd) == 0;
  return close(fd) == 0 && written;
}

// A vector layer's files ("<layer>.db", ".gdx", ".gdt") written anew make
// the block journal beside them ("<layer>.gdx-journal", left by a program
// that died while it wrote the old files) stale: replayed at the layer's
// next opening, it would write pages of the old files into the new ones.
void RemoveStaleLayerJournal(const Geo_string& folder, const Geo_string& name) {
  const std::wstring file = name.toWString();
  for (const std::wstring extension : {L".db", L".gdx", L".gdt"}) {
    if (file.size() <= extension.size() ||
        file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    const std::wstring journal = file.substr(0, file.size() - extension.size()) + L".gdx-journal";
    unlink(Geo_PathToNative(Geo_JoinPath(folder, journal)).c_str());
    return;
  }
}

}  // namespace

bool SaveBufferToFile(const uint8_t* block, size_t size, const Geo_string& folder) {
  if (block == nullptr || size == 0 || folder.empty()) return false;
  // Read whole before anything is written: a block that ends inside a
  // record, or names a file that could not land in the folder, writes
  // nothing.
  std::vector<ReceivedFile> files;
  for (size_t offset = 0; offset < size;) {
    if (size - offset < kLengthBytes) return false;
    const uint32_t length = ReadLength(block + offset);
    if (length < kShortestRecord || length > size - offset) return false;
    const uint8_t* name = block + offset + kLengthBytes;
    const size_t nameRoom = length - kLengthBytes;
    const auto* end = static_cast<const uint8_t*>(std::memchr(name, 0, nameRoom));
    if (end == nullptr) return false;
    const size_t nameBytes = static_cast<size_t>(end - name);
    Geo_string plain = PlainNameOf(std::string(reinterpret_cast<const char*>(name), nameBytes));
    if (plain.empty()) return false;
    files.push_back({std::move(plain), end + 1, nameRoom - nameBytes - 1});
    offset += length;
  }
  for (const ReceivedFile& file : files) {
    if (!ReplaceFile(Geo_JoinPath(folder, file.name), file.content, file.size)) return false;
    RemoveStaleLayerJournal(folder, file.name);
  }
  return true;
}
