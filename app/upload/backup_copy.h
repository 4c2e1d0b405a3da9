#pragma once
// While a project's backup database refuses writes (its file or its card
// is read-only, full, failing or damaged), the upload queue keeps the
// backup in a copy in the program folder (its name and what it says of
// itself: stores/backup_copy_file.h), and the copy takes every write,
// recording each as an edit (backup_edits.h); once the backup can be
// written again, or at the project's next opening, the backup takes its
// copies by making their edits in the order made, remembers them, and
// they go. The backup takes no write of its own while a copy of it waits:
// the copy goes on taking them. A copy joins only the backup it was made
// of, once: a copy whose backup is gone or is another file now is set
// aside, and the user told of its rows. A program that ends or dies
// meanwhile loses no record: the copy is where its rows wait.

#include <cstdint>
#include <vector>

#include "geo_string.h"
#include "settings/task_type.h"
#include "stores/backup_copy_file.h"
#include "upload/backup_db.h"

// Writes the copy of the backup at `backupPath` at `copyPath`, through a
// file beside it that takes the copy's name only once it is complete and
// on the disk: `backup` whole (as it was last committed, when a commit
// cut short cannot be rolled back on its card), or an empty copy when it
// is null or cannot be read; it names the backup's identity as read of
// it, else `knownIdentity` (0: not known). False (nothing at `copyPath`
// changed) when it could not be written.
bool MakeBackupCopy(CBackupDb* backup, const Geo_string& backupPath, std::int64_t knownIdentity,
                    const Geo_string& copyPath);

// Fills `successor` with the rows that can still be read of the damaged
// copy at `damaged`, as a copy of the backup at `backupPath` that says of
// itself what the damaged copy said, as far as that can be read; what it
// took. Throws when the successor cannot be written.
TakenRows TakeRowsOfDamagedCopy(const Geo_string& damaged, const Geo_string& backupPath,
                                const Geo_string& successor, TaskType taskType);

// Sets aside the copy at `copyPath` of a backup that is gone or is another
// file now, its rows never taken: moved to "<copy>.aside" (where it stays
// when it cannot be moved), and the user told of its project, its rows and
// where they are.
void SetCopyOfAnotherBackupAside(const Geo_string& copyPath, const BackupCopyRecord& record);
inline constexpr const wchar_t* kCopyOfAnotherBackup =
    L"工程%ls（%ls）的备份数据库已不是其副本所属的那一个，副本中%d条未发送的数据不再自动发送，"
    L"已保存在%ls。";
inline constexpr const char* kSetAsideSuffix = ".aside";

// A copy its backup took goes; one that cannot be deleted now is
// remembered as taken, and goes later.
void DeleteTakenCopy(const Geo_string& copyPath, std::int64_t identity);

// At the first opening, once the project opened took its own copies:
// looks after every other copy in the program folder. A rescue a kill cut
// short is finished; a copy taken goes; a copy of another backup is set
// aside (SetCopyOfAnotherBackupAside); the user is told of each damaged
// copy, with the records that can be read of it, and of each copy whose
// project is no longer where its backup was, nor under `projectsFolder`
// (the data root reached under another path): the project, its folder,
// the rows that wait and the copy that holds them. Those copies stay;
// they go back into the project's backup when the project is there again
// and opened.
void LookAfterBackupCopies(const Geo_string& projectsFolder);
inline constexpr const wchar_t* kCopyLeftBehind =
    L"工程%ls已不在原处（%ls），其%d条未发送的数据保存在%ls，放回该工程并打开后将自动发送。";
inline constexpr const wchar_t* kDamagedCopyLeftBehind =
    L"备份数据库的副本%ls已损坏（工程%ls），可读出的%d条未发送数据将在该工程打开时重新发送，"
    L"其余记录无法读出。";
