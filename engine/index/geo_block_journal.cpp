// The rollback journal beside a storage manager's index file, named as
// the index file with "-journal" appended. It exists exactly while the
// files hold changes that are not committed; its owner removes it at the
// commit. Fields are little-endian:
//
//   header (64 bytes)
//     magic "GDXJRNL1"                          8 bytes
//     page size of the data file                u32
//     salt, a number drawn for this journal     u32
//     data file size at the commit              u64
//     index file size at the commit             u64
//     check word of the committed index file    u32
//     device, index file's and data file's      u64, u64, u64
//       inode numbers
//     check word of the 56 bytes before it      u32
//   then records, each:
//     kind: 1 the index file, 2 a data page     u32
//     page number (0 for the index file)        u32
//     L = length of the saved bytes             u32
//     the bytes as the commit left them         L bytes
//     check word of salt, kind, page, L, bytes  u32
//
// A record counts only when it is whole and its check word matches, so a
// record cut by a crash, or left from another journal, is never written
// back. A journal whose files are not those it names (other inodes, or an
// index file unchanged since the commit but not as the commit left it) is
// stale: the files were made anew, and it is removed unused. Records are synced before any place
// they came from is written, so a record that does not count saved bytes that were never changed.
// Check words are FNV-1a over the bytes named, 32 bits.

#include "geo_block_journal.h"

#include "geo_byte_cursor.h"
#include "geo_rtree_exception.h"
#include "geo_write_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

const char kMagic[8] = {'G', 'D', 'X', 'J', 'R', 'N', 'L', '1'};
constexpr size_t kHeaderSize = 64;
constexpr size_t kRecordHead = 12;
constexpr uint32_t kIndexRecord = 1;
constexpr uint32_t kPageRecord = 2;
const char* const kJournalFailed = " Geo_BlockManager: Journal file cannot be written.";

class CheckWord {
 public:
  void add(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) m_value = (m_value ^ bytes[i]) * 16777619u;
  }
  void add(uint32_t value) {
    uint8_t bytes[4];
    korvath_map::StoreLE(bytes, value);
    add(bytes, 4);
  }
  uint32_t value() const { return m_value; }

 private:
  uint32_t m_value = 2166136261u;
};

bool writeAll(int fd, const uint8_t* bytes, size_t size, uint64_t at) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, bytes, size, off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
    at += uint64_t(n);
  }
  return true;
}

void fail() { throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kJournalFailed); }

void u64(Geo_ByteWriter& out, uint64_t value) {
  out.u32(uint32_t(value));
  out.u32(uint32_t(value >> 32));
}
uint64_t u64(Geo_ByteReader& in) {
  const uint64_t low = in.u32();
  return low | uint64_t(in.u32()) << 32;
}

struct FileIdentity {
  uint64_t device = 0, indexInode = 0, dataInode = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(int indexFd, int dataFd) {
  struct stat index {
  }, data{};
  if (::fstat(indexFd, &index) != 0 || ::fstat(dataFd, &data) != 0) fail();
  return {uint64_t(index.st_dev), uint64_t(index.st_ino), uint64_t(data.st_ino)};
}

// The folder's entry of a new file survives a power cut only once the
// folder itself is synced.
void syncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

std::vector<uint8_t> readWhole(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  std::vector<uint8_t> bytes(size_t(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

Geo_BlockJournal::Geo_BlockJournal(std::string indexPath) : m_path(std::move(indexPath)) {
  m_path += "-journal";
}

Geo_BlockJournal::~Geo_BlockJournal() {
  if (m_fd >= 0) ::close(m_fd);
}

void Geo_BlockJournal::open(bool create) {
  if (m_fd >= 0) return;
  m_fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (m_fd < 0) fail();
}

void Geo_BlockJournal::begin(uint32_t pageSize, uint64_t dataSize,
                             const std::vector<uint8_t>& index, int indexFd, int dataFd) {
  const bool made = m_fd < 0 && ::access(m_path.c_str(), F_OK) != 0;
  open(true);
  m_salt = uint32_t(std::random_device{}());
  uint8_t header[kHeaderSize];
  Geo_ByteWriter out(header, sizeof header);
  out.bytes(kMagic, sizeof kMagic);
  out.u32(pageSize);
  out.u32(m_salt);
  u64(out, dataSize);
  u64(out, index.size());
  CheckWord indexCheck;
  indexCheck.add(index.data(), index.size());
  out.u32(indexCheck.value());
  const FileIdentity files = identityOf(indexFd, dataFd);
  u64(out, files.device);
  u64(out, files.indexInode);
  u64(out, files.dataInode);
  CheckWord check;
  check.add(header, kHeaderSize - 4);
  out.u32(check.value());
  // A header that did not go out whole leaves the journal closed, to be
  // begun again: records appended after it would count for nothing.
  if (::ftruncate(m_fd, 0) != 0 || !writeAll(m_fd, header, sizeof header, 0) ||
      ::fdatasync(m_fd) != 0) {
    ::close(m_fd);
    m_fd = -1;
    fail();
  }
  m_end = sizeof header;
  m_savedPages.clear();
  m_indexSaved = false;
  if (made) syncFolderOf(m_path);
  Geo_WriteStep("journal begun");
}

void Geo_BlockJournal::append(uint32_t kind, uint32_t page, const uint8_t* bytes, size_t size) {
  std::vector<uint8_t> record(kRecordHead + size + 4);
  Geo_ByteWriter out(record.data(), record.size());
  out.u32(kind);
  out.u32(page);
  out.u32(uint32_t(size));
  out.bytes(bytes, size);
  CheckWord check;
  check.add(m_salt);
  check.add(record.data(), kRecordHead + size);
  out.u32(check.value());
  if (!writeAll(m_fd, record.data(), record.size(), m_end)) fail();
  m_end += record.size();
}

void Geo_BlockJournal::savePage(uint32_t page, const uint8_t* bytes, uint32_t size) {
  append(kPageRecord, page, bytes, size);
  m_savedPages.insert(page);
}

void Geo_BlockJournal::saveIndex(const uint8_t* bytes, size_t size) {
  append(kIndexRecord, 0, bytes, size);
  m_indexSaved = true;
}

void Geo_BlockJournal::sync() {
  if (::fdatasync(m_fd) != 0) fail();
}

void Geo_BlockJournal::remove() {
  const bool wasOpen = m_fd >= 0;
  if (wasOpen) ::close(m_fd);
  m_fd = -1;
  ::unlink(m_path.c_str());
  m_savedPages.clear();
  m_indexSaved = false;
  if (wasOpen) Geo_WriteStep("journal removed");
}

bool Geo_BlockJournal::rollBack(int indexFd, int dataFd) {
  if (::access(m_path.c_str(), F_OK) != 0) return false;
  open(false);
  const std::vector<uint8_t> bytes = readWhole(m_fd);
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return true;  // cut while it was made: nothing was written over since
  CheckWord headerCheck;
  headerCheck.add(bytes.data(), kHeaderSize - 4);
  Geo_ByteReader head(bytes.data() + sizeof kMagic, kHeaderSize - sizeof kMagic, kJournalFailed);
  const uint32_t pageSize = head.u32();
  const uint32_t salt = head.u32();
  const uint64_t dataSize = u64(head), indexSize = u64(head);
  const uint32_t committedIndex = head.u32();
  FileIdentity named;
  named.device = u64(head);
  named.indexInode = u64(head);
  named.dataInode = u64(head);
  if (head.u32() != headerCheck.value()) return true;

  struct Record {
    uint32_t kind, page, size;
    const uint8_t* bytes;
  };
  std::vector<Record> records;
  bool indexSaved = false;
  size_t at = kHeaderSize;
  while (bytes.size() - at >= kRecordHead + 4) {
    Geo_ByteReader in(bytes.data() + at, bytes.size() - at, kJournalFailed);
    const uint32_t kind = in.u32(), page = in.u32(), size = in.u32();
    if (in.remaining() < uint64_t(size) + 4) break;
    const uint8_t* saved = in.view(size);
    CheckWord check;
    check.add(salt);
    check.add(bytes.data() + at, kRecordHead + size);
    if (in.u32() != check.value()) break;
    at += kRecordHead + size + 4;
    records.push_back({kind, page, size, saved});
    indexSaved = indexSaved || (kind == kIndexRecord && size == indexSize);
  }
  // An index file the journal saved nothing of is still the committed one.
  CheckWord index;
  if (!indexSaved) {
    const std::vector<uint8_t> current = readWhole(indexFd);
    index.add(current.data(), current.size());
  }
  if (!(named == identityOf(indexFd, dataFd)) || (!indexSaved && index.value() != committedIndex)) {
    remove();
    return false;
  }

  bool indexRestored = false;
  std::set<uint32_t> restored;
  for (const Record& record : records) {
    // The first record of a place holds its committed bytes.
    if (record.kind == kIndexRecord && !indexRestored && record.size == indexSize) {
      if (!writeAll(indexFd, record.bytes, record.size, 0)) fail();
      indexRestored = true;
    } else if (record.kind == kPageRecord && restored.insert(record.page).second) {
      if (!writeAll(dataFd, record.bytes, record.size, uint64_t(record.page) * pageSize)) fail();
    }
  }
  if (::ftruncate(dataFd, off_t(dataSize)) != 0) fail();
  if (indexRestored && ::ftruncate(indexFd, off_t(indexSize)) != 0) fail();
  if (::fsync(indexFd) != 0 || ::fsync(dataFd) != 0) fail();
  return true;
}
