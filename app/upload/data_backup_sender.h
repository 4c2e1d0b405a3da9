#pragma once
// The upload queue of the network working mode: every record that must
// reach the data server (collected features, inspection and repair
// records, arrival reports) waits in one of four queues for the sender
// thread, in the project's backup database until the server confirms it,
// and in the pending map, from which the re-queue timer sends it again
// while no confirmation comes.
//
// Threads: everything but the sender thread runs on the user-interface
// thread; the pending map and the database are used there only. The
// thread reads the queues, the link, the task type and the stop flag.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "geo_string.h"
#include "geo_sync.h"
#include "geo_thread.h"
#include "itf_vector_feature.h"
#include "settings/task_type.h"
#include "upload/backup_db.h"
#include "upload/record_revisions.h"
#include "upload/sent_revisions.h"
#include "upload/upload_records.h"

class CListCtrlCl;
class CMapComm;
class CWorkspaceMgr;

class CDataBackupSender {
 public:
  CDataBackupSender() = default;
  ~CDataBackupSender();
  CDataBackupSender(const CDataBackupSender&) = delete;
  CDataBackupSender& operator=(const CDataBackupSender&) = delete;

  // Starts the sender thread on the frame's link; once, in network mode.
  void Start(CMapComm* link);
  // Ends the thread (waking it from its sleep and waiting for it), then
  // closes the database and empties the queues and the pending map.
  void Stop();
  bool IsStarted() const { return m_threadRunning; }
  // The login answer said yes: the thread, asleep while the link was
  // logged out, looks at its queues now instead of at the end of its sleep.
  void OnLoggedIn();
  // How long an idle thread sleeps between looks, logged in and logged out.
  void SetIdleSleeps(std::uint32_t loggedInMs, std::uint32_t loggedOutMs);

  // The open project's backup: its folder, name, task type and database;
  // what the database holds becomes pending, the queues are emptied. A
  // damaged database is moved aside and a new one started, which takes
  // what can still be read of it (and keeps its identity); the user is
  // told how many records that was, and when some could not be read. A
  // rescue a kill cut short is finished first. A database that cannot be
  // written (a read-only file or card) is said at once. The copies that
  // runs left of a backup that refused writes (backup_copy.h), under
  // whatever path the backup was reached, hold its latest edits: the
  // backup takes them, or the copy goes on taking its place; a damaged
  // copy is rescued as a damaged backup is. A copy joins only the backup it
  // was made of: one of another backup is set aside, and the user told.
  // The first opening then looks after every other copy
  // (LookAfterBackupCopies).
  void Open(CWorkspaceMgr* workspace);
  // Every second of the frame's server pump: makes the backup writes
  // refused before, then counts the pending records' idle, logged-in
  // seconds and sends again those whose interval is up.
  void OnTimer(std::uint32_t seconds);
  // The records whose rows neither the backup nor its copy took, after one
  // more try: they live in memory only, and an exit now would lose them.
  int RecordsOnlyInMemory();
  // Before the program ends or another project takes the open one's
  // place, which would lose those records: true when there are none, or
  // when the user, asked `question` (a "%d" for their count), lets them go.
  bool MayDropRecordsOnlyInMemory(const wchar_t* question);
  // The question before another project is opened or made.
  static constexpr const wchar_t* kUnbackedAtProjectChange =
      L"%d条数据尚未备份，关闭当前工程将丢失这些数据；可腾出存储空间或解除只读后再换工程。"
      L"是否仍要关闭当前工程？";

  // What the user is told when the backup could not take a record's row,
  // by the reason: the row went into the backup's copy, where it outlives
  // the program, or waits in memory alone with the others there (their
  // count), lost if the program dies; it is written into the backup once
  // the card takes it. And at the opening of a backup that cannot be
  // written.
  static constexpr const wchar_t* kRowInCopyCardFull =
      L"存储卡已满，该数据已暂存于备份副本，腾出空间后将自动补存。";
  static constexpr const wchar_t* kRowInCopyReadOnly =
      L"备份数据库只读，该数据已暂存于备份副本，可写后将自动补存。";
  static constexpr const wchar_t* kRowInCopy =
      L"备份数据库无法写入，该数据已暂存于备份副本，可写后将自动补存。";
  static constexpr const wchar_t* kRowInMemoryCardFull =
      L"存储卡已满，该数据暂未备份，仅存于内存（共%d条），关机或程序中止将丢失；"
      L"腾出空间后将自动补存。";
  static constexpr const wchar_t* kRowInMemoryReadOnly =
      L"备份数据库只读，该数据暂未备份，仅存于内存（共%d条），关机或程序中止将丢失；"
      L"可写后将自动补存。";
  static constexpr const wchar_t* kRowInMemory =
      L"该数据暂未备份，仅存于内存（共%d条），关机或程序中止将丢失；可写后将自动补存。";
  static constexpr const wchar_t* kBackupDamagedNotMoved =
      L"备份数据库已损坏，且无法移开；新数据暂不写入备份数据库，可移开后将自动补存。";
  static constexpr const wchar_t* kBackupReadOnly =
      L"备份数据库只读，新数据暂不能备份，可写后将自动补存。";
  // A damaged backup or copy set aside (its new name) and the records read
  // of it, all of them or not.
  static constexpr const wchar_t* kBackupDamagedTaken =
      L"备份数据库已损坏，已另存为%ls，并新建备份数据库；从中读出的%d条记录将重新发送。";
  static constexpr const wchar_t* kBackupDamagedPartlyTaken =
      L"备份数据库已损坏，已另存为%ls，并新建备份数据库；从中读出的%d条记录将重新发送，"
      L"其余记录无法读出，未能发送。";
  static constexpr const wchar_t* kCopyDamagedTaken =
      L"备份数据库的副本已损坏，已另存为%ls；从中读出的%d条记录将重新发送。";
  static constexpr const wchar_t* kCopyDamagedPartlyTaken =
      L"备份数据库的副本已损坏，已另存为%ls；从中读出的%d条记录将重新发送，其余记录无法读出，"
      L"未能发送。";

  // The entry points that queue records; each does nothing without an open
  // project. A collected feature (its reference is taken over) answers
  // whether it was read, queued and stored: a record whose row the card
  // refuses (full, read-only) is still queued and goes from memory, its
  // row waits in memory until the card takes it, and the user is told. A
  // deletion (operation 1) is read from the feature as it is held, so it
  // is queued after its feature left the layer; other records only while
  // the layer holds it.
  bool QueueGatherFeature(korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> feature,
                          std::int16_t operation, std::uint32_t ledgerId, std::uint32_t fixTime);
  void QueueInspectRecord(const Comm_Defect& record, const std::vector<Geo_string>& photoPaths);
  // Around a collected feature's edit in the layer: noted before the layer
  // is written (an addition without its feature, a deletion with the
  // feature as it is), ended by QueueGatherFeature or, when the layer
  // refuses the edit, by DropEditNote. A note the next opening finds is
  // an edit the program died in: what the layer kept of it is queued then.
  // False when a full card takes the note neither into the backup nor
  // into its copy: the edit must not be made then.
  bool NoteGatherEdit(const Geo_string& layerName,
                      const korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>& feature,
                      std::int16_t operation, std::uint32_t fixTime);
  void DropEditNote(const Geo_string& layerName);
  // Around a defect's edit in the defect database, likewise: noted before
  // it is written, ended by the defect's record or by DropEditNote.
  void NoteDefectEdit(const DefectRow& note);
  // The defect edits the program died in, for the defect work to queue
  // what the defect database kept of them; none while no backup is open.
  std::vector<DefectRow> DefectEditNotes();
  void QueueInPlace(const Comm_Defect_InPlace& record);

  // Arrival reports, sent or not.
  bool HasInPlaceReport(const Geo_string& layerName, std::uint32_t featureId);
  bool GetLayerGeoIds(const Geo_string& layerName, std::vector<std::uint32_t>& ids);

  // The server confirmed the record of `dataId`, or the user took it out of
  // the upload: its row, pending entry and queued copies go; an arrival
  // report is marked sent and keeps its row. A row the card will not let
  // go yet goes once it does.
  bool DeleteRecord(const Geo_string& dataId);
  // The server's confirmation of `dataId` that came on the link's
  // `connection` (CMapComm::receivedConnection): it is for the first edit
  // of that data id sent on that connection and not yet confirmed, of
  // whichever project. The record goes only when that edit is the one its
  // backup holds; one edited again after it was sent stays for the
  // confirmation of its own copy. A record of a project closed meanwhile
  // ends in that project's backup, or, while that backup takes no write
  // (closed_backup_rows.h), at the project's next opening in the run.
  // True when a record ended; nothing ends without an edit on its way on
  // that connection.
  bool ConfirmRecord(const Geo_string& dataId, std::uint32_t connection);
  bool MarkInPlaceSent(const Geo_string& dataId);

  // The unsent-data list: its columns by the task type, then the records
  // the backup database (or its copy) still holds, in its order, and those
  // whose rows wait in memory alone; false, the list empty, while no
  // backup is open and none waits in memory. Column 0 names the record's
  // kind.
  void SetupUnsentList(CListCtrlCl& list) const;
  bool FillUnsentList(CListCtrlCl& list);
  // The kind, layer and feature columns share what the list shows beside
  // the room of its vertical scroll bar, so that their titles show whole
  // and the columns after them come in by the sideways scroll bar; called
  // again whenever the list's width changes.
  static void FitUnsentColumns(CListCtrlCl& list);
  static constexpr const wchar_t* kUnsentGather = L"采集数据";
  static constexpr const wchar_t* kUnsentDefect = L"缺陷数据";
  static constexpr const wchar_t* kUnsentInPlace = L"巡检到位";
  enum UnsentColumn {
    kUnsentKindColumn,
    kUnsentDataIdColumn,  // hidden
    kUnsentLayerColumn,
    kUnsentFeatureColumn,
    kUnsentLinkColumn,  // ledger row or defect id
    kUnsentOperationColumn,
  };

  // Loads the record of `dataId` from the database (or from memory, where
  // its row waits) and queues it again; false when nothing was queued.
  bool Requeue(const Geo_string& dataId);

  // What the sender thread and the unsent-data list work on.
  SendQueue<GatherSendItem>& GatherQueue() { return m_gatherQueue; }
  SendQueue<DefectSendItem>& InspectQueue() { return m_inspectQueue; }
  SendQueue<Comm_Defect_InPlace>& InPlaceQueue() { return m_inPlaceQueue; }
  SendQueue<DefectSendItem>& RepairQueue() { return m_repairQueue; }
  const std::map<Geo_string, PendingEntry>& Pending() const { return m_pending; }
  TaskType GetTaskType() const { return m_taskType; }
  const char* GetTable() const { return m_table; }

 private:
  static std::uint32_t SendWorkerEntry(void* self);
  void SendWorker();
  // One step of a pass each: true when it took an item from its queue.
  bool SendGatherStep();
  bool SendInPlaceStep();
  bool SendInspectStep();
  bool SendRepairStep();
  bool SendDefectStep(SendQueue<DefectSendItem>& queue, std::uint16_t type);
  // Takes an item of `queue` and sends it with `send`; false when the queue
  // stayed empty.
  template <class Item, class Send>
  bool SendStep(SendQueue<Item>& queue, Send send);
  // One record with its photos; false when it did not go out whole.
  bool SendDataRecord(const GatherSendItem& item);
  bool SendDefectRecord(const DefectSendItem& item, std::uint16_t type);

  // Empties the queues (the sender thread puts back nothing it holds) and
  // the pending map. What is known of the records' edits, handed in and
  // sent, stays for the confirmations still on their way.
  void ForgetRecords();
  void LoadPending();
  // Registers the database's records as pending, those pending already
  // keeping their entries.
  void AddStoredPending();
  void RecoverGatherEdits();
  // Where a backup write went.
  enum class BackupWrite {
    kMade,     // into the backup
    kInCopy,   // into the copy that takes the place of a backup that only reads
    kRefused,  // nowhere yet: kept in memory, for WriteRefused
  };
  // Makes `edit` on the backup database after the writes it refused
  // before: on the backup, or on its copy while the backup refuses writes.
  // Whatever the backup's error, damage included, the edit goes into the
  // copy; one the copy refuses as well (a copy that cannot be made or
  // written) is kept, in its turn, for WriteRefused.
  BackupWrite WriteBackup(BackupEdit edit);
  // Makes the refused writes, in their order, opening the database anew
  // first while it could only be read (its card may take writes again);
  // those the backup refuses, for whatever reason, go into its copy, made
  // at the first of them. Puts the copy's edits back into the backup once
  // it takes writes. True when no write is left.
  bool WriteRefused();
  // The refused writes on the database open now, up to the first it
  // refuses; true when none is left.
  bool MakeRefusedWrites();
  void ReopenBackup();
  // The open backup's identity, known for the copy made of it when it can
  // no longer be read.
  void KnowBackupIdentity();
  // The backup refuses writes: its rows go on in a copy, made of it (or
  // empty, when it cannot be read); false when no copy could be made.
  bool MoveToCopy();
  // The backup takes writes again: it takes the copy in use and every
  // other copy of it that waits, and they go; a copy in use that is not
  // of it (the backup was deleted or replaced meanwhile) is set aside.
  // False while it takes no writes.
  bool WriteCopyBack();
  // The copies of the backup at the open project's path that wait for it,
  // `backup` (null: not open) carrying `identity`: a copy it took goes, a
  // copy at its copy path that is another backup's is set aside, and one
  // that cannot say whose it is stays where it is, told of at the start.
  std::vector<Geo_string> WaitingCopies(CBackupDb* backup, std::int64_t identity);
  // The backup takes the copies (CBackupDb::TakeCopies), which then go;
  // false, none taken, while it cannot write them.
  bool JoinCopies(CBackupDb& backup, const std::vector<Geo_string>& copies);
  // Tells the user a record's row did not go into the backup, and why.
  void TellRowRefused(BackupWrite result) const;
  // Writes the row of a record (WriteBackup) and tells the user when the
  // backup did not take it; false when it waits in memory.
  bool StoreRecordRow(BackupEdit edit);
  // Stores and queues a collected feature's record; the feature at its id
  // as the layer holds it, for QueueLayerFeature.
  bool QueueGatherShape(const GatherRow& row, const GatherShape& shape);
  bool QueueLayerFeature(const Geo_string& layerName, std::uint32_t id, std::int16_t operation,
                         std::uint32_t recordTime);
  // A record's time from the caller's local fix time.
  static std::uint32_t RecordTime(std::uint32_t fixTime);
  // At the opening: the copies of the backup that runs left hold its
  // latest edits: the backup takes them, or the copy at its own path (else
  // the newest) takes its place while the backup refuses writes.
  void TakeUpCopies();
  // Rescues the damaged copy at the open backup's copy path
  // (RescueDamagedFile): what can be read of it goes on in a new copy.
  void RescueDamagedCopy();
  // The records a damaged copy's rescue sends again: those read of it, and,
  // when its edits could not all be read, the backup's as well.
  int RecordsSentAgain(const TakenRows& taken, const Geo_string& successor);
  // Moves the damaged backup aside for a new database, which took what can
  // be read of it and keeps its identity; when the card takes no rows now,
  // or the file cannot be moved, the damaged file stays, its rows for the
  // next opening, and the copy takes the writes meanwhile. False when it
  // could not be moved (and the user was told so).
  bool SetDamagedBackupAside();
  // The identity the copies of the open backup's path say their backup
  // carried: a damaged backup whose own cannot be read carried it.
  std::int64_t IdentityNamedByCopies();
  // Tells the user of a rescue done at this opening or before it (its
  // note, ReadRescueNote), of the backup or of its copy.
  void TellRescue(const Geo_string& path, bool copy);
  // The refused writes in memory: the last that stores the record of
  // `dataId`; null when none does.
  const BackupEdit* RefusedStoreOf(const Geo_string& dataId) const;
  // The records whose rows neither the backup nor its copy took.
  int CountRecordsOnlyInMemory() const;
  // The data id a queued record is stored and kept pending under.
  static Geo_string QueuedDataId(const GatherRecord& record);
  static Geo_string QueuedDataId(const Comm_Defect& record);
  static Geo_string QueuedDataId(const Comm_Defect_InPlace& record);
  // Queued items of the record leave their queue, and the sender thread
  // does not put back the one it holds. A record edited again drops them
  // too: its older form, put back when the link went down under it, would
  // go out first for nothing.
  void DropQueued(const Geo_string& dataId);
  void AddPending(const Geo_string& dataId, std::uint64_t bytes);
  // Each record handed in is the next edit of its data id in the open
  // project's backup.
  RecordEdit NextEdit(const Geo_string& dataId) {
    return {m_backupPath, m_taskType, m_revisions.Next(m_backupPath, dataId)};
  }
  RecordEdit CurrentEdit(const Geo_string& dataId) const {
    return {m_backupPath, m_taskType, m_revisions.Current(m_backupPath, dataId)};
  }
  // The confirmations kept for the project that opened: their records end
  // unless they were edited again.
  void EndRecordsConfirmedWhileClosed();
  // The entry's interval follows the record as it was loaded again.
  void UpdateInterval(const Geo_string& dataId, std::uint64_t bytes);
  // All queues empty and the link's send lock free.
  bool IsIdle();
  const TaskTypeRow& ProjectTaskTypeRow() const { return TaskTypeRowOf(m_taskType); }
  // The queue of defect records of the task type: repairs have their own.
  SendQueue<DefectSendItem>& DefectQueue() {
    return ProjectTaskTypeRow().records == TaskRecords::Repairs ? m_repairQueue : m_inspectQueue;
  }

  bool StoreGatherRecord(const GatherRecord& record, const Geo_string& photoNames,
                         const GatherShape& shape);
  bool StoreDefectRecord(const Comm_Defect& record, const std::vector<Geo_string>& photoPaths);
  bool LoadGatherRecord(const Geo_string& dataId, GatherSendItem& item);
  bool LoadDefectRecord(const Geo_string& dataId, DefectSendItem& item);
  bool LoadInPlaceRecord(const Geo_string& dataId, Comm_Defect_InPlace& record);
  void FillGatherRecord(const GatherRow& row, const GatherShape& shape, GatherSendItem& item) const;

  CMapComm* m_link = nullptr;                    // the frame's, set by Start
  std::map<Geo_string, PendingEntry> m_pending;  // by data id
  RecordRevisions m_revisions;                   // of every project opened in the run
  SentRevisions m_sent;
  // Confirmations of records of closed projects whose backups took no
  // write, by data id, for their next opening.
  std::vector<std::pair<Geo_string, RecordEdit>> m_confirmedWhileClosed;
  std::atomic<bool> m_stop{false};
  SendQueue<GatherSendItem> m_gatherQueue;
  SendQueue<DefectSendItem> m_inspectQueue;
  SendQueue<Comm_Defect_InPlace> m_inPlaceQueue;
  SendQueue<DefectSendItem> m_repairQueue;
  std::unique_ptr<CBackupDb> m_db;  // null while closed
  bool m_dbOpen = false;
  Geo_string m_backupPath;  // of the open project
  // Backup writes refused by the backup and its copy alike, oldest first;
  // they are of the open project's database, and their records are
  // pending (and queued) meanwhile.
  std::deque<BackupEdit> m_refusedWrites;
  int m_refusal = 0;                  // SQLite's code of the last refusal
  Geo_string m_copyPath;              // of the open project's backup (backup_copy.h)
  std::int64_t m_backupIdentity = 0;  // of the open project's backup; 0: not known
  bool m_onCopy = false;              // m_db is the copy: the backup refuses writes
  // A write found the backup damaged: it takes nothing more until the next
  // opening sets it aside.
  bool m_backupDamaged = false;
  bool m_copiesLookedAfter = false;  // at the first opening
  // The database's records could not be read at the opening; they become
  // pending once they can.
  bool m_storedPendingUnread = false;
  bool m_opening = false;                // within Open, whose own word covers refused rows
  CWorkspaceMgr* m_workspace = nullptr;  // the view's, set by Open
  Geo_string m_projectFolder;
  Geo_string m_projectName;
  std::atomic<TaskType> m_taskType{kCollectionTask};  // the open project's
  const char* m_table = kBackupGatherTable;           // the task type's records; null: none
  Geo_ThreadHandle m_thread{};
  bool m_threadRunning = false;
  Geo_Event m_wakeEvent{false};  // cuts the thread's sleep short: a stop or a login
  // An idle logged-in thread looks again soon; without a login there is
  // nothing to do until one comes, which wakes it.
  std::atomic<std::uint32_t> m_loggedInSleepMs{2000};
  std::atomic<std::uint32_t> m_loggedOutSleepMs{5000};
};
