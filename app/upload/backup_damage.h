#pragma once
// A backup database that SQLite cannot read whole (overwritten, cut short)
// would take no record and lose the ones it held in silence: it is moved
// aside, where nothing writes to it any more, the project starts a new
// one, and what can still be read of it is taken into that
// (CBackupDb::TakeReadableRows).

#include "geo_string.h"

// True when the file exists, is a regular file, and is no sound SQLite
// database. It is opened
// for writing before it is judged, so that a journal left beside it by a
// commit cut short rolls the commit back first (a connection that only
// reads cannot, and answers that it cannot); a file that cannot be
// written or read just now (a read-only card) is not called damaged.
bool IsDamagedBackup(const Geo_string& path);

// Moves the file, and a journal of it, to the first free name of
// "<path><suffix>", "<path><suffix>2", ...; answers that name, or empty
// when the file could not be moved.
inline constexpr const char* kDamagedSuffix = ".damaged";
Geo_string SetBackupAside(const Geo_string& path, const char* suffix = kDamagedSuffix);
