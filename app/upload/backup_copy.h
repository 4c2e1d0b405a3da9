#pragma once
// While a project's backup database only reads (its file or its card is
// read-only), the upload queue keeps the backup in a copy in the program
// folder, and the copy takes every write; once the backup can be written
// again, or at the project's next opening, the copy's rows take the place
// of the backup's and the copy goes. A program that ends or dies meanwhile
// loses no record: the copy is where its rows wait.

#include "geo_string.h"

class CBackupDb;

// Where the copy of the backup at `backupPath` is kept: the program
// folder's "BackupCopies", under the project's name and a number drawn
// from the backup's whole path, so that projects of one name on the card
// and in memory keep copies of their own.
Geo_string BackupCopyPath(const Geo_string& backupPath);

// Writes `backup` whole as the copy at `copyPath`, through a file beside
// it that takes the copy's name only once it is complete and on the disk;
// false (nothing at `copyPath`) when it could not be written.
bool MakeBackupCopy(CBackupDb& backup, const Geo_string& copyPath);
