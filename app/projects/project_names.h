#pragma once
// The projects found below a projects folder: every settings file (a file
// whose name ends in ".xml", that letter case only) at any depth names one,
// by the part of its file name before the first ".", so a task folder
// nested in another is found too. Links to folders are not entered, so a
// link cycle ends the search instead of hanging it.

#include <vector>

#include "geo_string.h"

// In the order the folders list them; nothing for a missing folder.
std::vector<Geo_string> FindProjectNames(const Geo_string& folder);
