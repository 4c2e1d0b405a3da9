#pragma once
// A backup database (or its copy) that SQLite cannot read whole
// (overwritten, cut short) would take no record and lose the ones it held
// in silence: it is moved aside, where nothing writes to it any more, a
// new one takes its place, and what can still be read of it is taken into
// that (CBackupDb::TakeReadableRows).

#include <functional>
#include <optional>

#include "geo_string.h"
#include "upload/backup_db.h"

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

// What the rescue of a damaged file tells the user: where the damaged file
// went, and the records read of it that go again.
struct RescueNote {
  Geo_string aside;
  int records = 0;
  bool whole = false;  // every record read
};

enum class Rescue {
  kDone,      // the successor holds the damaged file's name, and its note
  kNotTaken,  // the successor could not take the rows (its card refused
              // them): the damaged file stays, its rows for a later try
  kNotMoved,  // the damaged file could not be moved aside: it stays
};
// Rescues the damaged file at `path`: `take` fills the successor it is
// given ("<path>.rescue", beside the damaged file) with what can be read
// of it; the successor notes where the damaged file goes and what it
// took, reaches the disk, and only then is the damaged file moved aside
// and the successor given its name. A kill at any step leaves either the
// damaged file at its path (a successor beside it is made anew) or the
// successor whole beside the damaged file's new name, which the next
// opening puts in place (FinishRescue).
Rescue RescueDamagedFile(const Geo_string& path,
                         const std::function<TakenRows(const Geo_string& successor)>& take);
// At an opening, before the file at `path` is judged: a rescue a kill cut
// short is finished, or its half-made successor goes.
void FinishRescue(const Geo_string& path);
// The note a rescued file carries until the user is told of it.
std::optional<RescueNote> ReadRescueNote(const Geo_string& path);
// Once the user was told, the note goes; when the file cannot be written
// now, or the program dies before, it is told again at the next opening.
void DropRescueNote(const Geo_string& path);

// Deletes the database file at `path` and the journal beside it, which
// would otherwise roll back into a new file of the same name.
void DeleteDatabaseFile(const Geo_string& path);
