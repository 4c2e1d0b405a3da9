/*
 * Collects page rewrites in a hash map until writeOut passes them on in page order. Each change of
 * a page's size is matched in m_heldBytes, and release recycles the buffers through m_spare.
 */
#include "index/geo_held_pages.h"

#include <algorithm>
#include <cstring>

void Geo_HeldPages::hold(uint32_t page, const uint8_t* data, uint32_t size) {
  auto [it, added] = m_pages.try_emplace(page);
  Page& held = it->second;
  if (added && !m_spare.empty()) {
    held.swap(m_spare.back());
    m_spare.pop_back();
  }
  // A shorter write keeps the longer tail: 60 bytes over 100 held replace the first 60, and both
  // the size and m_heldBytes stay.
  if (held.size() < size) {
    m_heldBytes += size - held.size();
    held.resize(size);
  }
  std::memcpy(held.data(), data, size);
}

void Geo_HeldPages::wroteThrough(uint32_t page, const uint8_t* data, uint32_t size) {
  auto it = m_pages.find(page);
  if (it == m_pages.end()) return;
  if (size >= it->second.size())
    release(it);
  else
    std::memcpy(it->second.data(), data, size);
}

uint32_t Geo_HeldPages::read(uint32_t page, uint32_t size, uint8_t* out) const {
  auto it = m_pages.find(page);
  if (it == m_pages.end()) return 0;
  uint32_t count = std::min<uint32_t>(size, uint32_t(it->second.size()));
  std::memcpy(out, it->second.data(), count);
  return count;
}

std::vector<uint32_t> Geo_HeldPages::pageNumbers() const {
  std::vector<uint32_t> pages;
  pages.reserve(m_pages.size());
  for (const auto& [page, held] : m_pages) pages.push_back(page);
  return pages;
}

void Geo_HeldPages::drop(uint32_t page) {
  auto it = m_pages.find(page);
  if (it != m_pages.end()) release(it);
}

void Geo_HeldPages::writeOut(const std::function<void(uint32_t, const uint8_t*, uint32_t)>& write) {
  // Numbers are copied out first, as release erases from the map during the loop.
  std::vector<uint32_t> pages = pageNumbers();
  std::sort(pages.begin(), pages.end());
  for (uint32_t page : pages) {
    auto it = m_pages.find(page);
    write(page, it->second.data(), uint32_t(it->second.size()));
    release(it);
  }
}

void Geo_HeldPages::release(std::unordered_map<uint32_t, Page>::iterator it) {
  m_heldBytes -= it->second.size();
  // clear empties the buffer but keeps its memory for the next page held.
  it->second.clear();
  m_spare.push_back(std::move(it->second));
  m_pages.erase(it);
}
