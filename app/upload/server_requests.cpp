/*
 * Fills request records and queues each as one frame on the link. Login, send-status request and
 * arrival report go through PackAndQueue, which runs the matching public packing function on a
 * buffer made for that frame. Task query and task submit need no such step and go through Queue,
 * and the task download uses the attached-data writer because it carries a blob. Receiver id and
 * message type are the caller's choice throughout.
 */
#include "upload/server_requests.h"

#include <cstring>
#include <string>
#include <vector>

#include "geo_gbk_field.h"
#include "upload/server_frames.h"

namespace {

template <class Rec>
bool Queue(CMapComm* link, std::uint16_t idTo, std::uint16_t type, const Rec& record) {
  return link && QueueServerFrame(*link, idTo, type, record);
}

// The frame packed by `Pack` for the link's next header, queued whole.
template <class Rec, std::size_t (*Pack)(std::span<std::uint8_t>, const Comm_MsgHead&, const Rec&)>
bool PackAndQueue(CMapComm* link, std::uint16_t idTo, std::uint16_t type, const Rec& record) {
  if (!link) return false;
  // Exactly one frame long, so a packing function that returns any other count, 0 included, queues
  // nothing. For the login, 59 bytes are allotted and 59 must come back.
  std::vector<std::uint8_t> frame(Comm_LayoutFor<Rec>().length + kCommFrameOverhead);
  return Pack(frame, NextServerHead(*link, idTo, type), record) == frame.size() &&
         QueueServerBytes(*link, frame);
}

}  // namespace

Comm_Login LoginRecord(const Geo_string& userName, const Geo_string& password) {
  Comm_Login login;
  Geo_FillGbkField(login.userName, sizeof login.userName, userName);
  // The password has a limit of its own below the field size, whereas the user name is bounded by
  // its field alone.
  Geo_FillGbkField(login.password, sizeof login.password, password, kLoginPasswordBytes);
  return login;
}

Comm_DataSendInfo_Request CheckRequestRecord(const Geo_string& projectName) {
  Comm_DataSendInfo_Request request;
  Geo_FillGbkField(request.projectName, sizeof request.projectName, projectName);
  return request;
}

std::size_t PackLoginFrame(std::span<std::uint8_t> out, const Comm_MsgHead& head,
                           const Comm_Login& login) {
  Comm_Login sent = login;
  // strnlen stops at the end of the field, so a password that fills it without a closing zero is
  // still read within bounds.
  const std::string typed(sent.password, strnlen(sent.password, sizeof sent.password));
  // The cut is made here too, since a login record need not come from LoginRecord. Thirty one-byte
  // characters keep 28 bytes; when a two-byte character would begin at the 28th byte, 27 are kept.
  // The memset then clears all the rest, including anything left behind an earlier zero.
  const std::size_t kept = Geo_GbkWholeCharacters(typed, kLoginPasswordBytes);
  std::memset(sent.password + kept, 0, sizeof sent.password - kept);
  return PackServerFrame(out, Comm_LayoutFor<Comm_Login>(), head, &sent);
}

std::size_t PackCheckSendRequest(std::span<std::uint8_t> out, const Comm_MsgHead& head,
                                 const Comm_DataSendInfo_Request& request) {
  return PackServerFrame(out, Comm_LayoutFor<Comm_DataSendInfo_Request>(), head, &request);
}

std::size_t BuildInPlaceFrame(std::span<std::uint8_t> out, const Comm_MsgHead& head,
                              const Comm_Defect_InPlace& report) {
  return PackServerFrame(out, Comm_LayoutFor<Comm_Defect_InPlace>(), head, &report);
}

bool SendLoginData(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                   const Comm_Login& login) {
  return PackAndQueue<Comm_Login, PackLoginFrame>(link, idTo, type, login);
}

bool SendCheckRequest(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                      const Comm_DataSendInfo_Request& request) {
  return PackAndQueue<Comm_DataSendInfo_Request, PackCheckSendRequest>(link, idTo, type, request);
}

bool SendInPlaceData(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                     const Comm_Defect_InPlace& report) {
  return PackAndQueue<Comm_Defect_InPlace, BuildInPlaceFrame>(link, idTo, type, report);
}

bool SendTaskQuery(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                   const Comm_TaskQuery& query) {
  return Queue(link, idTo, type, query);
}

bool SendTaskDownload(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                      const Comm_DownTask& request) {
  // Needed before the dereference below, as this request does not pass through Queue or
  // PackAndQueue.
  if (!link) return false;
  Comm_DownTask sent = request;
  // Set on the copy from the blob itself, so length and data agree in the frame whatever the
  // caller's field held.
  sent.dataLength = static_cast<std::uint32_t>(sent.data.size());
  return QueueServerAttachedFrame(*link, Comm_AttachedLayoutFor<Comm_DownTask>(), idTo, type,
                                  &sent);
}

bool SendTaskSubmit(CMapComm* link, std::uint16_t idTo, std::uint16_t type,
                    const Comm_UpTaskAck& submit) {
  return Queue(link, idTo, type, submit);
}
