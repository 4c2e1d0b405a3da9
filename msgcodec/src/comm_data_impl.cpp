// The observer list shared by every data object.

#include <algorithm>

#include "comm_idata.h"

Comm_DataImpl::~Comm_DataImpl() = default;

int Comm_DataImpl::AttachObserver(obsver* observer) {
  if (observer == nullptr) return 0;
  // Attaching an observer twice keeps one entry and still returns 1.
  if (std::find(observers.begin(), observers.end(), observer) == observers.end())
    observers.push_back(observer);
  return 1;
}

// Returns 0 only for null; an observer that was never attached still gives 1.
int Comm_DataImpl::DetachObserver(obsver* observer) {
  if (observer == nullptr) return 0;
  auto it = std::find(observers.begin(), observers.end(), observer);
  if (it != observers.end()) observers.erase(it);
  return 1;
}

// Only the observer at the front is told; detaching it passes that role to the next one attached.
void Comm_DataImpl::NotifyFirst(uint32_t value, const Comm_MsgHead& head, void* record) {
  if (!observers.empty())
    observers.front()->update(value, head.type, record, head.idFrom, head.idTo);
}
