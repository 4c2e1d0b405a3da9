/*
 * Packs a run's reports into window messages and reads them back.
 */
#include "workspace/collect_messages.h"

#include "win/window_messages.h"

namespace {

void ReleasePosition(LPARAM lParam) { delete reinterpret_cast<CollectPosition*>(lParam); }

}  // namespace

BOOL PostCollectProgress(HWND window, int count) {
  return PostMessage(window, WM_COLLECT_PROGRESS, 0, static_cast<LPARAM>(count));
}

BOOL PostCollectPosition(HWND window, const CollectPosition& position) {
  // The message owns this heap copy and frees it through ReleasePosition, so the caller's position
  // may go at once.
  return PostMessageOwned(window, WM_COLLECT_POSITION, 0,
                          reinterpret_cast<LPARAM>(new CollectPosition(position)), ReleasePosition);
}

int CollectProgressOf(LPARAM lParam) { return static_cast<int>(lParam); }

// The reference is valid only while the message is handled.
const CollectPosition& CollectPositionOf(LPARAM lParam) {
  return *reinterpret_cast<const CollectPosition*>(lParam);
}
