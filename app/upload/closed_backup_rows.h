#pragma once
// The server's confirmation of a record whose project was closed while it
// travelled: the row ends in that project's backup at once, so that the
// record is not sent again at the project's next opening.

#include "geo_string.h"
#include "upload/record_revisions.h"

// Ends the record of `dataId` in the backup `edit` was handed in for. False
// when the backup takes no write now: a copy of it waits to join it (and
// until it joined the backup takes nothing), it is gone, damaged or only
// reads. The confirmation then waits for the project's next opening.
bool EndRowInClosedBackup(const RecordEdit& edit, const Geo_string& dataId);
