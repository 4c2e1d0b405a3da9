#pragma once
// Copies set aside (upload/backup_copy.h) are never sent automatically: the
// crew learns of their records on the page of data not yet sent of the
// project they were made for, which names the files that hold them.

#include <cstdint>
#include <vector>

#include "geo_string.h"

struct SetAsideCopy {
  Geo_string path;  // "<copy>.aside", "<copy>.aside2", ...
  int records = 0;  // as far as they can be read
};

// The copies set aside in the program folder that were made of the backup
// at `backupPath`: named for it (by that path or another name of the same
// file), or made of a backup that carried the identity it carries now (a
// copy made while its card was reached under another path). Those holding
// no record are left out; in the order of their paths.
std::vector<SetAsideCopy> SetAsideCopiesOf(const Geo_string& backupPath);
