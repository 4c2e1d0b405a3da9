/*
 * Turns a table of request cases, each a type, a sender id and JSON fields, into protocol records
 * and sends them through the link's own send functions. The same cases go as JSON lines to the
 * request generator, so the bytes queued on the link and the generator's frames come from one set
 * of values. Filling, dumping and listing a record all walk its layout table, so the three agree
 * on names, offsets and widths. A case is sent first and its bytes are then taken from the link's
 * send buffer.
 */
#include "request_cases.h"

#include <QJsonDocument>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "geo_gbk_field.h"
#include "hex_text.h"
#include "map_comm.h"
#include "peer_program.h"
#include "request_generator.h"
#include "upload/server_requests.h"

namespace {

// A name given twice keeps its last value, since insert replaces.
QJsonObject Fields(std::initializer_list<std::pair<QString, QJsonValue>> values) {
  QJsonObject fields;
  for (const auto& [name, value] : values) fields.insert(name, value);
  return fields;
}

QString Repeat(const QString& piece, int times) { return piece.repeated(times); }

// A task download's table covers only its fixed head. Its blob lies outside the table, so RecordOf
// and FieldDump treat it apart.
template <class Rec>
std::span<const Comm_FieldSpec> FieldsOf() {
  if constexpr (std::is_same_v<Rec, Comm_DownTask>)
    return Comm_AttachedLayoutFor<Rec>().head.fields;
  else
    return Comm_LayoutFor<Rec>().fields;
}

// The generator names the task record's order word as the protocol does.
QString InputName(const char* field) {
  // Other names pass unchanged, so a case's keys must be spelled as in the layout table.
  return std::strcmp(field, "taskSerial") == 0 ? QStringLiteral("taskOrder") : QString(field);
}

}  // namespace

// Built on the first call and kept, so references into it stay valid. The lengths sit on field
// edges: "a测量员甲乙丙" is 1 + 6 * 2 = 13 bytes, so byte 12 is the first half of 丙; 27 times "x" puts
// the first half of 密 at byte 28; and in 150 times 巡, 127 characters fill 254 bytes and byte 255
// opens the next one. 0xFFFFFFFF is wrapped in qint64 because QJsonValue has no unsigned
// constructor.
const std::vector<RequestCase>& RequestCases() {
  // 巡, 杆 and 测 take two bytes each in GBK.
  static const std::vector<RequestCase> cases = {
      {"login", 1, 0x0102, Fields({{"userName", "survey01"}, {"password", "field-pass"}})},
      {"login with a full user name and a long password", 1, 0x0102,
       Fields({{"userName", "测量员甲乙丙"}, {"password", Repeat("k", 40)}})},
      {"login whose 12th and 28th bytes would split a character", 1, 0x0103,
       Fields({{"userName", "a测量员甲乙丙"}, {"password", Repeat("x", 27) + "密码"}})},
      {"send-status request", 41, 0x0102, Fields({{"projectName", "线路巡检工程"}})},
      {"send-status request of a 300-byte name", 41, 0x0102,
       Fields({{"projectName", Repeat("p", 300)}})},
      {"send-status request whose 255th byte would split a character", 41, 0x0102,
       Fields({{"projectName", Repeat("巡", 150)}})},
      {"arrival report", 34, 0x0102,
       Fields({{"projectName", "工程一"}, {"layerName", "杆塔"}, {"geoId", 123456}, {"state", 1}})},
      {"arrival report of long names", 34, 0x0104,
       Fields({{"projectName", "a" + Repeat("杆", 64)},
               {"layerName", Repeat("l", 200)},
               {"geoId", qint64{0xFFFFFFFF}},
               {"reserved", 7},
               {"state", 1}})},
      {"task query", 3, 7, Fields({{"value1", 1}, {"terminalId", 7}})},
      {"task query of a large terminal id", 3, 0xFFFE,
       Fields({{"value1", 1}, {"terminalId", 0xFFFE}})},
      {"task download", 6, 0x0102, Fields({{"taskName", "任务一"}})},
      {"task download of a 128-byte name", 6, 0x0102, Fields({{"taskName", Repeat("测", 64)}})},
      {"task download with a blob", 6, 0x0102,
       Fields({{"taskName", "abcdef"}, {"dataLength", 5}, {"blob", "01027b7d00"}})},
      {"task submission", 9, 0x0102,
       Fields({{"taskType", 1}, {"taskName", "采集任务"}, {"taskState", 26}, {"taskOrder", 9}})},
      {"task submission of every field", 9, 0x0105,
       Fields({{"taskType", 5},
               {"taskName", Repeat("n", 130)},
               {"text1", Repeat("备", 130)},
               {"text2", "t2"},
               {"value1", 1},
               {"value2", 2},
               {"taskState", 26},
               {"taskOrder", 0x01020304},
               {"value3", 3},
               {"value4", 4},
               {"value5", qint64{0xFFFFFFFF}}})},
  };
  return cases;
}

// The first match wins, so a second case of the same name could not be reached here.
const RequestCase& RequestCaseNamed(const std::string& name) {
  for (const RequestCase& c : RequestCases())
    if (c.name == name) return c;
  throw std::out_of_range("no request case " + name);
}

// Hands the whole texts to LoginRecord, where RecordOf would fill the fields one by one from the
// layout.
Comm_Login LoginOf(const QJsonObject& fields) {
  return LoginRecord(fields.value("userName").toString().toStdWString(),
                     fields.value("password").toString().toStdWString());
}

// A key the case leaves out reads as an empty text or as 0, and a key the layout does not know is
// ignored without notice, so a misspelled one shows only as an empty field.
template <class Rec>
Rec RecordOf(const QJsonObject& fields) {
  Rec record;
  auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
  for (const Comm_FieldSpec& f : FieldsOf<Rec>()) {
    const QJsonValue value = fields.value(InputName(f.name));
    std::uint8_t* at = bytes + f.recordOffset;
    if (f.kind == Comm_FieldKind::TEXT) {
      Geo_FillGbkField(reinterpret_cast<char*>(at), f.width, value.toString().toStdWString());
    } else if (f.kind == Comm_FieldKind::U32) {
      // toInteger reads 64 bits, so 4294967295 survives; toInt would give 0 for it.
      const auto number = static_cast<std::uint32_t>(value.toInteger());
      std::memcpy(at, &number, sizeof number);
    } else if (f.kind == Comm_FieldKind::U16) {
      const auto number = static_cast<std::uint16_t>(value.toInteger());
      std::memcpy(at, &number, sizeof number);
    } else {
      // Stops at a kind not handled above instead of leaving its field unfilled.
      throw std::logic_error("no request carries a field of this kind");
    }
  }
  // The hex "01027b7d00" gives five bytes. The case states dataLength itself; nothing here derives
  // it from the blob, so the two must be kept in step.
  if constexpr (std::is_same_v<Rec, Comm_DownTask>)
    record.data = ombrix_test::BytesOfHex(fields.value("blob").toString().toStdString());
  return record;
}

// The overloads let SendCase's generic lambda reach the right send function by the record's type
// alone.
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_Login& record) {
  return SendLoginData(link, kCommServerId, type, record);
}
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_TaskQuery& record) {
  return SendTaskQuery(link, kCommServerId, type, record);
}
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_DownTask& record) {
  return SendTaskDownload(link, kCommServerId, type, record);
}
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_UpTaskAck& record) {
  return SendTaskSubmit(link, kCommServerId, type, record);
}
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_Defect_InPlace& record) {
  return SendInPlaceData(link, kCommServerId, type, record);
}
bool SendRecord(CMapComm* link, std::uint16_t type, const Comm_DataSendInfo_Request& record) {
  return SendCheckRequest(link, kCommServerId, type, record);
}

// The sender id is set before sending and stays on the link afterwards.
bool SendCase(CMapComm& link, const RequestCase& c) {
  link.setIdFrom(c.idFrom);
  return WithRecord(c, [&](const auto& record) { return SendRecord(&link, c.type, record); });
}

// Copies only the used part of the buffer, and does so before beforeDiscon, so the result does not
// depend on what that call leaves there.
std::vector<std::uint8_t> TakeQueued(CMapComm& link) {
  std::vector<std::uint8_t> bytes(link.sendBuf.data(), link.sendBuf.data() + link.sendBuf.used);
  link.beforeDiscon();
  return bytes;
}

// Each input's request pointer must be valid. The sequence number comes from the caller, as a case
// has none.
std::vector<std::vector<std::uint8_t>> GeneratedFrames(const std::vector<GeneratorInput>& inputs) {
  std::string lines;
  for (const GeneratorInput& input : inputs) {
    QJsonObject line{{"type", input.request->type},
                     {"seq", input.seq},
                     {"idFrom", input.request->idFrom},
                     {"idTo", kCommServerId},
                     {"fields", input.request->fields}};
    // Compact form has no line breaks inside, which keeps one request to a line.
    lines += QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() + "\n";
  }
  return RunRequestGenerator(lines);
}

template <class Rec>
std::string FieldDump(const Rec& record) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  std::string dump;
  for (const Comm_FieldSpec& f : FieldsOf<Rec>()) {
    // A text is dumped over its full width, so bytes after its end count in a comparison too.
    const std::size_t width = f.kind == Comm_FieldKind::TEXT  ? f.width
                              : f.kind == Comm_FieldKind::U16 ? 2
                                                              : 4;
    dump += std::string(f.name) + "=" + ombrix_test::HexOf(bytes + f.recordOffset, width) + "\n";
  }
  if constexpr (std::is_same_v<Rec, Comm_DownTask>)
    dump += "data=" + ombrix_test::HexOf(record.data) + "\n";
  return dump;
}

namespace {

// A text as the simulator's JSON writes it: ASCII, others as \uXXXX.
std::string JsonText(const Geo_string& text) {
  std::string json = "\"";
  for (wchar_t c : text) {
    char escaped[12];  // room for any unsigned value
    if (c < 0x80) {
      json += static_cast<char>(c);
    } else {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    }
  }
  return json + "\"";
}

}  // namespace

// Gives one piece per field, such as "geoId":123456, without commas or braces. The password and a
// download's blob are left out.
template <class Rec>
std::vector<std::string> LoggedFields(const Rec& record) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  std::vector<std::string> pieces;
  for (const Comm_FieldSpec& f : FieldsOf<Rec>()) {
    if (std::strcmp(f.name, "password") == 0) continue;
    const std::uint8_t* at = bytes + f.recordOffset;
    std::string value;
    if (f.kind == Comm_FieldKind::TEXT) {
      Geo_string text;
      if (!Geo_ReadGbkField(reinterpret_cast<const char*>(at), f.width, text))
        throw std::invalid_argument("a request text that is not GBK");
      value = JsonText(text);
    } else if (f.kind == Comm_FieldKind::U16) {
      std::uint16_t number;
      std::memcpy(&number, at, sizeof number);
      value = std::to_string(number);
    } else {
      std::uint32_t number;
      std::memcpy(&number, at, sizeof number);
      value = std::to_string(number);
    }
    pieces.push_back("\"" + InputName(f.name).toStdString() + "\":" + value);
  }
  return pieces;
}

// The templates are defined in this source file, so other files can link only the record types
// listed here. A new type needs a line here and a SendRecord overload.
#define REQUEST_RECORDS(X) \
  X(Comm_Login)            \
  X(Comm_TaskQuery)        \
  X(Comm_DownTask)         \
  X(Comm_UpTaskAck)        \
  X(Comm_Defect_InPlace)   \
  X(Comm_DataSendInfo_Request)
#define INSTANTIATE(Rec)                          \
  template Rec RecordOf<Rec>(const QJsonObject&); \
  template std::string FieldDump(const Rec&);     \
  template std::vector<std::string> LoggedFields(const Rec&);
REQUEST_RECORDS(INSTANTIATE)
