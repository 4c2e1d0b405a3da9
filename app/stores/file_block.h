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
// A block is stored whole or not at all: it must end exactly where its last
// record ends, and every name must be one plain path component in GBK (it
// comes from the server, and every file must land inside its folder).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo_string.h"

// Unpacks a multi-file block (records: u32 LE length, GBK name, 0, content) into `folder`
// (a folder path ending in the separator). False for an empty block or folder text and for a
// block that is not whole, with nothing written; false too when a file could not be written,
// and then the files before it stay: the caller unpacks into a folder of its own.
bool SaveBufferToFile(const uint8_t* block, size_t size, const Geo_string& folder);
// Appends folder + "/" + name of every file below `folder` whose extension equals `extension`
// exactly (every file when empty); depth first in listing order; no descent into symbolic links.
void FindFilesRecursive(const Geo_string& folder, std::vector<Geo_string>& paths,
                        const Geo_string& extension);
