#pragma once
// What the crew reads when the program cannot hold a folder it writes in:
// its program folder, or a data root. Two programs never work in one
// folder, so a folder held by another program, or one that cannot be
// locked, ends a start and refuses a change of the data root.

#include "geo_string.h"

// Another program works in the data root `root`; the text names it.
Geo_string DataRootInUseText(const Geo_string& root);
// The lock of `folder` could not be taken; `error` (an errno) says why.
Geo_string FolderNotLockableText(int error, const Geo_string& folder);
