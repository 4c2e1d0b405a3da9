#pragma once
// While a project's backup database refuses writes (its file or its card
// is read-only, full or failing), the upload queue keeps the backup in a
// copy in the program folder (its name and what it says of itself:
// stores/backup_copy_file.h), and the copy takes every write; once the
// backup can be written again, or at the project's next opening, the
// copy's rows go into the backup, which remembers the copy, and the copy
// goes. A program that ends or dies meanwhile loses no record: the copy
// is where its rows wait.

#include <optional>

#include "geo_string.h"
#include "settings/task_type.h"
#include "upload/backup_db.h"

// Writes the copy of the backup at `backupPath` at `copyPath`, through a
// file beside it that takes the copy's name only once it is complete and
// on the disk: `backup` whole, or an empty copy when it is null or cannot
// be read; false (nothing at `copyPath` changed) when it could not be
// written.
bool MakeBackupCopy(CBackupDb* backup, const Geo_string& backupPath, const Geo_string& copyPath);

// Writes, as `MakeBackupCopy` does, a new copy at `copyPath` that holds
// the rows that can still be read of the damaged copy at `damaged`; what
// it took, none when it could not be written.
std::optional<TakenRows> RescueBackupCopy(const Geo_string& damaged, const Geo_string& backupPath,
                                          const Geo_string& copyPath, TaskType taskType);

// Tells the user of each copy in the program folder whose project is no
// longer where its backup was: the project, its folder, the rows that wait
// and the copy that holds them. The copy stays; it goes back into the
// project's backup when the project is there again and opened.
void TellCopiesLeftBehind();
inline constexpr const wchar_t* kCopyLeftBehind =
    L"工程%ls已不在原处（%ls），其%d条未发送的数据保存在%ls，放回该工程并打开后将自动发送。";
