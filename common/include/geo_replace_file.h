#pragma once
// Writing a whole file so that a reader, or a crash, sees either the old
// contents or the new ones, never a file cut short: the bytes go to a
// temporary file beside the target, are flushed to the disk, and the
// temporary file then takes the target's name. Files and folders written
// by other means are flushed before their rename with Geo_SyncToDisk.

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>

// Writes the pieces, in order, as the whole new contents of `nativePath`
// (UTF-8) with permission bits `mode`. True when all of them reached the
// disk and the file was replaced; otherwise the old file, if any, is left
// as it was and no temporary file remains.
bool Geo_ReplaceFile(const std::string& nativePath, std::initializer_list<std::string_view> pieces,
                     mode_t mode);

// Flushes to the disk what the file or folder at `nativePath` (UTF-8)
// holds, a folder's entries' names included, so that a rename made after
// it cannot reach the disk without them. False when it cannot be opened or
// flushed.
bool Geo_SyncToDisk(const std::string& nativePath);
