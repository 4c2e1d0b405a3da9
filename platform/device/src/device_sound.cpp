#include "device_sound.h"

#include <deque>
#include <mutex>
#include <string>

#include "platform_debug.h"

namespace {

constexpr std::size_t kKept = 64;

std::mutex playedMutex;
std::deque<int> played;

}  // namespace

void PlaySoundResource(int id) {
  {
    std::lock_guard lock(playedMutex);
    played.push_back(id);
    if (played.size() > kKept) played.pop_front();
  }
  OutputDebugStringW((L"sound " + std::to_wstring(id) + L"\n").c_str());
}

std::vector<int> PlayedSounds() {
  std::lock_guard lock(playedMutex);
  return {played.begin(), played.end()};
}

void ClearPlayedSounds() {
  std::lock_guard lock(playedMutex);
  played.clear();
}
