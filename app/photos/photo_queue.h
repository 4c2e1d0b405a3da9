#pragma once
// The main frame's queue of feature photos waiting for their stamp texts
// (the GNSS time and the feature's coordinates), burnt in one photo at a
// time by a worker thread of its own, so the user goes on working while a
// large photo is decoded, stamped and written back.
//
// A photo's life: queued (PhotoStateMap flag 0) -> being stamped (flag 1)
// -> rewritten, its entry removed. Only a photo being stamped is pending:
// its file is about to be replaced, so it is neither shown nor taken anew.

#include <gdi/gdi_types.h>

#include <QRect>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "geo_blocking_queue.h"
#include "geo_sync.h"

struct PhotoQueueItem {
  std::wstring name;                // the photo's full path
  std::vector<std::wstring> texts;  // stamp texts: the time, then the coordinates
};

// The photos queued or being stamped, process-wide: full path -> 1 while
// the worker stamps it, 0 while it waits.
class PhotoStateMap {
 public:
  static PhotoStateMap& Instance();

  // Adds the path with flag 0; an existing entry stays as it is.
  void AddQueued(const std::wstring& path);
  void SetStamping(const std::wstring& path);
  void Remove(const std::wstring& path);
  bool IsStamping(const std::wstring& path);

 private:
  Geo_Lock m_lock;
  std::map<std::wstring, std::uint8_t> m_entries;
};

class CPhotoQueue {
 public:
  CPhotoQueue() = default;
  ~CPhotoQueue();
  CPhotoQueue(const CPhotoQueue&) = delete;
  CPhotoQueue& operator=(const CPhotoQueue&) = delete;

  // Starts the worker; the stamp font is scaled to the photos by the
  // reference rectangle's width (the frame window's). A running queue
  // stays as it is.
  void Start(const QRect& reference);
  // Stops the worker after its current photo; photos still queued are
  // dropped unstamped. Returns once the worker has ended.
  void Stop();
  bool IsRunning() const { return m_worker.joinable(); }
  // True while the worker, having found the queue empty, sleeps in its idle
  // wait: a photo queued now waits for the wait's end.
  bool IsIdle() const { return m_idle; }

  void AddPhotos(const std::vector<PhotoQueueItem>& items);
  // True only while the worker stamps the photo.
  bool IsPending(const std::wstring& path) const;

  // Stamps one photo in place: its first text at the top-left corner, its
  // second at the bottom-left. False when it could not be stamped; the
  // photo is then left as it was.
  static bool ProcessPhoto(const PhotoQueueItem& item, const RECT& reference);

 private:
  void ProcessLoop();

  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_idle{false};
  RECT m_reference{0, 0, 0, 0};
  Geo_BlockingQueue<PhotoQueueItem> m_queue{0};
  Geo_Event m_stopEvent{true};  // wakes the worker from its idle wait
  std::thread m_worker;
};
