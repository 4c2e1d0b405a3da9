#pragma once
// Which edits of each record are on their way to the server. A record
// edited again keeps its data id, so the server's confirmation names the
// id alone; the server confirms the frames of one connection in the order
// they arrived, so the first edit waiting for a confirmation is the one
// confirmed. The record may end only when that edit is the one the backup
// holds. Noted by the sender thread before a frame starts, so that its
// confirmation never comes first, and withdrawn when it does not go out
// whole; taken on the interface thread.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "geo_string.h"

class SentRevisions {
 public:
  void Begin(const Geo_string& dataId, std::uint32_t revision) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting[dataId].push_back(revision);
  }
  void Withdraw(const Geo_string& dataId, std::uint32_t revision) {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_waiting.find(dataId);
    if (found == m_waiting.end()) return;
    std::deque<std::uint32_t>& revisions = found->second;
    const auto last = std::find(revisions.rbegin(), revisions.rend(), revision);
    if (last != revisions.rend()) revisions.erase(std::next(last).base());
    if (revisions.empty()) m_waiting.erase(found);
  }
  // The edit a confirmation of `dataId` is for; none when none is waiting.
  std::optional<std::uint32_t> TakeFirst(const Geo_string& dataId) {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_waiting.find(dataId);
    if (found == m_waiting.end()) return std::nullopt;
    const std::uint32_t first = found->second.front();
    found->second.pop_front();
    if (found->second.empty()) m_waiting.erase(found);
    return first;
  }
  void Forget(const Geo_string& dataId) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting.erase(dataId);
  }
  // Another project opens: the edits on their way are its project's, and
  // their confirmations, which may come still, end nothing of the next.
  void Retire() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& [dataId, revisions] : m_waiting) m_retired[dataId] += revisions.size();
    m_waiting.clear();
  }
  // Whether a confirmation of `dataId` is of a retired edit; it is taken.
  bool TakeRetired(const Geo_string& dataId) {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_retired.find(dataId);
    if (found == m_retired.end()) return false;
    if (--found->second == 0) m_retired.erase(found);
    return true;
  }

 private:
  std::mutex m_lock;
  std::map<Geo_string, std::deque<std::uint32_t>> m_waiting;  // by data id, oldest first
  std::map<Geo_string, std::size_t> m_retired;                // by data id: confirmations still due
};
