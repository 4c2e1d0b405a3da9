#pragma once
// Which edit of each record a project's backup holds. A record edited
// again keeps its data id and its one row, and the server's confirmation
// names the data id alone: it may end the row only when it is for the
// edit the row holds. Edits are numbered across the run, and what each
// backup holds is kept for the run, so that a confirmation that comes
// after its project was closed, or closed and opened again, is judged
// against the row of its own project. The interface thread's alone.

#include <cstdint>
#include <map>
#include <utility>

#include "geo_string.h"
#include "settings/task_type.h"

// Which edit of which project's record a copy handed to the sender is.
struct RecordEdit {
  Geo_string backupPath;                // of the project it was handed in for
  TaskType taskType = kCollectionTask;  // that project's: its row names the backup's tables
  std::uint32_t revision = 0;           // 0: the row as the run first found it
};

class RecordRevisions {
 public:
  // A number no other edit of the run bears.
  std::uint32_t Next(const Geo_string& backupPath, const Geo_string& dataId) {
    return m_held[{backupPath, dataId}] = ++m_lastRevision;
  }
  std::uint32_t Current(const Geo_string& backupPath, const Geo_string& dataId) const {
    const auto held = m_held.find({backupPath, dataId});
    return held == m_held.end() ? 0 : held->second;
  }
  // The record's row went from the backup.
  void Forget(const Geo_string& backupPath, const Geo_string& dataId) {
    m_held.erase({backupPath, dataId});
  }

 private:
  std::uint32_t m_lastRevision = 0;
  // By backup and data id: the edit handed in last in the run.
  std::map<std::pair<Geo_string, Geo_string>, std::uint32_t> m_held;
};
