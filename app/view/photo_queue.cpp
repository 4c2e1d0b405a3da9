/*
 * AddPhotos fills the set that IsPending searches; no method takes a name out, so it stays pending
 * even after Stop.
 */
#include "photo_queue.h"

#include "stand_in_calls.h"

void CPhotoQueue::Start(QPaintDevice*, const QRect&) { RecordStandInCall("CPhotoQueue::Start"); }

void CPhotoQueue::Stop() { RecordStandInCall("CPhotoQueue::Stop"); }

void CPhotoQueue::AddPhotos(const std::vector<PhotoQueueItem>& items) {
  // Repeated names merge in the set, while the recorded count includes them.
  for (const PhotoQueueItem& item : items) m_pending.insert(item.name);
  RecordStandInCall("CPhotoQueue::AddPhotos " + std::to_string(items.size()));
}

bool CPhotoQueue::IsPending(const std::wstring& name) const { return m_pending.count(name) != 0; }
