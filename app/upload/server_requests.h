#pragma once
// The requests of the login, the upload queue and the task exchange: each
// record goes out as one frame through server_frames.h, with the link's
// terminal id and next sequence number. The builders do not look at the
// connection: a frame queued while the link is down is dropped by its send
// step. A null link appends nothing and answers false; the caller's record
// is never changed.

#include <cstddef>
#include <cstdint>
#include <span>

#include "comm_defect_records.h"
#include "comm_msghead.h"
#include "comm_session_records.h"
#include "comm_task_data_records.h"
#include "geo_string.h"

class CMapComm;

// Bytes of the password the server reads; the field's last 4 stay zero.
constexpr std::size_t kLoginPasswordBytes = 28;

// The login record of a user name and password, each cut at a whole
// character to what its field carries.
Comm_Login LoginRecord(const Geo_string& userName, const Geo_string& password);
// The send-status request for the open project.
Comm_DataSendInfo_Request CheckRequestRecord(const Geo_string& projectName);

// The whole frames of the login (59 bytes), the send-status request (529)
// and the arrival report (283) with `head`'s type, sequence and ids, written
// into `out`: the byte count, or 0 when `out` is shorter. The password goes
// out as at most its first 28 bytes, cut at a whole character.
std::size_t PackLoginFrame(std::span<std::uint8_t> out, const Comm_MsgHead& head,
                           const Comm_Login& login);
std::size_t PackCheckSendRequest(std::span<std::uint8_t> out, const Comm_MsgHead& head,
                                 const Comm_DataSendInfo_Request& request);
std::size_t BuildInPlaceFrame(std::span<std::uint8_t> out, const Comm_MsgHead& head,
                              const Comm_Defect_InPlace& report);

// The password travels in the clear, as the server reads it; neither the
// frame nor the password is ever logged.
bool SendLoginData(CMapComm* link, std::uint16_t idTo, std::uint16_t type, const Comm_Login& login);
bool SendCheckRequest(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                      const Comm_DataSendInfo_Request& request);
// Also called by the upload queue's sender thread while it holds the link's
// send lock.
bool SendInPlaceData(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                     const Comm_Defect_InPlace& report);
bool SendTaskQuery(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                   const Comm_TaskQuery& query);
// Head fields and the attached blob; the blob's length field goes out as
// the blob's size.
bool SendTaskDownload(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                      const Comm_DownTask& request);
bool SendTaskSubmit(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                    const Comm_UpTaskAck& submit);
