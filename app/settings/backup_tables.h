#pragma once
// The tables of a project's backup database (project_files.h): named here,
// below the folders that keep the backup (upload) and look into it before
// a project folder goes (tasks); their columns and rules are laid out at
// the top of upload/backup_db.cpp.

inline constexpr const char* kBackupGatherTable = "BACKUP_GATHER";
inline constexpr const char* kBackupShapeTable = "BACKUP_GATHER_DATA";
inline constexpr const char* kBackupGatherEditTable = "BACKUP_GATHER_EDIT";
inline constexpr const char* kBackupInspectTable = "BACKUP_INSPECT";
inline constexpr const char* kBackupInPlaceTable = "BACKUP_INPLACE";
inline constexpr const char* kBackupRepairTable = "BACKUP_REPAIR";
inline constexpr const char* kBackupFaultEditTable = "BACKUP_FAULT_EDIT";
