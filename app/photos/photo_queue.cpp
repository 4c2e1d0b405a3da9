/*
 * Stamps queued photos on one worker thread and tracks their state in a process-wide map.
 * AddPhotos() enters each path in the map and then the queue; ProcessLoop() pops an item, flags
 * it, has ProcessPhoto() rewrite the file and drops the entry. The map has its own lock, since
 * callers query it while the worker changes it. Start() and Stop() bracket the worker's life and
 * may be repeated.
 */
#include "photos/photo_queue.h"

#include <gdi/gdi.h>
#include <gdi/select_guard.h>

#include <mutex>

#include "imaging/photo_stamp.h"
#include "photos/photo_stamp_style.h"

namespace {

// How long the worker waits for a photo before it idles, and how long it
// idles: photos come seldom, a few seconds' delay goes unnoticed.
constexpr std::uint32_t kPopWaitMs = 10;
constexpr std::uint32_t kIdleMs = 3000;

}  // namespace

PhotoStateMap& PhotoStateMap::Instance() {
  static PhotoStateMap map;
  return map;
}

void PhotoStateMap::AddQueued(const std::wstring& path) {
  std::lock_guard<Geo_Lock> guard(m_lock);
  m_entries.emplace(path, 0);
}

void PhotoStateMap::SetStamping(const std::wstring& path) {
  std::lock_guard<Geo_Lock> guard(m_lock);
  m_entries[path] = 1;
}

void PhotoStateMap::Remove(const std::wstring& path) {
  std::lock_guard<Geo_Lock> guard(m_lock);
  m_entries.erase(path);
}

bool PhotoStateMap::IsStamping(const std::wstring& path) {
  std::lock_guard<Geo_Lock> guard(m_lock);
  const auto entry = m_entries.find(path);
  return entry != m_entries.end() && entry->second == 1;
}

CPhotoQueue::~CPhotoQueue() { Stop(); }

void CPhotoQueue::Start(const QRect& reference) {
  if (m_worker.joinable()) return;
  // Right and bottom are left plus width and top plus height: left 0 and width 800 give 800, where
  // QRect::right() would give 799.
  m_reference = {reference.left(), reference.top(), reference.left() + reference.width(),
                 reference.top() + reference.height()};
  // Clears what an earlier Stop() left set; otherwise the new loop would end at once.
  m_stop = false;
  m_stopEvent.reset();
  m_worker = std::thread([this] { ProcessLoop(); });
}

void CPhotoQueue::Stop() {
  if (!m_worker.joinable()) return;
  m_stop = true;
  m_stopEvent.set();
  m_worker.join();
  // Only after the join is the worker sure to take no more items, so the rest can be drained and
  // their map entries removed.
  PhotoQueueItem item;
  while (m_queue.pop(item, 0)) PhotoStateMap::Instance().Remove(item.name);
}

void CPhotoQueue::AddPhotos(const std::vector<PhotoQueueItem>& items) {
  for (const PhotoQueueItem& item : items) {
    // Entered before the push: the worker could otherwise finish the photo first, and the late
    // entry would stay behind.
    PhotoStateMap::Instance().AddQueued(item.name);
    m_queue.push(item);
  }
}

bool CPhotoQueue::IsPending(const std::wstring& path) const {
  return PhotoStateMap::Instance().IsStamping(path);
}

void CPhotoQueue::ProcessLoop() {
  while (!m_stop) {
    PhotoQueueItem item;
    if (!m_queue.pop(item, kPopWaitMs)) {
      m_idle = true;
      m_stopEvent.waitFor(kIdleMs);
      m_idle = false;
      continue;
    }
    PhotoStateMap::Instance().SetStamping(item.name);
    ProcessPhoto(item, m_reference);
    // Runs whether or not stamping succeeded, so a failed photo does not stay pending.
    PhotoStateMap::Instance().Remove(item.name);
  }
}

bool CPhotoQueue::ProcessPhoto(const PhotoQueueItem& item, const RECT& reference) {
  const Geo_string path(item.name);
  const int format = PhotoFormatOfName(path);
  int32_t width = 0, height = 0;
  if (!imaging::GetImgRect(path, format, width, height)) return false;
  // The first text (the time) goes to the top edge, the second (the
  // coordinates) to the bottom edge.
  std::vector<imaging::ImgTxtInfo> texts;
  for (size_t i = 0; i < item.texts.size(); ++i) {
    imaging::ImgTxtInfo info;
    info.colour = kPhotoStampColour;
    info.text = item.texts[i].c_str();
    info.length = static_cast<int32_t>(item.texts[i].size() * 2);
    // At height 600 the first text gets y 600 and the second 0.
    info.y = (1 - static_cast<int32_t>(i)) * height;
    texts.push_back(info);
  }
  HDC dc = CreateCompatibleDC(nullptr);
  const LOGFONTW logFont = PhotoStampFont();
  HFONT font = CreateFontIndirect(&logFont);
  bool stamped = false;
  {
    // The inner scope puts the old font back before the DC and the font are deleted.
    SelectGuard selected(dc, font);
    stamped = imaging::DrawImgTxtAndSave(path, path, dc, texts, reference, format);
  }
  DeleteDC(dc);
  DeleteObject(font);
  return stamped;
}
