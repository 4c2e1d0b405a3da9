#pragma once
// The upload frames of collected features (13) and of inspection and
// repair records (30, 31), streamed with their photo records straight onto
// the server link's socket. Their bytes are described in upload_frames.cpp.

#include <cstdint>
#include <functional>

#include "comm_defect_records.h"
#include "comm_geometry_records.h"
#include "comm_line_records.h"
#include "upload/upload_records.h"

class CMapComm;
class PhotoPack;

// The wire record of a collected feature, with `photoBytes` announced for
// the photo records that follow it.
Comm_GeoMetry GeoMetryRecord(const GatherRecord& record, std::uint32_t photoBytes);
// The defect record as it goes out before `photoBytes` of photo records:
// its blob's length field counts them too.
Comm_Defect DefectWireRecord(const Comm_Defect& record, std::uint32_t photoBytes);

enum class UploadSend {
  kLockBusy,  // the send lock was not free within 1 ms: nothing went out
  kSent,      // the whole frame went out
  kBroken,    // not whole: a send failed or a photo fell short (the connection
              // is dropped), or the frame outgrew its length field
};

// Takes the link's send lock (1 ms) and sends the frame of `record` of
// `type` (sequence 0, to the server) with `photos` streamed after it,
// completing the XOR byte as they go; releases the lock. `starting` is
// told the connection the frame goes on (CMapComm::heldConnection) once
// the lock is held, before the first byte. A frame that cannot be
// finished leaves no whole frame behind: the link drops the connection it
// was going out on.
UploadSend SendUploadFrame(CMapComm& link, const Comm_AttachedLayout& layout, std::uint16_t type,
                           const void* record, PhotoPack& photos,
                           const std::function<void(std::uint32_t connection)>& starting);
