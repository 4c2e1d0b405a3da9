#pragma once
// The requests the tests send: each case an input as the frame generator
// (request_frames.py) reads it, the record the program makes of it, and the
// frame its builder queues on a real link.

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

#include "comm_defect_records.h"
#include "comm_session_records.h"
#include "comm_task_data_records.h"

class CMapComm;

struct RequestCase {
  std::string name;
  std::uint16_t type;    // 1, 3, 6, 9, 34 or 41
  std::uint16_t idFrom;  // the link's terminal id when it is sent
  QJsonObject fields;    // texts as text, numbers, a download's blob as hex
};

// One case a builder, with names at and beyond their fields' widths and
// double-byte characters across the cut.
const std::vector<RequestCase>& RequestCases();
const RequestCase& RequestCaseNamed(const std::string& name);

// The case's record, filled as the program fills it: the login through
// LoginRecord, every other text cut to its field at a whole character.
Comm_Login LoginOf(const QJsonObject& fields);
template <class Rec>
Rec RecordOf(const QJsonObject& fields);

// Calls `use` with the case's record, of the type its message carries.
template <class Use>
auto WithRecord(const RequestCase& c, Use&& use) {
  switch (c.type) {
    case 1:
      return use(LoginOf(c.fields));
    case 3:
      return use(RecordOf<Comm_TaskQuery>(c.fields));
    case 6:
      return use(RecordOf<Comm_DownTask>(c.fields));
    case 9:
      return use(RecordOf<Comm_UpTaskAck>(c.fields));
    case 34:
      return use(RecordOf<Comm_Defect_InPlace>(c.fields));
    default:
      return use(RecordOf<Comm_DataSendInfo_Request>(c.fields));
  }
}

// The builder of each record, to the server (1000).
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_Login& record);
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_TaskQuery& record);
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_DownTask& record);
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_UpTaskAck& record);
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_Defect_InPlace& record);
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_DataSendInfo_Request& record);

// The case sent on `link` with its terminal id; false when the builder was.
bool SendCase(CMapComm& link, const RequestCase& c);

// The bytes queued in the link's send buffer, taken out of it.
std::vector<std::uint8_t> TakeQueued(CMapComm& link);

// The generator's frame of each case with the sequence number beside it.
struct GeneratorInput {
  const RequestCase* request;
  std::uint16_t seq;
};
std::vector<std::vector<std::uint8_t>> GeneratedFrames(const std::vector<GeneratorInput>& inputs);

// The fields, one "name=hex" line each, of a record: what two records of a
// type must share to carry the same message.
template <class Rec>
std::string FieldDump(const Rec& record);

// What the data-server simulator logs of the record's body, as the pieces
// "name":value of its JSON line; never the password.
template <class Rec>
std::vector<std::string> LoggedFields(const Rec& record);
