// The upload frames. Each is a server frame ('{', 12-byte big-endian
// header, body, XOR of header and body, '}') with sequence number 0, sent
// directly on the link's socket while the sender holds its send lock.
//
// kMsgGeoMetry, a collected feature (body of 314 bytes, then its blocks):
//   0    32   the geometry's envelope: four doubles left, top, right,
//             bottom, little-endian, as they lie in memory
//   32   128  layer name, GBK, zero-padded
//   160  128  project name, GBK, zero-padded
//   288  4    feature id       (numbers big-endian)
//   292  4    ledger id
//   296  4    G, bytes of the geometry
//   300  4    A, bytes of the attribute text
//   304  4    P, bytes of the photo records
//   308  4    fix time, UTC seconds
//   312  2    operation: 0 add, 1 delete, 2 modify
//   314  G    the geometry as WKB
//   ...  A    "name*#*type*#*value" of every field joined by "*#*", GBK,
//             and its zero
//   ...  P    the photo records (photo_pack.h)
//
// kMsgDefect (inspection) and kMsgDefectRepair (repair): the defect
// record's 1342 fixed bytes, whose last u32 counts what follows them, then
// its blob and the photo records.
//
// The header's length counts the header, the body and every photo record;
// the photos are sized before the header goes out and streamed after it.

#include "upload/upload_frames.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "comm_frame_head.h"
#include "comm_frame_writer.h"
#include "geo_checksum.h"
#include "map_comm.h"
#include "upload/photo_pack.h"

namespace {

// How long the sender waits for the send lock: the timer's steps hold it
// only briefly, and a record not sent now comes back from its row.
constexpr std::uint32_t kLockWaitMs = 1;
constexpr int kXor = 0;  // ByteChecksum's XOR mode

bool Send(CMapComm& link, const std::uint8_t* bytes, std::size_t count) {
  // sendMemery only reads the bytes.
  return link.sendMemery(const_cast<std::uint8_t*>(bytes), static_cast<std::int32_t>(count));
}

}  // namespace

Comm_GeoMetry GeoMetryRecord(const GatherRecord& record, std::uint32_t photoBytes) {
  Comm_GeoMetry wire;
  static_assert(sizeof wire.dataId == sizeof record.envelope);
  std::memcpy(wire.dataId, &record.envelope, sizeof wire.dataId);
  std::memcpy(wire.layerName, record.layerName, sizeof wire.layerName);
  std::memcpy(wire.projectName, record.projectName, sizeof wire.projectName);
  wire.geoId = record.featureId;
  wire.ledgerId = record.ledgerId;
  wire.geometryLength = static_cast<std::uint32_t>(record.geometry.size());
  wire.attributeLength = static_cast<std::uint32_t>(record.attributes.size());
  wire.pictureLength = photoBytes;
  wire.gpsTime = record.time;
  wire.disType = static_cast<std::uint16_t>(record.operation);
  wire.geometry = record.geometry;
  wire.attributes.assign(record.attributes.begin(), record.attributes.end());
  return wire;
}

Comm_Defect DefectWireRecord(const Comm_Defect& record, std::uint32_t photoBytes) {
  Comm_Defect wire = record;
  // One length field covers the blob and the photos after it; a field of
  // the photos alone would make any blob misread the frame.
  wire.dataLength = static_cast<std::uint32_t>(record.data.size()) + photoBytes;
  return wire;
}

UploadSend SendUploadFrame(CMapComm& link, const Comm_AttachedLayout& layout, std::uint16_t type,
                           const void* record, PhotoPack& photos,
                           const std::function<void(std::uint32_t connection)>& starting) {
  if (photos.Size() > std::numeric_limits<std::uint32_t>::max()) return UploadSend::kBroken;
  Comm_MsgHead head;
  head.type = type;
  head.seq = 0;
  head.idFrom = link.getID();
  head.idTo = kCommServerId;
  Comm_FrameStart start;
  try {
    start =
        Comm_WriteAttachedStart(layout, head, record, static_cast<std::uint32_t>(photos.Size()));
  } catch (const std::length_error&) {
    return UploadSend::kBroken;
  }
  if (!link.lockSend(kLockWaitMs)) return UploadSend::kLockBusy;
  starting(link.heldConnection());
  std::uint8_t check = start.checksum;
  bool whole = Send(link, start.bytes.data(), start.bytes.size()) &&
               photos.Stream([&](const std::uint8_t* bytes, std::size_t count) {
                 check ^= ByteChecksum(bytes, static_cast<int>(count), kXor);
                 return Send(link, bytes, count);
               });
  if (whole) {
    const std::uint8_t tail[] = {check, kCommFrameClose};
    whole = Send(link, tail, sizeof tail);
  }
  if (!whole) link.abortSend();
  link.unlockSend();
  return whole ? UploadSend::kSent : UploadSend::kBroken;
}
