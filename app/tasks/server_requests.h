#pragma once
// The requests of the login and the task exchange, as the main frame queues
// them: each record goes out as one frame through server_frames.h. For now
// these are the least form of the field-task code's senders.

#include <cstdint>

#include "comm_session_records.h"
#include "comm_task_data_records.h"

class CMapComm;

bool SendLoginData(CMapComm& link, std::uint16_t receiver, std::uint16_t type,
                   const Comm_Login& login);
bool SendTaskQuery(CMapComm& link, std::uint16_t receiver, std::uint16_t type,
                   const Comm_TaskQuery& query);
// The terminal's request carries no attached data: only the record's head
// fields go out, with its data length as it is (0).
bool SendTaskDownload(CMapComm& link, std::uint16_t receiver, std::uint16_t type,
                      const Comm_DownTask& request);
