// The rollback journal beside a storage manager's index file, named as
// the index file with "-journal" appended. It exists exactly while the
// files hold changes that are not committed; its owner removes it at the
// commit. Fields are little-endian:
//
//   header (40 bytes)
//     magic "GDXJRNL2"                          8 bytes
//     page size of the data file                u32
//     salt, a number drawn for this journal     u32
//     data file size at the commit              u64
//     index file size at the commit             u64
//     check word of the committed index file    u32
//     check word of the 36 bytes before it      u32
//   then records, each:
//     kind                                      u32
//     page number (0 but for kind 2)            u32
//     L = length of the bytes                   u32
//     the bytes                                 L bytes
//     check word of salt, kind, page, L, bytes  u32
//   kinds:
//     1  the index file as the commit left it (L = its size at the commit)
//     2  a data page as the commit left it: its first L bytes, L being the
//        page size or, for the last page, what the data file held of it
//     3  the mark of an index file about to be written, written before
//        it: its size (u64) and its check word (u32) once written
//
// A record counts only when it is whole and its check word matches, so a
// record cut by a crash, or left from another journal, is never written
// back. Records are synced before any place they came from is written, so
// a record that does not count saved bytes that were never changed. A
// journal shorter than its header that begins as a magic does was cut
// while it was made: nothing was written over yet, and the files are as
// the commit left them.
//
// The journal is matched to the files by what a copy of them keeps: its
// own name, the sizes, and the index file's bytes. The files only grow
// between commits, so each may not be shorter than its committed size,
// and the index file must be the committed one or one a mark names. Every
// record must lie inside the committed files: a page below the committed
// data size and no longer than a page, an index of the committed size and
// check word. A journal that fails any of this (files copied from other
// files, made anew, or cut; a damaged or forged journal) is written back
// nowhere: it stays where it is until the owner's next journal sets it
// aside as "<index file>-journal-aside", and that goes at the next commit.
//
// A journal of the first form, magic "GDXJRNL1", has a 64-byte header
// that names the files by device and index and data inode numbers (u64
// each) between the committed index's check word and its own check word,
// and no marks. It is matched as above, on the files of those numbers
// only.
//
// Check words are FNV-1a over the bytes named, 32 bits.

#include "index/geo_block_journal.h"

#include "geo_open_regular.h"
#include "index/geo_byte_cursor.h"
#include "index/geo_rtree_exception.h"
#include "index/geo_write_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

namespace {

const char kMagic[8] = {'G', 'D', 'X', 'J', 'R', 'N', 'L', '2'};
const char kFirstMagic[8] = {'G', 'D', 'X', 'J', 'R', 'N', 'L', '1'};
constexpr size_t kHeaderSize = 40;
constexpr size_t kFirstHeaderSize = 64;
constexpr size_t kRecordHead = 12;
constexpr uint32_t kIndexRecord = 1;
constexpr uint32_t kPageRecord = 2;
constexpr uint32_t kIndexMark = 3;
constexpr size_t kMarkSize = 12;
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

uint32_t checkOf(const std::vector<uint8_t>& bytes) {
  CheckWord check;
  check.add(bytes.data(), bytes.size());
  return check.value();
}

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

// The folder's entries of a new or renamed file survive a power cut only
// once the folder itself is synced.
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

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A journal as read, before it is matched to the files.
struct ReadJournal {
  enum class Kind { Cut, Damaged, Whole } kind = Kind::Damaged;
  bool firstForm = false;
  uint32_t pageSize = 0;
  uint64_t dataSize = 0, indexSize = 0;
  uint32_t committedIndex = 0;
  FileIdentity files;  // first form only
  struct Record {
    uint32_t kind, page, size;
    const uint8_t* bytes;
  };
  std::vector<Record> records;
  // (size, check word) of each index file a mark names
  std::vector<std::pair<uint64_t, uint32_t>> marks;
  int indexRecord = -1;  // the committed index file's record, when saved
};

// Whether the record lies inside the committed files, as the writer
// makes every record.
bool recordFits(const ReadJournal& journal, const ReadJournal::Record& record) {
  switch (record.kind) {
    case kIndexRecord: {
      if (record.size != journal.indexSize) return false;
      CheckWord check;
      check.add(record.bytes, record.size);
      return check.value() == journal.committedIndex;
    }
    case kPageRecord: {
      const uint64_t position = uint64_t(record.page) * journal.pageSize;
      return position < journal.dataSize &&
             record.size == std::min<uint64_t>(journal.pageSize, journal.dataSize - position);
    }
    case kIndexMark:
      return !journal.firstForm && record.size == kMarkSize;
    default:
      return false;
  }
}

ReadJournal readJournal(const std::vector<uint8_t>& bytes) {
  ReadJournal journal;
  const size_t known = std::min(bytes.size(), sizeof kMagic - 1);
  if (known > 0 && std::memcmp(bytes.data(), kMagic, known) != 0) return journal;
  if (bytes.size() < sizeof kMagic) {
    journal.kind = ReadJournal::Kind::Cut;
    return journal;
  }
  journal.firstForm = std::memcmp(bytes.data(), kFirstMagic, sizeof kFirstMagic) == 0;
  if (!journal.firstForm && std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return journal;
  const size_t headerSize = journal.firstForm ? kFirstHeaderSize : kHeaderSize;
  if (bytes.size() < headerSize) {
    journal.kind = ReadJournal::Kind::Cut;
    return journal;
  }

  CheckWord headerCheck;
  headerCheck.add(bytes.data(), headerSize - 4);
  Geo_ByteReader head(bytes.data() + sizeof kMagic, headerSize - sizeof kMagic, kJournalFailed);
  journal.pageSize = head.u32();
  const uint32_t salt = head.u32();
  journal.dataSize = u64(head);
  journal.indexSize = u64(head);
  journal.committedIndex = head.u32();
  if (journal.firstForm) {
    journal.files.device = u64(head);
    journal.files.indexInode = u64(head);
    journal.files.dataInode = u64(head);
  }
  if (head.u32() != headerCheck.value() || journal.pageSize == 0) return journal;

  size_t at = headerSize;
  while (bytes.size() - at >= kRecordHead + 4) {
    Geo_ByteReader in(bytes.data() + at, bytes.size() - at, kJournalFailed);
    ReadJournal::Record record{};
    record.kind = in.u32();
    record.page = in.u32();
    record.size = in.u32();
    if (in.remaining() < uint64_t(record.size) + 4) break;
    record.bytes = in.view(record.size);
    CheckWord check;
    check.add(salt);
    check.add(bytes.data() + at, kRecordHead + record.size);
    if (in.u32() != check.value()) break;
    at += kRecordHead + record.size + 4;
    if (!recordFits(journal, record)) return journal;
    journal.records.push_back(record);
  }
  for (size_t i = 0; i < journal.records.size(); ++i) {
    const ReadJournal::Record& record = journal.records[i];
    if (record.kind == kIndexRecord && journal.indexRecord < 0) journal.indexRecord = int(i);
    if (record.kind == kIndexMark) {
      Geo_ByteReader mark(record.bytes, record.size, kJournalFailed);
      const uint64_t size = u64(mark);
      journal.marks.emplace_back(size, mark.u32());
    }
  }
  journal.kind = ReadJournal::Kind::Whole;
  return journal;
}

// Whether the journal is one of these files, which hold `index` now.
bool matches(const ReadJournal& journal, const std::vector<uint8_t>& index, int indexFd,
             int dataFd) {
  struct stat indexStat {
  }, dataStat{};
  if (::fstat(indexFd, &indexStat) != 0 || ::fstat(dataFd, &dataStat) != 0) fail();
  if (journal.firstForm &&
      !(journal.files == FileIdentity{uint64_t(indexStat.st_dev), uint64_t(indexStat.st_ino),
                                      uint64_t(dataStat.st_ino)}))
    return false;
  if (journal.dataSize > uint64_t(dataStat.st_size) || journal.indexSize > index.size())
    return false;
  // The committed index file, where the page size of its first word
  // must be the journal's.
  const uint8_t* committed =
      journal.indexRecord >= 0 ? journal.records[size_t(journal.indexRecord)].bytes : index.data();
  if (journal.indexSize < 4 || korvath_map::LoadLE<uint32_t>(committed) != journal.pageSize)
    return false;
  const std::pair<uint64_t, uint32_t> now{index.size(), checkOf(index)};
  if (now == std::pair{journal.indexSize, journal.committedIndex}) return true;
  // An index file written since the commit: only after its committed
  // bytes were saved, and under a mark unless the journal has none.
  if (journal.indexRecord < 0) return false;
  if (journal.firstForm) return true;
  for (const auto& mark : journal.marks)
    if (mark == now) return true;
  return false;
}

}  // namespace

Geo_BlockJournal::Geo_BlockJournal(std::string indexPath) : m_path(std::move(indexPath)) {
  m_path += "-journal";
  m_asidePath = m_path + "-aside";
}

Geo_BlockJournal::~Geo_BlockJournal() { close(); }

void Geo_BlockJournal::open(bool create) {
  if (m_fd >= 0) return;
  m_fd = Geo_OpenRegularFile(m_path, O_RDWR | (create ? O_CREAT : 0));
  if (m_fd < 0) fail();
}

void Geo_BlockJournal::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_savedPages.clear();
  m_indexSaved = false;
}

void Geo_BlockJournal::begin(uint32_t pageSize, uint64_t dataSize,
                             const std::vector<uint8_t>& index) {
  if (m_unmatched) {
    // Kept, not emptied: it may be all that tells what the files held.
    if (::rename(m_path.c_str(), m_asidePath.c_str()) != 0 && errno != ENOENT) fail();
    m_unmatched = false;
    m_asideExists = true;
    Geo_WriteStep("journal set aside");
  }
  const bool made = m_fd < 0 && !exists(m_path);
  open(true);
  m_salt = uint32_t(std::random_device{}());
  uint8_t header[kHeaderSize];
  Geo_ByteWriter out(header, sizeof header);
  out.bytes(kMagic, sizeof kMagic);
  out.u32(pageSize);
  out.u32(m_salt);
  u64(out, dataSize);
  u64(out, index.size());
  out.u32(checkOf(index));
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

void Geo_BlockJournal::markIndex(const std::vector<uint8_t>& head,
                                 const std::vector<uint8_t>& file) {
  CheckWord written;
  written.add(head.data(), head.size());
  if (file.size() > head.size()) written.add(file.data() + head.size(), file.size() - head.size());
  uint8_t mark[kMarkSize];
  Geo_ByteWriter out(mark, sizeof mark);
  u64(out, std::max(head.size(), file.size()));
  out.u32(written.value());
  append(kIndexMark, 0, mark, sizeof mark);
}

void Geo_BlockJournal::sync() {
  if (::fdatasync(m_fd) != 0) fail();
}

void Geo_BlockJournal::remove() {
  const bool wasOpen = m_fd >= 0;
  close();
  ::unlink(m_path.c_str());
  if (m_asideExists) ::unlink(m_asidePath.c_str());
  m_asideExists = false;
  m_unmatched = false;
  if (wasOpen) Geo_WriteStep("journal removed");
}

void Geo_BlockJournal::forget() {
  m_asideExists = true;
  remove();
}

bool Geo_BlockJournal::rollBack(int indexFd, int dataFd) {
  m_asideExists = exists(m_asidePath);
  if (!exists(m_path)) return false;
  open(false);
  const std::vector<uint8_t> bytes = readWhole(m_fd);
  const ReadJournal journal = readJournal(bytes);
  if (journal.kind == ReadJournal::Kind::Cut) return true;
  const std::vector<uint8_t> index = readWhole(indexFd);
  if (journal.kind == ReadJournal::Kind::Damaged || !matches(journal, index, indexFd, dataFd)) {
    close();
    m_unmatched = true;
    return false;
  }

  bool indexRestored = false;
  std::set<uint32_t> restored;
  for (const ReadJournal::Record& record : journal.records) {
    // The first record of a place holds its committed bytes.
    if (record.kind == kIndexRecord && !indexRestored) {
      if (!writeAll(indexFd, record.bytes, record.size, 0)) fail();
      indexRestored = true;
    } else if (record.kind == kPageRecord && restored.insert(record.page).second) {
      if (!writeAll(dataFd, record.bytes, record.size, uint64_t(record.page) * journal.pageSize))
        fail();
    }
  }
  // Both sizes were checked to be no longer than the files: they shrink.
  if (::ftruncate(dataFd, off_t(journal.dataSize)) != 0) fail();
  if (indexRestored && ::ftruncate(indexFd, off_t(journal.indexSize)) != 0) fail();
  if (::fsync(indexFd) != 0 || ::fsync(dataFd) != 0) fail();
  return true;
}
