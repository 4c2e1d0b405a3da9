#pragma once
// The storage manager of every vector layer: entries in pages of a data
// file (".gdt"), their page lists in an index file (".gdx").

#include "index/geo_block_journal.h"
#include "index/geo_held_pages.h"
#include "index/geo_propset.h"
#include "index/itc_storage_manager.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class Geo_BlockManager : public ITC_StorageManager {
 public:
  // Properties: "Overwrite" (VT_BOOL, default false: open existing files),
  // "FileName" (VT_PCHAR, base path without extension, required),
  // "PageSize" (VT_ULONG, required when creating), "FileNameIdx" and
  // "FileNameDat" (VT_PCHAR, extensions, default "gdx" and "gdt").
  explicit Geo_BlockManager(const Geo_PropSet& properties);
  // Writes the held pages to the data file (unless abandoned), but not the
  // index file: the files are as they would be had every store gone to
  // the file at once, and the journal puts them back at the next opening.
  ~Geo_BlockManager() override;
  Geo_BlockManager(const Geo_BlockManager&) = delete;
  Geo_BlockManager& operator=(const Geo_BlockManager&) = delete;

  void loadByteStream(uint32_t id, uint32_t& length, Geo_PoolPtr<Geo_MemStream>& stream) override;
  void loadByteArray(uint32_t id, uint32_t& length, uint8_t*& data) override;
  void copyByteArray(uint32_t id, uint32_t& length, std::vector<uint8_t>& buffer) override;
  void storeByteStream(uint32_t& id, uint32_t length,
                       const Geo_PoolPtr<Geo_MemStream>& stream) override;
  void storeByteArray(uint32_t& id, uint32_t length, const uint8_t* data) override;
  void deleteByteArray(uint32_t id) override;
  bool getExtra(uint32_t& value, uint32_t key) override;
  bool setExtra(uint32_t value, uint32_t key) override;
  // Writes the index file and makes both files durable: the commit of
  // every change since the last, unless the journal is held.
  void flush() override;

  // For an owner whose own store must commit with these files: from now
  // until commit, flushes write the files but leave the journal, so that a
  // crash puts the files back as the last commit left them. The journal
  // is made at once, and so marks the files as changing.
  void holdJournal();
  // Flushes and commits; the journal is held no longer.
  void commit();
  // Opening found a journal: the files were put back as their last
  // commit left them, and the journal stays held until commit, so that
  // the owner can bring its own store in step first.
  bool recovered() const { return m_recovered; }
  // Opening found a journal it could not match to the files (see
  // Geo_BlockJournal::unmatched): they are as they were found, and may be
  // torn. The owner rebuilds what they hold, through clear and stores,
  // before it commits.
  bool mustRebuild() const { return m_journal->unmatched(); }
  // Every entry, free page and key/value pair goes, as in a new storage
  // manager. The files change only through the stores and flushes that
  // follow, under the journal as ever.
  void clear();
  // The changes since the last commit are let go: nothing more reaches
  // the files, the destructor's writes included, and the journal stays,
  // so the next opening puts the files back as that commit left them.
  void abandon();

 private:
  // Ids and page numbers order as signed 32-bit values.
  struct SignedLess {
    bool operator()(uint32_t a, uint32_t b) const { return int32_t(a) < int32_t(b); }
  };
  struct Entry {
    uint32_t length = 0;          // bytes of the entry
    std::vector<uint32_t> pages;  // pages of its chunks, in byte order
  };

  void openFiles(const Geo_PropSet& properties);
  // Lets go of held pages that hold what the file holds; then saves the
  // committed bytes of the held pages that have them, and of the index
  // file when it is about to be written with the bytes given (and marks
  // that write), before either is written.
  void saveCommittedBytes(const std::vector<uint8_t>* index);
  void journalIfClosed();
  // The index file's form of the tables as they are.
  std::vector<uint8_t> indexBytes() const;
  void readIndex();
  Entry& findEntry(uint32_t id);
  void readEntry(const Entry& entry, uint8_t* out);
  // size bytes (at most a page) from the start of the page.
  void readChunk(uint32_t page, uint32_t size, uint8_t* out);
  // The size bytes at position in the data file, through the read
  // mapping; null when they are not mapped (the caller then uses pread).
  const uint8_t* mappedBytes(uint64_t position, uint32_t size);
  void unmapData();
  // Keeps m_byId in step with the entry of that id (null when deleted).
  void noteEntry(uint32_t id, Entry* entry);
  void store(uint32_t& id, uint32_t length, const uint8_t* data, bool zeroPageTails);
  // size bytes to the start of the page: held when they lie inside the
  // data file as it is, written to it otherwise. The bytes written.
  size_t writeChunk(uint32_t page, const uint8_t* data, uint32_t size, uint64_t position);
  // The held pages to the data file; failText is thrown when one fails.
  void writeHeldPages(const char* failText);
  std::vector<uint32_t> planPages(const Entry* old, uint32_t count) const;
  uint64_t pagePosition(uint32_t page, const char* failText) const;
  uint8_t* pageBuffer();

  int m_indexFd = -1;                               // the ".gdx" file
  int m_dataFd = -1;                                // the ".gdt" file
  uint32_t m_pageSize = 0;                          // bytes per page
  uint32_t m_nextPage = 0xFFFFFFFF;                 // lowest page never handed out
  std::set<uint32_t, SignedLess> m_freePages;       // pages no entry uses
  std::map<uint32_t, Entry, SignedLess> m_entries;  // by id (its first page)
  // The same entries by id, for ids below kIndexedIds, so finding one
  // costs no map walk; the table grows with the ids stored.
  std::vector<Entry*> m_byId;
  std::map<uint32_t, uint32_t> m_extras;          // key/value table
  std::unique_ptr<uint8_t[]> m_pageBuffer;        // one zero-padded page, made on first use
  std::unique_ptr<uint8_t[]> m_loadBuffer;        // LoadBufferSize bytes, made on first load
  uint64_t m_dataSize = 0;                        // bytes of the data file known to exist
  Geo_HeldPages m_held;                           // rewrites not yet in the data file
  uint8_t* m_map = nullptr;                       // read-only shared mapping of the data file
  size_t m_mapLength = 0;                         // bytes of address space it spans
  Geo_ObjectPool<Geo_MemStream> m_streamPool{1};  // streams of the stream operations
  std::unique_ptr<Geo_BlockJournal> m_journal;    // beside the index file
  std::vector<uint8_t> m_indexFile;               // the index file's bytes as they are
  uint64_t m_committedDataSize = 0;               // the data file's bytes at the last commit
  bool m_journalHeld = false;                     // the owner commits, not flush
  bool m_recovered = false;                       // opening rolled the files back
  bool m_abandoned = false;                       // nothing more is written
};

// A new storage manager over base + ".gdx" and base + ".gdt", both files
// created or emptied. The caller owns the result.
Geo_BlockManager* Geo_CreateBlockManager(const char* baseName, uint32_t pageSize);
// The storage manager over existing files of that base name, put back as
// their last commit left them when a journal lies beside them.
Geo_BlockManager* Geo_OpenBlockManager(const char* baseName);
