#pragma once
// A downloaded task stored whole or not at all. Its files are unpacked into
// a hidden folder beside the task's own, ".unpack-<name>" in the projects
// folder, and renamed into place only once every file is written; a task
// of that name already there is first renamed to ".replaced-<name>" and
// removed once the new one stands. The next start finishes what a kill
// left: an unpack is removed, a replaced task goes once its successor
// stands and is put back where none does. So the task's name holds either
// the old task or the new one, whole, and no listing, tidy or cleaning
// takes a hidden folder of these for a task (IsUnpackFolderName).

#include <cstdint>
#include <vector>

#include "geo_string.h"

// Whether `name` is one of the hidden folders of an unpack; never a task's.
bool IsUnpackFolderName(const Geo_string& name);

// Unpacks the multi-file block (file_block.h) of task `name` into its hidden
// folder; false, with that folder gone, when the block is not stored whole.
bool UnpackTask(const Geo_string& projectsFolder, const Geo_string& name,
                const std::vector<std::uint8_t>& block);

// Puts the task UnpackTask made in place of folder `name`. False when a
// rename fails: the unpacked files are removed and a task that stood under
// the name stands there again.
bool PlaceUnpackedTask(const Geo_string& projectsFolder, const Geo_string& name);

// Finishes what a killed unpack left in the projects folder (see above).
void RemoveUnpackLeftovers(const Geo_string& projectsFolder);
