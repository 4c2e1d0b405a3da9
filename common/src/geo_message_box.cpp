/*
 * Passes each message to the installed hook or, without one, records it and answers IDOK at once.
 */
#include "geo_message_box.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<Geo_MessageBoxHook> g_hook{nullptr};

std::mutex g_recordLock;
std::vector<Geo_MessageBoxRecord> g_records;

}  // namespace

Geo_MessageBoxHook Geo_SetMessageBoxHook(Geo_MessageBoxHook hook) { return g_hook.exchange(hook); }

int Geo_MessageBox(const wchar_t* text, const wchar_t* caption, unsigned int type) {
  // Loaded once, so an exchange on another thread cannot make it null between test and call. The
  // hook runs without g_recordLock held.
  if (Geo_MessageBoxHook hook = g_hook.load()) {
    return hook(text, caption, type);
  }
  std::lock_guard<std::mutex> guard(g_recordLock);
  g_records.push_back({text ? text : L"", caption ? caption : L"", type});
  return IDOK;
}

std::vector<Geo_MessageBoxRecord> Geo_RecordedMessages() {
  std::lock_guard<std::mutex> guard(g_recordLock);
  return g_records;
}

void Geo_ClearRecordedMessages() {
  std::lock_guard<std::mutex> guard(g_recordLock);
  g_records.clear();
}
