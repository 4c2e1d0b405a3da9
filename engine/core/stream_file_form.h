#pragma once
// The plain file form every stream saves and loads (SaveToFile,
// LoadFromFile), whatever holds its bytes in memory.

#include <cstdint>
#include <functional>

namespace korvath_map {

// Writes the `size` bytes at `data` as the file at `path` (ANSI code page
// text), replacing it whole: true when all of them reached the disk;
// otherwise false and the old file unchanged.
bool SaveStreamFile(const char* path, const void* data, uint32_t size);

// Reads the file at `path` (ANSI code page text). A size the file cannot
// hold is refused before `room` is asked for a place of that many bytes;
// `room` is not asked for an empty stream and answers null to refuse.
// True when the whole data was read into that place.
bool LoadStreamFile(const char* path, const std::function<void*(uint32_t size)>& room);

}  // namespace korvath_map
