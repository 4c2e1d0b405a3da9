/*
 * Plays nothing itself: each sound or beep is written to the debug output and kept in a log of its
 * own, from which tests read copies. Each log has its own mutex.
 */
#include "device_sound.h"

#include <deque>
#include <mutex>
#include <string>

#include "platform_debug.h"

namespace {

template <class T>
class CueLog {
 public:
  void Add(T cue) {
    std::lock_guard lock(m_mutex);
    m_kept.push_back(cue);
    // Dropping the oldest bounds the memory used: the 65th cue pushes out the first, so Read gives
    // the latest 64, oldest first.
    if (m_kept.size() > kKept) m_kept.pop_front();
  }
  std::vector<T> Read() {
    std::lock_guard lock(m_mutex);
    return {m_kept.begin(), m_kept.end()};
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_kept.clear();
  }

 private:
  static constexpr std::size_t kKept = 64;

  std::mutex m_mutex;
  std::deque<T> m_kept;
};

CueLog<int> sounds;
CueLog<unsigned int> beeps;

}  // namespace

void PlaySoundResource(int id) {
  sounds.Add(id);
  OutputDebugStringW((L"sound " + std::to_wstring(id) + L"\n").c_str());
}

void MessageBeep(unsigned int type) {
  beeps.Add(type);
  OutputDebugStringW((L"beep " + std::to_wstring(type) + L"\n").c_str());
}

std::vector<int> PlayedSounds() { return sounds.Read(); }
std::vector<unsigned int> PlayedBeeps() { return beeps.Read(); }

void ClearPlayedSounds() {
  sounds.Clear();
  beeps.Clear();
}
