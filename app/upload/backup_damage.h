#pragma once
// A backup database that SQLite cannot read whole (overwritten, cut short)
// would take no record and lose the ones it held in silence: it is moved
// aside, where nothing writes to it any more, and the project starts a new
// one.

#include "geo_string.h"

// True when the file exists and is no sound SQLite database.
bool IsDamagedBackup(const Geo_string& path);

// Moves the file, and a journal of it, to the first free name of
// "<path>.damaged", "<path>.damaged2", ...; answers that name, or empty
// when the file could not be moved.
Geo_string SetBackupAside(const Geo_string& path);
