#pragma once
// Whether a folder holds a file, asked the way a storage card answers it:
// a FAT card finds "METER_DB.DAT" when asked for "meter_db.dat", so a store
// that asked only for its own spelling would make a second, empty file
// beside the one the card already holds. The folder is listed, not the
// file opened.

#include <optional>

#include "geo_string.h"

// The path of the file as the folder lists it: the path itself when the
// folder holds that exact name, else the entry whose name equals it without
// regard to letter case (the least in byte order when several do, so the
// listing order decides nothing). Nothing when none does or the folder
// cannot be listed. Stores open the path returned.
std::optional<Geo_string> FindFileInFolder(const Geo_string& path);
