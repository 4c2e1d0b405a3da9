#pragma once
// The rollback journal of a storage manager's two files: the bytes they
// held at their last commit, kept beside them for every place written
// since, so that opening them after a crash puts them back as that commit
// left them. Format in geo_block_journal.cpp.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Geo_BlockJournal {
 public:
  // The journal of the index file at that native path.
  explicit Geo_BlockJournal(std::string indexPath);
  ~Geo_BlockJournal();
  Geo_BlockJournal(const Geo_BlockJournal&) = delete;
  Geo_BlockJournal& operator=(const Geo_BlockJournal&) = delete;

  // Whether a journal is open: the files have changes not committed.
  bool isOpen() const { return m_fd >= 0; }
  // Makes the journal (or empties the one there) for the two files, the
  // data file committed at that size and the index file holding the bytes
  // given; durable when it returns.
  void begin(uint32_t pageSize, uint64_t dataSize, const std::vector<uint8_t>& index, int indexFd,
             int dataFd);
  // Whether the committed bytes of the page, or of the index file, are saved.
  bool holdsPage(uint32_t page) const { return m_savedPages.count(page) != 0; }
  bool holdsIndex() const { return m_indexSaved; }
  // Appends committed bytes; they count once sync returns, and no place
  // they came from may be written before.
  void savePage(uint32_t page, const uint8_t* bytes, uint32_t size);
  void saveIndex(const uint8_t* bytes, size_t size);
  void sync();
  // The files as they are now are committed: the journal goes.
  void remove();

  // When a journal of these files lies beside the index file: writes
  // every committed byte it saved back into the files, cuts them to their
  // committed sizes, makes them durable and returns true; the journal
  // stays, open. False when there is none; a journal of other files (the
  // layer's files made anew since) is removed.
  bool rollBack(int indexFd, int dataFd);

 private:
  void append(uint32_t kind, uint32_t page, const uint8_t* bytes, size_t size);
  void open(bool create);

  std::string m_path;               // the index file's path + "-journal"
  int m_fd = -1;                    // open while the files have uncommitted changes
  uint32_t m_salt = 0;              // mixed into every check word of this journal
  uint64_t m_end = 0;               // bytes of the journal written
  std::set<uint32_t> m_savedPages;  // pages whose committed bytes it holds
  bool m_indexSaved = false;        // it holds the committed index file
};
