#pragma once
// Making room for a downloaded task in the projects folder. Every project
// folder goes except the open project's and those whose backup database
// (ProjectFile::kBackup), or its copy in the program folder, still holds
// records the server has not confirmed: those records would be lost with
// the folder, and the upload sends them once that project is open again.

#include <vector>

#include "geo_string.h"

// Whether the backup database of project `name` in `projectsFolder`, or
// the copy of it that the backup has not taken yet
// (stores/backup_copy_file.h), holds an unsent row, of any kind of work
// (the backup tables of its row in task_type.h): any row of records or of
// edit notes, or an arrival report whose bsendok is not 1. A backup or a
// copy that exists but cannot be read counts as holding one.
bool HoldsUnsentBackup(const Geo_string& projectsFolder, const Geo_string& name);

// Deletes every file directly in `projectsFolder` and every sub-folder but
// those of `keptProjects` (the open project, the task being stored, which
// its unpack replaces whole), the hidden folders of unpacks
// (task_unpack.h) and those HoldsUnsentBackup keeps. Links are deleted as
// links, never followed; a link to a folder stays where a folder of its
// name would.
void CleanProjectsFolder(const Geo_string& projectsFolder,
                         const std::vector<Geo_string>& keptProjects);
