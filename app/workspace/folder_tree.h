#pragma once
// Removing, copying and moving whole folders. A folder is listed entry by
// entry ("." and ".." skipped). Symbolic links are never followed: a link
// is deleted or copied as a link, so none of these reaches outside the
// folder it was given. Paths may end in a separator.

#include "geo_string.h"

// Whether `path` is a folder (not a link to one).
bool IsFolder(const Geo_string& path);

// Deletes the files one by one, stopping with false at the first that
// cannot be deleted (what was deleted stays deleted); sub-folders are
// deleted the same way, their results ignored; then removes the folder,
// whose removal is the result, also when the folder could not be listed.
bool DeleteFolder(const Geo_string& folder);

// DeleteFolder, except that a folder that cannot be listed (a missing one)
// gives true with nothing removed.
bool DeleteFolderFiles(const Geo_string& folder);

// Makes the target (an existing one is fine) and copies every entry into
// it, sub-folders recursively. With failIfExists an existing target file
// is kept, else replaced. Single copies that fail are skipped; false only
// when the source cannot be listed.
bool CopyFolder(const Geo_string& source, const Geo_string& target, bool failIfExists);

// Moves the source folder to the target. Where the target does not exist
// and both lie on one file system, the folder goes in one rename, so a kill
// never finds it in two places. Else its entries move into the target
// (made when missing), the entry named `lastEntry` (if any) after every
// other, so that a kill leaves it, and what it stands for, in the source
// with whatever did not move yet. An entry the target lacks is renamed
// there where both lie on one file system, so its files stay the same
// files; else entries go as CopyFolder copies them, each leaving the source
// only once its copy is made: a file the target refuses (failIfExists and
// a file of that name there) or fails to take stays in the source with its
// folders. A folder is removed only when it has become empty. True when
// the whole source is gone; false when something stayed or the source
// cannot be listed.
bool MoveFolder(const Geo_string& source, const Geo_string& target, bool failIfExists,
                const Geo_string& lastEntry = {});
