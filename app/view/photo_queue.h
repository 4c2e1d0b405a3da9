#pragma once
// The frame-owned queue of photos waiting for their stamp texts, as far as
// the main frame drives it. For now it only keeps the names it was given
// and records its calls (stand_in_calls.h).

#include <QRect>
#include <set>
#include <string>
#include <vector>

class QPaintDevice;

struct PhotoQueueItem {
  std::wstring name;                // the photo's full path
  std::vector<std::wstring> texts;  // stamp texts, in list order
};

class CPhotoQueue {
 public:
  void Start(QPaintDevice* device, const QRect& windowRect);
  void Stop();
  void AddPhotos(const std::vector<PhotoQueueItem>& items);
  bool IsPending(const std::wstring& name) const;

 private:
  std::set<std::wstring> m_pending;
};
