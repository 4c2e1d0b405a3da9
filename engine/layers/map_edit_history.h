#pragma once
// The map's edit history: one name per state and the state the map is in.
// Entry 0 is the starting state, entry k the state after the k-th named
// operation; the entries after the position are what Redo can reach. It
// holds names only: what an operation changed is each edit layer's
// business, and undoing restores no data here.

#include <cstdint>
#include <string>
#include <vector>

namespace korvath_map {

class MapEditHistory {
 public:
  // "开搞" in the ANSI code page (GBK): the start of a history without
  // saved edits.
  static constexpr const char* kFreshStart = "\xBF\xAA\xB8\xE3";
  // The start of the history after the edits were saved.
  static constexpr const char* kSaved = "savedata";

  MapEditHistory() { Restart(kFreshStart); }

  const std::vector<std::string>& Names() const { return m_names; }
  int32_t Position() const { return m_position; }
  bool CanUndo() const { return m_position > 0; }
  bool CanRedo() const { return m_position + 1 < static_cast<int32_t>(m_names.size()); }

  // A new state after the current one; the redo part is lost.
  void Add(const std::string& name) {
    m_names.resize(m_position + 1);
    m_names.push_back(name);
    ++m_position;
  }
  void StepBack() { --m_position; }
  void StepForward() { ++m_position; }
  void Restart(const char* name) {
    m_names.assign(1, name);
    m_position = 0;
  }

 private:
  std::vector<std::string> m_names;  // ANSI code page; never empty
  int32_t m_position = 0;            // the entry of the current state
};

}  // namespace korvath_map
