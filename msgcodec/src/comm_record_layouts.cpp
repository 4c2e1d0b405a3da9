// The layout of every message: for fixed-size messages the fixed length, the
// type ids the frame check accepts and the field table, derived from the
// record's field list; for messages with attached data the head length, ids,
// head fields and blocks; for record lists the head length, ids and the
// list's own head fields. The ids are the record's rows of the message types
// (comm_message_types.h). Each field table also yields, at compile time, the
// plan by which frames are decoded. The static_asserts tie each list to its
// length, so a field list that disagrees with the message's length does not
// build, and a record without a type id does not build either.

#include <array>
#include <cstddef>
#include <string_view>

#include "comm_defect_records.h"
#include "comm_farm_records.h"
#include "comm_frame_head.h"
#include "comm_geometry_records.h"
#include "comm_line_records.h"
#include "comm_meter_records.h"
#include "comm_msghead.h"
#include "comm_record_ids.h"
#include "comm_session_records.h"
#include "comm_task_data_records.h"

#define COMM_SPEC_U8(R, name, arg) {#name, Comm_FieldKind::U8, 1, offsetof(R, name)},
#define COMM_SPEC_U16(R, name, arg) {#name, Comm_FieldKind::U16, 2, offsetof(R, name)},
#define COMM_SPEC_U32(R, name, arg) {#name, Comm_FieldKind::U32, 4, offsetof(R, name)},
#define COMM_SPEC_I32(R, name, arg) {#name, Comm_FieldKind::I32, 4, offsetof(R, name)},
#define COMM_SPEC_F32(R, name, arg) {#name, Comm_FieldKind::F32, 4, offsetof(R, name)},
#define COMM_SPEC_TEXT(R, name, width) {#name, Comm_FieldKind::TEXT, width, offsetof(R, name)},
#define COMM_SPEC_SKIP(R, name, width) {#name, Comm_FieldKind::SKIP, width, 0},
#define COMM_SPEC(kind, name, arg) COMM_SPEC_##kind(Record, name, arg)
#define COMM_COUNT(kind, name, arg) +1

namespace {
template <size_t N>
constexpr uint32_t WireSize(const std::array<Comm_FieldSpec, N>& fields) {
  uint32_t sum = 0;
  for (const Comm_FieldSpec& f : fields) sum += f.width;
  return sum;
}

// Body offset of the U32 field that declares a block; a name that is not
// such a field stops the build.
template <size_t N>
constexpr uint16_t LengthFieldOffset(const std::array<Comm_FieldSpec, N>& fields,
                                     std::string_view name) {
  uint16_t at = 0;
  for (const Comm_FieldSpec& f : fields) {
    if (name == f.name) {
      if (f.kind != Comm_FieldKind::U32) throw "a block length must be a U32 field";
      return at;
    }
    at += f.width;
  }
  throw "no such length field";
}

// Up to N runs, the first count of them used.
template <class Run, size_t N>
struct RunList {
  std::array<Run, N> runs{};
  size_t count = 0;
};

// The numbers of a field table as runs of one width: a run grows while the
// next field is a number of the same width.
template <size_t N>
constexpr RunList<Comm_SwapRun, N> SwapRuns(const std::array<Comm_FieldSpec, N>& fields) {
  RunList<Comm_SwapRun, N> out;
  uint16_t at = 0;
  for (const Comm_FieldSpec& f : fields) {
    if (Comm_IsNumber(f.kind)) {
      Comm_SwapRun* last = out.count > 0 ? &out.runs[out.count - 1] : nullptr;
      if (last != nullptr && last->width == f.width && last->offset + last->count * f.width == at)
        ++last->count;
      else
        out.runs[out.count++] = {at, 1, static_cast<uint8_t>(f.width)};
    }
    at += f.width;
  }
  return out;
}

// The kept fields of a field table as copies: a copy grows while the next
// field follows on directly both on the wire and in the record.
template <size_t N>
constexpr RunList<Comm_CopyRun, N> CopyRuns(const std::array<Comm_FieldSpec, N>& fields) {
  RunList<Comm_CopyRun, N> out;
  uint16_t at = 0;
  for (const Comm_FieldSpec& f : fields) {
    if (f.kind != Comm_FieldKind::SKIP) {
      Comm_CopyRun* last = out.count > 0 ? &out.runs[out.count - 1] : nullptr;
      if (last != nullptr && last->wireOffset + last->width == at &&
          last->recordOffset + last->width == f.recordOffset)
        last->width += f.width;
      else
        out.runs[out.count++] = {at, f.recordOffset, f.width};
    }
    at += f.width;
  }
  return out;
}

// The catalogue makes two classes for an id that their own frame check
// refuses: a parser made for such an id skips every frame of it. They are
// the geometry statistics answer's fifth id (the other geometry request
// records accept all of theirs) and the layer list's first (it accepts only
// its second).
constexpr uint16_t kRefusedByFrameCheck[] = {kMsgGeoStatisAck5, kMsgPgLayerGroup};

constexpr bool IsRefused(uint16_t id) {
  for (uint16_t refused : kRefusedByFrameCheck)
    if (refused == id) return true;
  return false;
}

// The ids the frame check of record Rec accepts: its rows but the refused.
template <class Rec>
constexpr auto AcceptedIds() {
  constexpr auto all = Comm_IdsOf<Rec>();
  constexpr size_t count = [&] {
    size_t n = 0;
    for (uint16_t id : all) n += !IsRefused(id);
    return n;
  }();
  std::array<uint16_t, count> accepted{};
  size_t at = 0;
  for (uint16_t id : all)
    if (!IsRefused(id)) accepted[at++] = id;
  return accepted;
}

}  // namespace

// The field table, its decoding plan and the ids of record Rec, inside
// namespace layout_Rec.
#define COMM_FIELDS_AND_IDS(Rec, FIELDS)                                                     \
  using Record = Rec;                                                                        \
  constexpr std::array<Comm_FieldSpec, 0 FIELDS(COMM_COUNT)> fields = {{FIELDS(COMM_SPEC)}}; \
  constexpr auto swapRuns = SwapRuns(fields);                                                \
  constexpr auto copyRuns = CopyRuns(fields);                                                \
  constexpr Comm_FieldPlan plan{{swapRuns.runs.data(), swapRuns.count},                      \
                                {copyRuns.runs.data(), copyRuns.count}};                     \
  constexpr auto ids = AcceptedIds<Rec>();                                                   \
  static_assert(!ids.empty(), #Rec ": no row of the message types names it");

// headerBytes: 0 when the fields are the header itself, else the header's size.
#define COMM_LAYOUT(Rec, FIELDS, headerBytes, LENGTH)                                              \
  namespace layout_##Rec {                                                                         \
    COMM_FIELDS_AND_IDS(Rec, FIELDS)                                                               \
    static_assert(headerBytes + WireSize(fields) == LENGTH,                                        \
                  #Rec ": field widths do not add up to its length");                              \
    constexpr Comm_MessageLayout layout{LENGTH, ids, fields, headerBytes == 0, sizeof(Rec), plan}; \
  }                                                                                                \
  const Comm_MessageLayout& Comm_LayoutOf(const Rec*) { return layout_##Rec::layout; }

#define COMM_FIXED(Rec, FIELDS, LENGTH) COMM_LAYOUT(Rec, FIELDS, kCommHeaderSize, LENGTH)
// A list: LENGTH is its head length, the header plus its own head fields.
#define COMM_LIST(Rec, FIELDS, LENGTH) COMM_LAYOUT(Rec, FIELDS, kCommHeaderSize, LENGTH)

#define COMM_BLOCK_SPEC(name, lengthField)         \
  {#name, LengthFieldOffset(fields, #lengthField), \
   [](void* r) -> std::vector<uint8_t>& { return static_cast<Record*>(r)->name; }},

// HEAD: the head length h, the header plus the head's body fields.
#define COMM_ATTACHED(Rec, FIELDS, BLOCKS, HEAD)                                                 \
  namespace layout_##Rec {                                                                       \
    COMM_FIELDS_AND_IDS(Rec, FIELDS)                                                             \
    static_assert(kCommHeaderSize + WireSize(fields) == HEAD,                                    \
                  #Rec ": head field widths do not add up to its head length");                  \
    constexpr Comm_BlockSpec blocks[] = {BLOCKS(COMM_BLOCK_SPEC)};                               \
    constexpr Comm_AttachedLayout layout{{HEAD, ids, fields, false, sizeof(Rec), plan}, blocks}; \
  }                                                                                              \
  const Comm_AttachedLayout& Comm_AttachedLayoutOf(const Rec*) { return layout_##Rec::layout; }

COMM_LAYOUT(Comm_MsgHead, COMM_MSGHEAD_FIELDS, 0, 12)
COMM_FIXED(Comm_Login, COMM_LOGIN_FIELDS, 56)
COMM_FIXED(Comm_LoginAck, COMM_LOGINACK_FIELDS, 24)
COMM_FIXED(Comm_TaskQuery, COMM_TASKQUERY_FIELDS, 30)
COMM_FIXED(Comm_UpTaskAck, COMM_UPTASKACK_FIELDS, 459)
COMM_FIXED(Comm_DownTaskAck, COMM_DOWNTASKACK_FIELDS, 144)
COMM_FIXED(Comm_PosOrReport, COMM_POSORREPORT_FIELDS, 97)
COMM_FIXED(Comm_ChangePWD, COMM_CHANGEPWD_FIELDS, 88)
COMM_FIXED(Comm_ChangePWDAck, COMM_CHANGEPWDACK_FIELDS, 28)
COMM_FIXED(Comm_MsgConfirm, COMM_MSGCONFIRM_FIELDS, 284)
COMM_FIXED(Comm_Config, COMM_CONFIG_FIELDS, 20)
COMM_FIXED(Comm_PgLayers_Request, COMM_ONE_VALUE_FIELDS, 16)
COMM_FIXED(Comm_PgLayer, COMM_PGLAYER_FIELDS, 96)
COMM_FIXED(Comm_DataSendInfo_Request, COMM_DATASENDINFO_REQUEST_FIELDS, 526)
COMM_FIXED(Comm_GetReplay, COMM_GETREPLAY_FIELDS, 28)
COMM_FIXED(Comm_GetReport, COMM_GETREPLAY_FIELDS, 28)
COMM_FIXED(Comm_RegUser, COMM_REGUSER_FIELDS, 432)
COMM_FIXED(Comm_RegUserAck, COMM_REGUSERACK_FIELDS, 104)
COMM_FIXED(Comm_GetInit, COMM_ONE_VALUE_FIELDS, 16)
COMM_FIXED(Comm_NewProj_Ack, COMM_NEWPROJ_ACK_FIELDS, 80)
COMM_FIXED(Comm_GetNewProj, COMM_NEWPROJ_ACK_FIELDS, 80)

COMM_FIXED(Comm_Defect_Detail, COMM_DEFECT_DETAIL_FIELDS, 100)
COMM_FIXED(Comm_ElimDefect_Sta_Request, COMM_ELIMDEFECT_STA_REQUEST_FIELDS, 172)
COMM_FIXED(Comm_Group_PrjStart, COMM_GROUP_PRJSTART_FIELDS, 20)
COMM_FIXED(Comm_Defect_InPlace, COMM_DEFECT_INPLACE_FIELDS, 280)
COMM_FIXED(Comm_Task_Progress, COMM_TASK_PROGRESS_FIELDS, 192)

COMM_FIXED(Comm_GeoStatisAck, COMM_GEOSTATISACK_FIELDS, 108)
COMM_FIXED(Comm_GeoMetry_Request, COMM_GEOMETRY_REQUEST_FIELDS, 400)
COMM_FIXED(Comm_GeoMetry_Layer_Request, COMM_GEOMETRY_LAYER_REQUEST_FIELDS, 280)
COMM_FIXED(Comm_GeoMetry_Task_Request, COMM_GEOMETRY_TASK_REQUEST_FIELDS, 140)
COMM_FIXED(Comm_GeoMetry_Group_Request, COMM_GEOMETRY_GROUP_REQUEST_FIELDS, 44)

COMM_FIXED(Comm_Meter, COMM_METER_FIELDS, 381)

// Messages with attached data.
COMM_ATTACHED(Comm_DownTask, COMM_DOWNTASK_FIELDS, COMM_DOWNTASK_BLOCKS, 148)
COMM_ATTACHED(Comm_UpTask, COMM_UPTASK_FIELDS, COMM_UPTASK_BLOCKS, 427)
COMM_ATTACHED(Comm_NewProj, COMM_NEWPROJ_FIELDS, COMM_NEWPROJ_BLOCKS, 156)
COMM_ATTACHED(Comm_MOnlineSta, COMM_MONLINESTA_FIELDS, COMM_MONLINESTA_BLOCKS, 112)
COMM_ATTACHED(Comm_DataSendInfo, COMM_DATASENDINFO_FIELDS, COMM_DATASENDINFO_BLOCKS, 276)
COMM_ATTACHED(Comm_Defect, COMM_DEFECT_FIELDS, COMM_DEFECT_BLOCKS, 1354)
COMM_ATTACHED(Comm_Line, COMM_LINE_FIELDS, COMM_LINE_BLOCKS, 452)
COMM_ATTACHED(Comm_Lines_Info, COMM_LINES_INFO_FIELDS, COMM_LINES_INFO_BLOCKS, 20)
COMM_ATTACHED(Comm_Farm_Static, COMM_FARM_STATIC_FIELDS, COMM_FARM_BLOCKS, 80)
COMM_ATTACHED(Comm_Farm_Driver, COMM_FARM_DRIVER_FIELDS, COMM_FARM_BLOCKS, 20)
COMM_ATTACHED(Comm_GeoMetry, COMM_GEOMETRY_FIELDS, COMM_GEOMETRY_BLOCKS, 326)
COMM_ATTACHED(Comm_GeoStatis, COMM_GEOSTATIS_FIELDS, COMM_GEOSTATIS_BLOCKS, 28)
COMM_ATTACHED(Comm_Legder, COMM_LEGDER_FIELDS, COMM_LEGDER_BLOCKS, 86)

// Record lists.
COMM_LIST(Comm_TQueryAck_Group, COMM_NO_FIELDS, 12)
COMM_LIST(Comm_GeoMetry_Group, COMM_NO_FIELDS, 12)
COMM_LIST(Comm_Defect_Group, COMM_TWO_HEAD_WORDS, 20)
COMM_LIST(Comm_Meter_Group, COMM_METER_GROUP_FIELDS, 16)
COMM_LIST(Comm_PgLayer_Group, COMM_NO_FIELDS, 12)
COMM_LIST(Comm_DataSendInfo_Group, COMM_NO_FIELDS, 12)
COMM_LIST(Comm_PosOrReport_Group, COMM_NO_FIELDS, 12)
COMM_LIST(Comm_Defect_Detail_Group, COMM_ONE_HEAD_WORD, 16)
COMM_LIST(Comm_Line_Group, COMM_ONE_HEAD_WORD, 16)
COMM_LIST(Comm_Task_Progress_Group, COMM_ONE_HEAD_WORD, 16)
