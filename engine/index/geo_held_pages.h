#pragma once
// Pages of a data file rewritten where they lie, held in memory until they
// are written out together: the storage manager rewrites a node's page on
// nearly every insertion, and one write per page per flush costs far less
// than one per rewrite. Every write begins at the start of its page, so a
// page is held as the bytes of its writes up to the longest of them; the
// file's bytes after those stay as they are.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class Geo_HeldPages {
 public:
  // size bytes (at most a page) become the start of the page.
  void hold(uint32_t page, const uint8_t* data, uint32_t size);
  // The first size bytes of the page went to the file directly: what is
  // held of them is stale, and a page held no longer than that is let go.
  void wroteThrough(uint32_t page, const uint8_t* data, uint32_t size);
  // Copies up to size held bytes of the page into out; the number copied,
  // 0 when the page is not held.
  uint32_t read(uint32_t page, uint32_t size, uint8_t* out) const;
  // Bytes held over all pages.
  uint64_t heldBytes() const { return m_heldBytes; }
  // The pages held, in no order.
  std::vector<uint32_t> pageNumbers() const;
  // Lets the page go unwritten.
  void drop(uint32_t page);
  // Hands each page to write (page, bytes, size), lowest page first, and
  // lets it go once written. When write throws, that page and the ones
  // after it stay held.
  void writeOut(const std::function<void(uint32_t, const uint8_t*, uint32_t)>& write);

 private:
  // A page's held bytes: as many as its longest write, never the whole
  // page, whose size an index file may set to anything.
  using Page = std::vector<uint8_t>;

  void release(std::unordered_map<uint32_t, Page>::iterator it);

  std::unordered_map<uint32_t, Page> m_pages;  // by page number
  std::vector<Page> m_spare;                   // emptied pages, their memory kept for reuse
  uint64_t m_heldBytes = 0;                    // sum of the pages' sizes
};
