// Storage files of a vector layer's index: base name + ".gdx" (the index
// file) and base name + ".gdt" (the data file).
//
// Index file (little-endian u32 fields, packed; rewritten from its first
// byte by flush and never shortened, so bytes after its end are stale and
// never read):
//
//   field                                  width
//   page size                              u32
//   next page (lowest never handed out)    u32
//   F = number of free pages               u32
//   free page numbers, ascending           F x u32
//   E = number of entries                  u32
//   E entries, ascending id, each:
//     id (= its first page)                u32
//     length in bytes L                    u32
//     N = number of pages                  u32
//     page numbers, in the entry's order   N x u32
//   K = number of key/value pairs          u32
//   K pairs, ascending key: key, value     u32, u32
//
// Ids and page numbers order as signed 32-bit values. A file that ends
// exactly where K would begin has no pairs. A new storage manager's index
// is 20 bytes: page size, then four zero words.
//
// An entry of L > 0 bytes holds N = ceil(L / page size) pages; chunk i of
// its bytes lies at the start of its page i. An entry of 0 bytes holds one
// page, which keeps its id reserved (files written before that rule may
// hold entries of 0 bytes with no page). Reading checks each count against
// the bytes that remain and each N against L.
//
// Data file: page p occupies bytes p x page size to (p + 1) x page size; no
// header. Bytes of a page after its chunk are zeros or older bytes, and the
// file may end inside its last page, right after the last chunk written
// there. Page positions must lie below 2 GiB.
//
// Loads copy the bytes out of a read-only shared mapping of the data file
// (the kernel keeps it coherent with the writes), so reading a node costs
// no system call; bytes outside the file's known size are read with pread.
//
// A chunk that lies wholly inside the data file as it is (a page rewritten
// in place), or on a page the file held at the last commit, is held in
// memory, not written, until flush, the destructor, or a store that finds
// more than kMaxHeldBytes held; loads take held bytes first. A chunk that
// makes the file longer is written at once, so the file's size follows
// every store.
//
// Commits: a flush is the commit of every change since the last one, all
// or nothing across a crash. Before the first byte the last commit left is
// written over (a held page of the committed data file, or the index
// file), its committed bytes go to the journal beside the index file
// (geo_block_journal.cpp), synced; each write of the index file under the
// journal is marked in it first. The commit removes the journal, and an
// opening that finds one writes the saved bytes back. An owner whose own
// store commits with these files holds the journal and commits itself.
// A journal that opening cannot match to the files leaves them as they
// are, and the owner rebuilds them from its own store before it commits.

#include "index/geo_block_manager.h"

#include "geo_open_regular.h"
#include "geo_path.h"
#include "index/geo_byte_cursor.h"
#include "index/geo_rtree_exception.h"
#include "index/geo_write_steps.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

const char* const kCorruptIndex = " Geo_BlockManager: Corrupted storage manager index file.";
const char* const kStoreFailed = " Geo_BlockManager: Corrupted data file.";
// The load failure, and a rewrite whose chunk itself fails, carry no
// leading blank: the texts are the system's own.
const char* const kLoadFailed = "Geo_BlockManager: Corrupted data file.";

// The data file is addressed by signed 32-bit positions.
constexpr uint64_t kMaxPosition = 0x7FFFFFFF;

// Held bytes past which a store first writes them all out. Insertions
// keep rewriting the few nodes along their paths, so the thousand or so
// nodes of the layers' trees that fit leave the bound little to write.
constexpr uint64_t kMaxHeldBytes = 4u << 20;

// Ids the lookup table covers: 32 MiB of table at most, which at the
// layers' page size of 4096 is every page below 2 GiB.
constexpr uint32_t kIndexedIds = 1u << 22;

bool readFully(int fd, uint8_t* buffer, size_t size, uint64_t offset) {
  while (size > 0) {
    ssize_t n = ::pread(fd, buffer, size, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer += n;
    size -= size_t(n);
    offset += uint64_t(n);
  }
  return true;
}

// Bytes written, which is size unless the write failed part-way.
size_t writeFully(int fd, const uint8_t* buffer, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, buffer + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

// A VT_PCHAR property, or null when absent; refused when of another type.
const char* textProperty(const Geo_PropSet& properties, const char* name, const char* wrongType) {
  Geo_Variant v = properties.getProperty(name);
  if (v.m_varType == Geo_Variant::VT_EMPTY) return nullptr;
  if (v.m_varType != Geo_Variant::VT_PCHAR)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT, wrongType);
  return v.m_val.pcVal;
}

// base + "." + extension, narrow texts in the system code page; its
// native path goes to path.
int openFile(const char* base, const char* extension, bool create, std::string& path) {
  Geo_string wide = Geo_string(base) + Geo_string(".") + Geo_string(extension);
  path = Geo_PathToNative(wide);
  int flags = O_RDWR | (create ? O_CREAT | O_TRUNC : 0);
  int fd = path.empty() ? -1 : Geo_OpenRegularFile(path, flags);
  if (fd < 0)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              " Geo_BlockManager: Index/Data file cannot be read/writen.");
  return fd;
}

}  // namespace

Geo_BlockManager::Geo_BlockManager(const Geo_PropSet& properties) {
  try {
    openFiles(properties);
  } catch (...) {
    if (m_indexFd >= 0) ::close(m_indexFd);
    if (m_dataFd >= 0) ::close(m_dataFd);
    throw;
  }
}

Geo_BlockManager::~Geo_BlockManager() {
  try {
    writeHeldPages(kStoreFailed);
  } catch (...) {
    // A destructor must not throw; a write-through would have failed in
    // its store, with the same bytes lost.
  }
  unmapData();
  ::close(m_indexFd);
  ::close(m_dataFd);
}

void Geo_BlockManager::openFiles(const Geo_PropSet& properties) {
  bool overwrite = false;
  Geo_Variant v = properties.getProperty("Overwrite");
  if (v.m_varType != Geo_Variant::VT_EMPTY) {
    if (v.m_varType != Geo_Variant::VT_BOOL)
      throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                                "Geo_BlockManager: Property Overwrite must be VT_BOOL");
    overwrite = v.m_val.blVal;
  }

  const char* base =
      textProperty(properties, "FileName", " Geo_BlockManager: Property FileName must be VT_PCHAR");
  if (!base)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              " Geo_BlockManager: Property FileName was not specified.");
  const char* idx = textProperty(properties, "FileNameIdx",
                                 " Geo_BlockManager: Property FileNameIdx must be VT_PCHAR");
  const char* dat = textProperty(properties, "FileNameDat",
                                 " Geo_BlockManager: Property FileNameDat must be VT_PCHAR");

  std::string indexPath, dataPath;
  m_indexFd = openFile(base, idx ? idx : "gdx", overwrite, indexPath);
  m_dataFd = openFile(base, dat ? dat : "gdt", overwrite, dataPath);
  m_journal = std::make_unique<Geo_BlockJournal>(indexPath);

  if (!overwrite) {
    m_recovered = m_journal->rollBack(m_indexFd, m_dataFd);
    readIndex();
    struct stat st {};
    if (::fstat(m_dataFd, &st) == 0) m_dataSize = uint64_t(st.st_size);
    m_committedDataSize = m_dataSize;
    // The journal stays as the mark of files that changed, now saving
    // nothing, until the next commit.
    if (m_recovered) m_journal->begin(m_pageSize, m_committedDataSize, m_indexFile);
    return;
  }
  // A journal of files now emptied would spoil them at the next opening.
  m_journal->forget();
  v = properties.getProperty("PageSize");
  if (v.m_varType == Geo_Variant::VT_EMPTY)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              " Geo_BlockManager: A new storage manager is created and property "
                              "PageSize was not specified.");
  if (v.m_varType != Geo_Variant::VT_ULONG)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              " Geo_BlockManager: Property PageSize must be VT_ULONG");
  // A page of no bytes would never take a chunk of an entry.
  if (v.m_val.ulVal == 0)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              " Geo_BlockManager: Property PageSize must be greater than 0");
  m_pageSize = v.m_val.ulVal;
  m_nextPage = 0;
  flush();
}

void Geo_BlockManager::readIndex() {
  struct stat st {};
  if (::fstat(m_indexFd, &st) != 0)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, " Geo_BlockManager: Failed reading pageSize.");
  m_indexFile.resize(size_t(st.st_size));
  if (!readFully(m_indexFd, m_indexFile.data(), m_indexFile.size(), 0))
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kCorruptIndex);
  const std::vector<uint8_t>& bytes = m_indexFile;

  Geo_ByteReader head(bytes.data(), bytes.size(), " Geo_BlockManager: Failed reading pageSize.");
  m_pageSize = head.u32();
  if (m_pageSize == 0)
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, " Geo_BlockManager: Failed reading pageSize.");
  Geo_ByteReader in(bytes.data() + 4, bytes.size() - 4,
                    " Geo_BlockManager: Failed reading nextPage.");
  m_nextPage = in.u32();

  in = Geo_ByteReader(bytes.data() + 8, bytes.size() - 8, kCorruptIndex);
  uint32_t freeCount = in.u32();
  in.require(4 * uint64_t(freeCount));
  for (uint32_t i = 0; i < freeCount; ++i) m_freePages.insert(in.u32());

  uint32_t entryCount = in.u32();
  for (uint32_t i = 0; i < entryCount; ++i) {
    uint32_t id = in.u32();
    Entry entry;
    entry.length = in.u32();
    uint32_t pageCount = in.u32();
    uint64_t needed = (uint64_t(entry.length) + m_pageSize - 1) / m_pageSize;
    bool fits = pageCount == needed || (entry.length == 0 && pageCount <= 1);
    if (!fits) throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kCorruptIndex);
    in.require(4 * uint64_t(pageCount));
    entry.pages.reserve(pageCount);
    for (uint32_t p = 0; p < pageCount; ++p) entry.pages.push_back(in.u32());
    auto [it, added] = m_entries.try_emplace(id, std::move(entry));
    if (added) noteEntry(id, &it->second);
  }

  if (in.remaining() == 0) return;
  uint32_t pairCount = in.u32();
  in.require(8 * uint64_t(pairCount));
  for (uint32_t i = 0; i < pairCount; ++i) {
    uint32_t key = in.u32();
    m_extras.try_emplace(key, in.u32());
  }
}

Geo_BlockManager::Entry& Geo_BlockManager::findEntry(uint32_t id) {
  if (id < kIndexedIds) {
    if (id >= m_byId.size() || !m_byId[id]) throw Geo_RTree_Exception(GEO_INDEX_UNKNOWN_PAGE, id);
    return *m_byId[id];
  }
  auto it = m_entries.find(id);
  if (it == m_entries.end()) throw Geo_RTree_Exception(GEO_INDEX_UNKNOWN_PAGE, id);
  return it->second;
}

uint64_t Geo_BlockManager::pagePosition(uint32_t page, const char* failText) const {
  uint64_t position = uint64_t(page) * m_pageSize;
  if (position > kMaxPosition) throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, failText);
  return position;
}

uint8_t* Geo_BlockManager::pageBuffer() {
  if (!m_pageBuffer) m_pageBuffer = std::make_unique<uint8_t[]>(m_pageSize);
  return m_pageBuffer.get();
}

void Geo_BlockManager::readChunk(uint32_t page, uint32_t size, uint8_t* out) {
  uint64_t position = pagePosition(page, kLoadFailed);
  uint32_t held = m_held.read(page, size, out);
  if (held == size) return;
  position += held;
  size -= held;
  out += held;
  if (const uint8_t* mapped = mappedBytes(position, size))
    std::memcpy(out, mapped, size);
  else if (!readFully(m_dataFd, out, size, position))
    throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kLoadFailed);
}

void Geo_BlockManager::readEntry(const Entry& entry, uint8_t* out) {
  uint32_t done = 0;
  for (size_t i = 0; done < entry.length; ++i) {
    uint32_t chunk = std::min(entry.length - done, m_pageSize);
    readChunk(entry.pages[i], chunk, out + done);
    done += chunk;
  }
}

const uint8_t* Geo_BlockManager::mappedBytes(uint64_t position, uint32_t size) {
  uint64_t end = position + size;
  if (end > m_dataSize) {
    // Written by someone else, or not there at all: ask the file.
    struct stat st {};
    if (::fstat(m_dataFd, &st) != 0 || uint64_t(st.st_size) < end) return nullptr;
    m_dataSize = uint64_t(st.st_size);
  }
  if (end > m_mapLength) {
    // Room for the file to double before the next remapping; no page
    // past the file's end is ever touched.
    size_t length = size_t(std::max<uint64_t>(2 * m_dataSize, uint64_t(1) << 20));
    unmapData();
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, m_dataFd, 0);
    if (map == MAP_FAILED) return nullptr;
    m_map = static_cast<uint8_t*>(map);
    m_mapLength = length;
  }
  return m_map + position;
}

void Geo_BlockManager::unmapData() {
  if (m_map) ::munmap(m_map, m_mapLength);
  m_map = nullptr;
  m_mapLength = 0;
}

void Geo_BlockManager::noteEntry(uint32_t id, Entry* entry) {
  if (id >= kIndexedIds || (!entry && id >= m_byId.size())) return;
  if (id >= m_byId.size())
    m_byId.resize(std::max<size_t>(size_t(id) + 1, 2 * m_byId.size()), nullptr);
  m_byId[id] = entry;
}

void Geo_BlockManager::loadByteArray(uint32_t id, uint32_t& length, uint8_t*& data) {
  const Entry& entry = findEntry(id);
  if (entry.length <= LoadBufferSize) {
    if (!m_loadBuffer) m_loadBuffer = std::make_unique<uint8_t[]>(LoadBufferSize);
    readEntry(entry, m_loadBuffer.get());
    data = m_loadBuffer.get();
  } else {
    auto bytes = std::make_unique<uint8_t[]>(entry.length);
    readEntry(entry, bytes.get());
    data = bytes.release();
  }
  length = entry.length;
}

void Geo_BlockManager::copyByteArray(uint32_t id, uint32_t& length, std::vector<uint8_t>& buffer) {
  const Entry& entry = findEntry(id);
  if (buffer.size() < entry.length) buffer.resize(entry.length);
  readEntry(entry, buffer.data());
  length = entry.length;
}

void Geo_BlockManager::loadByteStream(uint32_t id, uint32_t& length,
                                      Geo_PoolPtr<Geo_MemStream>& stream) {
  const Entry& entry = findEntry(id);
  Geo_PoolPtr<Geo_MemStream> fresh = m_streamPool.acquire(true);
  fresh->setSize(entry.length);
  readEntry(entry, fresh->getBuffer());
  stream = fresh;
  length = entry.length;
}

void Geo_BlockManager::storeByteArray(uint32_t& id, uint32_t length, const uint8_t* data) {
  store(id, length, data, true);
}

void Geo_BlockManager::storeByteStream(uint32_t& id, uint32_t length,
                                       const Geo_PoolPtr<Geo_MemStream>& stream) {
  if (length > 0 && (!stream || stream->getSize() < length))
    throw Geo_RTree_Exception(GEO_INDEX_BAD_ARGUMENT,
                              " Geo_BlockManager: Stream holds fewer bytes than the length given.");
  store(id, length, length ? stream->getBuffer() : nullptr, false);
}

// The pages an entry of count pages will use: the old entry's pages first,
// in order, then the smallest free pages, then pages never handed out.
// Nothing changes until the entry is written.
std::vector<uint32_t> Geo_BlockManager::planPages(const Entry* old, uint32_t count) const {
  std::vector<uint32_t> pages;
  pages.reserve(count);
  if (old)
    for (size_t i = 0; i < old->pages.size() && pages.size() < count; ++i)
      pages.push_back(old->pages[i]);
  for (auto it = m_freePages.begin(); it != m_freePages.end() && pages.size() < count; ++it)
    pages.push_back(*it);
  for (uint32_t next = m_nextPage; pages.size() < count; ++next) pages.push_back(next);
  for (uint32_t page : pages) pagePosition(page, kStoreFailed);
  return pages;
}

void Geo_BlockManager::store(uint32_t& id, uint32_t length, const uint8_t* data,
                             bool zeroPageTails) {
  Entry* old = id == NewEntry ? nullptr : &findEntry(id);
  // An entry of no bytes still holds its first page: the page is its id.
  uint32_t chunks = uint32_t((uint64_t(length) + m_pageSize - 1) / m_pageSize);
  std::vector<uint32_t> pages = planPages(old, std::max<uint32_t>(chunks, 1));

  if (m_held.heldBytes() > kMaxHeldBytes) writeHeldPages(old ? kLoadFailed : kStoreFailed);
  for (uint32_t i = 0, done = 0; i < chunks; ++i) {
    uint32_t chunk = std::min(length - done, m_pageSize);
    uint64_t position = pagePosition(pages[i], kStoreFailed);
    if (old && zeroPageTails && chunk < m_pageSize) {
      // A rewritten page ends in zeros, not in the bytes it held before.
      uint8_t* page = pageBuffer();
      std::memcpy(page, data + done, chunk);
      std::memset(page + chunk, 0, m_pageSize - chunk);
      size_t written = writeChunk(pages[i], page, m_pageSize, position);
      if (written < m_pageSize)
        throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE,
                                  written < chunk ? kLoadFailed : kStoreFailed);
    } else {
      size_t written = writeChunk(pages[i], data + done, chunk, position);
      if (written < chunk)
        throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, old ? kLoadFailed : kStoreFailed);
    }
    done += chunk;
  }

  // Every chunk is in the data file: only now does the table change, so a
  // failed store leaves the old entry and the page lists as they were.
  for (uint32_t page : pages) {
    m_freePages.erase(page);
    if (int32_t(page) >= int32_t(m_nextPage)) m_nextPage = page + 1;
  }
  if (old) {
    for (size_t i = pages.size(); i < old->pages.size(); ++i) m_freePages.insert(old->pages[i]);
    // The old pages in their order (every node rewrite): only the
    // length changes.
    if (pages.size() == old->pages.size()) {
      old->length = length;
      return;
    }
  } else {
    id = pages[0];
  }
  Entry& stored = m_entries[id];
  stored = Entry{length, std::move(pages)};
  noteEntry(id, &stored);
}

size_t Geo_BlockManager::writeChunk(uint32_t page, const uint8_t* data, uint32_t size,
                                    uint64_t position) {
  if (m_abandoned || position + size <= m_dataSize || position < m_committedDataSize) {
    m_held.hold(page, data, size);
    return size;
  }
  size_t written = writeFully(m_dataFd, data, size, position);
  m_dataSize = std::max(m_dataSize, position + written);
  m_held.wroteThrough(page, data, uint32_t(written));
  return written;
}

void Geo_BlockManager::writeHeldPages(const char* failText) {
  if (m_abandoned) return;
  saveCommittedBytes(nullptr);
  m_held.writeOut([&](uint32_t page, const uint8_t* bytes, uint32_t size) {
    const uint64_t position = uint64_t(page) * m_pageSize;
    if (writeFully(m_dataFd, bytes, size, position) < size)
      throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, failText);
    m_dataSize = std::max(m_dataSize, position + size);
    Geo_WriteStep("page written");
  });
}

void Geo_BlockManager::journalIfClosed() {
  if (!m_journal->isOpen()) m_journal->begin(m_pageSize, m_committedDataSize, m_indexFile);
}

void Geo_BlockManager::saveCommittedBytes(const std::vector<uint8_t>* index) {
  const bool open = m_journal->isOpen();
  std::vector<uint32_t> pages;
  // Buffers as large as what is held or in the file, never a page: a
  // damaged index may name a page size no buffer should be made of.
  std::vector<uint8_t> held(std::min<uint64_t>(m_pageSize, m_held.heldBytes()));
  for (uint32_t page : m_held.pageNumbers()) {
    // The tree stores its cached nodes again when it goes: a page that
    // holds what the file holds is let go, and needs no journal.
    const uint64_t position = uint64_t(page) * m_pageSize;
    const uint32_t size = m_held.read(page, uint32_t(held.size()), held.data());
    const uint8_t* current = position + size <= m_dataSize ? mappedBytes(position, size) : nullptr;
    if (current && std::equal(held.begin(), held.begin() + size, current)) {
      m_held.drop(page);
      continue;
    }
    if (position < m_committedDataSize && !(open && m_journal->holdsPage(page)))
      pages.push_back(page);
  }
  const bool saveIndex = index && !m_indexFile.empty() && !(open && m_journal->holdsIndex());
  if (pages.empty() && !saveIndex) {
    // The index file written once more under the journal. Its mark needs
    // no sync of its own: an index file that no mark names leaves the
    // journal unmatched, and the owner then rebuilds from its own store.
    if (index && open) m_journal->markIndex(*index, m_indexFile);
    return;
  }
  journalIfClosed();
  std::sort(pages.begin(), pages.end());
  std::vector<uint8_t> committed;
  for (uint32_t page : pages) {
    const uint64_t position = uint64_t(page) * m_pageSize;
    const uint32_t size = uint32_t(std::min<uint64_t>(m_pageSize, m_committedDataSize - position));
    committed.resize(size);
    if (!readFully(m_dataFd, committed.data(), size, position))
      throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kLoadFailed);
    m_journal->savePage(page, committed.data(), size);
  }
  if (saveIndex) m_journal->saveIndex(m_indexFile.data(), m_indexFile.size());
  if (index) m_journal->markIndex(*index, m_indexFile);
  m_journal->sync();
  Geo_WriteStep("journal saved");
}

void Geo_BlockManager::holdJournal() {
  m_journalHeld = true;
  journalIfClosed();
}

void Geo_BlockManager::commit() {
  m_journalHeld = false;
  flush();
}

void Geo_BlockManager::abandon() {
  m_abandoned = true;
  for (uint32_t page : m_held.pageNumbers()) m_held.drop(page);
}

void Geo_BlockManager::clear() {
  // Held rewrites of the entries that go would write nothing anyone reads.
  for (uint32_t page : m_held.pageNumbers()) m_held.drop(page);
  m_entries.clear();
  m_byId.clear();
  m_freePages.clear();
  m_extras.clear();
  m_nextPage = 0;
}

void Geo_BlockManager::deleteByteArray(uint32_t id) {
  auto it = m_entries.find(id);
  if (it == m_entries.end()) throw Geo_RTree_Exception(GEO_INDEX_UNKNOWN_PAGE, id);
  for (uint32_t page : it->second.pages) m_freePages.insert(page);
  noteEntry(id, nullptr);
  m_entries.erase(it);
}

bool Geo_BlockManager::getExtra(uint32_t& value, uint32_t key) {
  auto it = m_extras.find(key);
  if (it == m_extras.end()) return false;
  value = it->second;
  return true;
}

bool Geo_BlockManager::setExtra(uint32_t value, uint32_t key) {
  m_extras[key] = value;
  return true;
}

std::vector<uint8_t> Geo_BlockManager::indexBytes() const {
  uint64_t words = 3 + m_freePages.size() + 1 + 2 * uint64_t(m_extras.size()) + 1;
  for (const auto& [id, entry] : m_entries) words += 3 + entry.pages.size();
  std::vector<uint8_t> bytes(size_t(4 * words));

  Geo_ByteWriter out(bytes.data(), bytes.size());
  out.u32(m_pageSize);
  out.u32(m_nextPage);
  out.u32(uint32_t(m_freePages.size()));
  for (uint32_t page : m_freePages) out.u32(page);
  out.u32(uint32_t(m_entries.size()));
  for (const auto& [id, entry] : m_entries) {
    out.u32(id);
    out.u32(entry.length);
    out.u32(uint32_t(entry.pages.size()));
    for (uint32_t page : entry.pages) out.u32(page);
  }
  out.u32(uint32_t(m_extras.size()));
  for (const auto& [key, value] : m_extras) {
    out.u32(key);
    out.u32(value);
  }
  return bytes;
}

void Geo_BlockManager::flush() {
  if (m_abandoned) return;
  const std::vector<uint8_t> bytes = indexBytes();
  // An index file that already holds these bytes is not written, so a
  // flush without changes needs no journal.
  const bool indexChanges = bytes.size() > m_indexFile.size() ||
                            !std::equal(bytes.begin(), bytes.end(), m_indexFile.begin());
  saveCommittedBytes(indexChanges ? &bytes : nullptr);
  writeHeldPages(kStoreFailed);
  // Durability is best effort (the results are not looked at), but the
  // pages go to the medium before the index that names them.
  (void)::fsync(m_dataFd);
  if (indexChanges) {
    if (writeFully(m_indexFd, bytes.data(), bytes.size(), 0) < bytes.size())
      throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, kCorruptIndex);
    if (m_indexFile.size() < bytes.size()) m_indexFile.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_indexFile.begin());
    Geo_WriteStep("index written");
    (void)::fsync(m_indexFd);
  }
  if (m_journalHeld) return;
  m_committedDataSize = m_dataSize;
  if (m_journal->isOpen()) m_journal->remove();
}

namespace {

Geo_BlockManager* makeBlockManager(const char* baseName, bool create, uint32_t pageSize) {
  Geo_PropSet properties;
  properties.setProperty("FileName", Geo_Variant::ofPChar(baseName));
  if (create) {
    properties.setProperty("Overwrite", Geo_Variant::ofBool(true));
    properties.setProperty("PageSize", Geo_Variant::ofULong(pageSize));
  }
  return new Geo_BlockManager(properties);
}

}  // namespace

Geo_BlockManager* Geo_CreateBlockManager(const char* baseName, uint32_t pageSize) {
  return makeBlockManager(baseName, true, pageSize);
}

Geo_BlockManager* Geo_OpenBlockManager(const char* baseName) {
  return makeBlockManager(baseName, false, 0);
}
