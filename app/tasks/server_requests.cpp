/*
 * Each sender queues its record as one server frame and hands back the answer of QueueServerFrame
 * unchanged.
 */
#include "server_requests.h"

#include "server_frames.h"

bool SendLoginData(CMapComm& link, std::uint16_t receiver, std::uint16_t type,
                   const Comm_Login& login) {
  return QueueServerFrame(link, receiver, type, login);
}

bool SendTaskQuery(CMapComm& link, std::uint16_t receiver, std::uint16_t type,
                   const Comm_TaskQuery& query) {
  return QueueServerFrame(link, receiver, type, query);
}

bool SendTaskDownload(CMapComm& link, std::uint16_t receiver, std::uint16_t type,
                      const Comm_DownTask& request) {
  // The length is passed explicitly, since the size of the record type would not say where its
  // head ends.
  return QueueServerFrame(link, Comm_AttachedLayoutFor<Comm_DownTask>().head, receiver, type,
                          &request);
}
