#include "geo_held_pages.h"

#include <algorithm>
#include <cstring>

void Geo_HeldPages::hold(uint32_t page, const uint8_t* data, uint32_t size) {
  Page& held = m_pages[page];
  if (!held.bytes) {
    if (m_spare.empty()) {
      held.bytes = std::make_unique<uint8_t[]>(m_pageSize);
    } else {
      held.bytes = std::move(m_spare.back());
      m_spare.pop_back();
    }
  }
  std::memcpy(held.bytes.get(), data, size);
  held.size = std::max(held.size, size);
}

void Geo_HeldPages::wroteThrough(uint32_t page, const uint8_t* data, uint32_t size) {
  auto it = m_pages.find(page);
  if (it == m_pages.end()) return;
  if (size >= it->second.size)
    release(it);
  else
    std::memcpy(it->second.bytes.get(), data, size);
}

uint32_t Geo_HeldPages::read(uint32_t page, uint32_t size, uint8_t* out) const {
  auto it = m_pages.find(page);
  if (it == m_pages.end()) return 0;
  uint32_t count = std::min(size, it->second.size);
  std::memcpy(out, it->second.bytes.get(), count);
  return count;
}

void Geo_HeldPages::writeOut(const std::function<void(uint32_t, const uint8_t*, uint32_t)>& write) {
  std::vector<uint32_t> pages;
  pages.reserve(m_pages.size());
  for (const auto& [page, held] : m_pages) pages.push_back(page);
  std::sort(pages.begin(), pages.end());
  for (uint32_t page : pages) {
    auto it = m_pages.find(page);
    write(page, it->second.bytes.get(), it->second.size);
    release(it);
  }
}

void Geo_HeldPages::release(std::unordered_map<uint32_t, Page>::iterator it) {
  m_spare.push_back(std::move(it->second.bytes));
  m_pages.erase(it);
}
