#pragma once
// Received files and the search for files below a folder.
//
// A multi-file block (a downloaded task's files; the photo block of the
// upload frames has the same layout) is a sequence of records:
//
//   offset  size  content
//   0       4     L, unsigned little-endian: length of the whole record
//   4       n     file name without folder, GBK
//   4+n     1     0
//   5+n     L-n-5 the file's bytes
//
// Names come from the server, so a name that is not one plain path
// component in GBK is skipped: every file lands inside its folder.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo_string.h"

// Unpacks a multi-file block (records: u32 LE length, GBK name, 0, content) into `folder`
// (a folder path ending in the separator). False only for an empty block or folder text.
bool SaveBufferToFile(const uint8_t* block, size_t size, const Geo_string& folder);
// Appends folder + "/" + name of every file below `folder` whose extension equals `extension`
// exactly (every file when empty); depth first in listing order; no descent into symbolic links.
void FindFilesRecursive(const Geo_string& folder, std::vector<Geo_string>& paths,
                        const Geo_string& extension);
