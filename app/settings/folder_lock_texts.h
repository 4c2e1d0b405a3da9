#pragma once
// What the crew reads when the program cannot hold a folder it writes in:
// its program folder, or a data root. Two programs never work in one
// folder, so a folder held by another program, or one that cannot be
// locked, ends a start and refuses a change of the data root.

#include "geo_folder_lock.h"
#include "geo_string.h"

// Another program works in the data root `root`; the text names it.
Geo_string DataRootInUseText(const Geo_string& root);
// Takes the lock of `folder` with `lock`: empty once taken, else what the
// crew reads: `heldText` when another program holds it, or why the folder
// cannot be locked, and the folder.
Geo_string TakeFolderLock(Geo_FolderLock& lock, const Geo_string& folder,
                          const Geo_string& heldText);
