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
  // Makes the journal (or empties the one there) for the files, the data
  // file committed at that size and the index file holding the bytes
  // given; durable when it returns. A journal that could not be matched
  // to the files is set aside first, not emptied.
  void begin(uint32_t pageSize, uint64_t dataSize, const std::vector<uint8_t>& index);
  // Whether the committed bytes of the page, or of the index file, are saved.
  bool holdsPage(uint32_t page) const { return m_savedPages.count(page) != 0; }
  bool holdsIndex() const { return m_indexSaved; }
  // Appends committed bytes; they count once sync returns, and no place
  // they came from may be written before.
  void savePage(uint32_t page, const uint8_t* bytes, uint32_t size);
  void saveIndex(const uint8_t* bytes, size_t size);
  // Appends the mark of an index file about to be written: `head` from its
  // first byte over the bytes `file` it holds now. Opening takes an index
  // file so marked as one of these files; one it cannot place makes the
  // journal unmatched.
  void markIndex(const std::vector<uint8_t>& head, const std::vector<uint8_t>& file);
  void sync();
  // The files as they are now are committed: the journal goes, and with
  // it one set aside.
  void remove();
  // The files were made anew: a journal beside them, set aside or not,
  // belongs to files that are gone.
  void forget();

  // When a journal of these files lies beside the index file: writes
  // every committed byte it saved back into the files, cuts them to their
  // committed sizes, makes them durable and returns true; the journal
  // stays, open. False when there is none, or when the one there cannot
  // be matched to these files (see unmatched); the files are then left as
  // they are.
  bool rollBack(int indexFd, int dataFd);
  // Whether the files may hold a write no journal can take back: opening
  // found a journal it could not match to them (files copied from others,
  // a damaged or forged journal), or one set aside that no commit has
  // followed. The owner then rebuilds what the files hold from a store of
  // its own before it commits.
  bool unmatched() const { return m_unmatched || m_asideExists; }

 private:
  void append(uint32_t kind, uint32_t page, const uint8_t* bytes, size_t size);
  void open(bool create);
  void close();

  std::string m_path;               // the index file's path + "-journal"
  std::string m_asidePath;          // where an unmatched journal is set aside
  int m_fd = -1;                    // open while the files have uncommitted changes
  uint32_t m_salt = 0;              // mixed into every check word of this journal
  uint64_t m_end = 0;               // bytes of the journal written
  std::set<uint32_t> m_savedPages;  // pages whose committed bytes it holds
  bool m_indexSaved = false;        // it holds the committed index file
  bool m_unmatched = false;         // the journal at m_path is not one of these files
  bool m_asideExists = false;       // a journal set aside lies at m_asidePath
};
