#pragma once
// A storage card that fills up, turns read-only or fails under the program,
// with no root and no file system of its own, whose power fails at a chosen
// rename, deletion or byte, or that damaged a file: this shared library, linked into a
// test program, comes before the C library in the search order, so every
// write of the process (ours, SQLite's, the engine's; the sanitizers'
// interceptors hand theirs on to it) passes through it first. Writes that
// reach files under the folder given fail as the card would fail them; all
// others, and every call while nothing is set, go straight on.
//
// Space is counted as the sizes of the files under the folder: a write, a
// truncation or an allocation that would make them larger than they were
// when the free space was given, plus that space, fails with ENOSPC (whole:
// nothing of it is written), and files deleted or cut shorter give their
// room back. statvfs of a path under the folder answers the room left.
//
// Rules of different paths hold together (a backup file read-only, the
// folder of its copies full); a rule set for a path takes the place of the
// one it had.

extern "C" {

// Files under `folder` may grow by `freeBytes` bytes in all from now on.
void CardFaults_SetFreeSpace(const char* folder, unsigned long long freeBytes);
// Under `path` (a folder or one file) nothing may be opened for writing,
// written, cut, deleted or renamed: EROFS, as on a card remounted
// read-only. Files open for writing before fail their writes as well.
void CardFaults_SetReadOnly(const char* path);
// Under `path` (a folder or one file) the card fails every change: writes,
// syncs, cutting, making, deleting and renaming fail with EIO, as on a card
// whose blocks no longer take data. Files that are there still open, for
// writing as well, and read.
void CardFaults_SetFailing(const char* path);
// The card damaged page `page` (1: the first) of the SQLite file `file`:
// it is overwritten with garbage, past every rule, and for a page after the
// first the file change counter moves on, as after another process's
// commit, so that a connection holding the file reads its pages again and
// meets the damage. 1 when the page was there and is damaged, 0 when not.
int CardFaults_DamagePage(const char* file, unsigned page);
// The power fails under `folder`, as a dead battery ends the program
// mid-work: the process is killed (SIGKILL) right after the `nth` rename
// from now whose old or new name lies under it (1: the next one). Until
// then renames go on.
void CardFaults_KillAfterRename(const char* folder, unsigned nth);
// The same, once `bytes` bytes in all have been written from now to files
// under `folder` by write(): the write that reaches that count writes only
// up to it, so a file is cut where the power failed.
void CardFaults_KillAtWrittenBytes(const char* folder, unsigned long long bytes);
// The same, right after the `nth` deletion (unlink) from now of a file
// under `folder`: a journal deleted at a commit, a file taken away.
void CardFaults_KillAfterUnlink(const char* folder, unsigned nth);
// The card as it was: no limit, writable, sound, no power failure due.
void CardFaults_Clear();
// Writes refused since the last setting, of either kind.
unsigned long long CardFaults_Refused();
}
