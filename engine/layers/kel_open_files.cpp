/*
 * Keeps a count per key of the file sets open in this process, with one mutex around each access
 * to the map. A caller makes the key with OpenFilesKey and uses it for noting, asking and closing.
 * ShareFiles does not use the counts; it asks the file system.
 */
#include "layers/kel_open_files.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "geo_path.h"

namespace korvath_map {

namespace {

std::mutex g_lock;
std::map<std::string, int>& OpenCounts() {
  static std::map<std::string, int> counts;
  return counts;
}

}  // namespace

std::string OpenFilesKey(const std::wstring& basePath) {
  std::error_code error;
  const std::filesystem::path native(Geo_PathToNative(basePath));
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(native, error);
  // If the path can't be resolved, the key is only tidied as text and may stay relative.
  return error ? native.lexically_normal().string() : absolute.string();
}

bool AreFilesOpen(const std::string& key) {
  std::lock_guard<std::mutex> hold(g_lock);
  return OpenCounts().count(key) != 0;
}

void NoteFilesOpen(const std::string& key) {
  std::lock_guard<std::mutex> hold(g_lock);
  ++OpenCounts()[key];
}

void NoteFilesClosed(const std::string& key) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto found = OpenCounts().find(key);
  // AreFilesOpen tests for presence, not for a number, so a count reaching 0 must leave the map.
  // An unknown key is ignored.
  if (found != OpenCounts().end() && --found->second == 0) OpenCounts().erase(found);
}

bool ShareFiles(const std::wstring& basePath, const std::wstring& otherBasePath) {
  for (const wchar_t* extension : {L".db", L".gdx", L".gdt"}) {
    std::error_code error;
    // With an error code given, a missing file yields false instead of an exception, and the next
    // extension is tried.
    if (std::filesystem::equivalent(Geo_PathToNative(basePath + extension),
                                    Geo_PathToNative(otherBasePath + extension), error))
      return true;
  }
  return false;
}

}  // namespace korvath_map
