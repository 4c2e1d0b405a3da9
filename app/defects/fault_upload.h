#pragma once
// The defect records the defect dialogs hand to the upload queue, which
// keeps each in the backup database until the server confirms it and sends
// it as a Comm_Defect (type 30, or 31 in repair work) with its photo.

#include <cstdint>

#include "comm_line_records.h"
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

// The record queued for upload: the terminal's id and the open project's
// name filled in, the photo block sized for its photo.
void QueueFaultUpload(IFaultWork& work, const FaultUpload& upload);

// The deletion of a defect: queued and kept like every defect record, so
// it reaches the server after any add or change of it that went before;
// the add and change rows not yet confirmed are dropped, since they would
// bring the deleted defect back.
void SendFaultDelete(IFaultWork& work, const Geo_string& layerName, std::int32_t faultId);
