#pragma once
// The defect records the defect dialogs hand to the upload queue, which
// keeps each in the backup database until the server confirms it and sends
// it as a Comm_Defect (kMsgDefect, or kMsgDefectRepair in repair work) with
// its photo.

#include <cstdint>
#include <functional>

#include "comm_line_records.h"
#include "defects/fault_record.h"
#include "geo_string.h"

class IFaultWork;

// What one record says; the photo is a file name in the project folder.
struct FaultUpload {
  Geo_string layerName;
  std::uint32_t geoId = 0;     // the pole or tower; the defect in a repair
  std::uint32_t faultId = 0;   // the defect
  Geo_string faultInfo;        // the joined defect text, or the repair state
  std::int16_t operation = 0;  // 0 new (and repaired), 1 deleted, 2 changed
  Geo_string pictureName;      // empty: no photo
};

// The record of a defect of the layer as `record` holds it.
FaultUpload FaultRecordUpload(const Geo_string& layerName, std::int32_t faultId,
                              const FaultRecord& record, std::int16_t operation);

// The record of a defect's repair: an addition under the defect's own id,
// its text the repair state.
FaultUpload RepairRecordUpload(const Geo_string& layerName, std::int32_t faultId,
                               const Geo_string& pictureName);

// The record queued for upload: the terminal's id and the open project's
// name filled in, the photo block sized for its photo.
void QueueFaultUpload(IFaultWork& work, const FaultUpload& upload);

// The deletion of a defect: queued and kept like every defect record, so
// it reaches the server after any add or change of it that went before;
// the add and change rows not yet confirmed are dropped, since they would
// bring the deleted defect back.
void SendFaultDelete(IFaultWork& work, const Geo_string& layerName, std::int32_t faultId);

// A defect's edit in the defect database made by `write`, noted in the
// backup database first, so that an edit the program dies in before its
// record is queued is queued at the next opening (RecoverFaultEdits); the
// note goes when `write` fails. `edit` is the record the edit will queue;
// a new defect (operation 0) is noted by the highest id its layer held,
// its own id being unknown yet. What `write` answers.
bool WriteFaultEdit(IFaultWork& work, const FaultUpload& edit, const std::function<bool()>& write);
// A repair's confirmation in the defect database made by `write`, noted
// and ended as WriteFaultEdit does with an edit; `repair` is the record it
// will queue.
bool WriteRepair(IFaultWork& work, const FaultUpload& repair, const std::function<bool()>& write);

// Once the defect store is open: the edits noted and never queued are
// queued as the defect database holds them, where it took them: the
// defects it gained after a new one's note, a change it holds, a deletion
// it made, a repair it holds with the photo noted. Then the notes go.
void RecoverFaultEdits(IFaultWork& work);
