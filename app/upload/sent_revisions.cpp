/*
 * Keeps a queue of edits for each data id under one mutex, so that a confirmation can be matched
 * to its edit. Begin appends at the back, TakeFirst removes the oldest edit of the given
 * connection, and Withdraw undoes a Begin, searching from the back. A data id whose queue runs
 * empty leaves the map.
 */
#include "upload/sent_revisions.h"

#include <algorithm>

void SentRevisions::Begin(const Geo_string& dataId, const RecordEdit& edit,
                          std::uint32_t connection) {
  std::lock_guard<std::mutex> hold(m_lock);
  // Only a connection number higher than any before starts the sweep, and it covers all data ids.
  // With edits waiting on 3, a Begin on 4 drops them before its own is added.
  if (connection > m_newestConnection) {
    ForgetConnectionsBefore(connection);
    m_newestConnection = connection;
  }
  m_waiting[dataId].push_back({edit, connection});
}

void SentRevisions::Withdraw(const Geo_string& dataId, const RecordEdit& edit,
                             std::uint32_t connection) {
  std::lock_guard<std::mutex> hold(m_lock);
  const auto found = m_waiting.find(dataId);
  if (found == m_waiting.end()) return;
  std::deque<OnItsWay>& edits = found->second;
  // When the same edit was noted twice on one connection, the later note goes and the earlier
  // keeps its place in the order.
  const auto last = std::find_if(edits.rbegin(), edits.rend(), [&](const OnItsWay& sent) {
    return sent.connection == connection && sent.edit.revision == edit.revision &&
           sent.edit.backupPath == edit.backupPath;
  });
  // A reverse iterator's base() points one past its element, so the step by next() is what makes
  // erase hit the edit found.
  if (last != edits.rend()) edits.erase(std::next(last).base());
  if (edits.empty()) m_waiting.erase(found);
}

std::optional<RecordEdit> SentRevisions::TakeFirst(const Geo_string& dataId,
                                                   std::uint32_t connection) {
  std::lock_guard<std::mutex> hold(m_lock);
  const auto found = m_waiting.find(dataId);
  if (found == m_waiting.end()) return std::nullopt;
  std::deque<OnItsWay>& edits = found->second;
  const auto first = std::find_if(edits.begin(), edits.end(), [&](const OnItsWay& sent) {
    return sent.connection == connection;
  });
  if (first == edits.end()) return std::nullopt;
  // Copied out first, because the erase destroys the element.
  const RecordEdit confirmed = first->edit;
  edits.erase(first);
  if (edits.empty()) m_waiting.erase(found);
  return confirmed;
}

void SentRevisions::ForgetConnectionsBefore(std::uint32_t connection) {
  for (auto record = m_waiting.begin(); record != m_waiting.end();) {
    std::deque<OnItsWay>& edits = record->second;
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [&](const OnItsWay& sent) { return sent.connection < connection; }),
                edits.end());
    record = edits.empty() ? m_waiting.erase(record) : std::next(record);
  }
}
